/*
 * Reads the skins catalogue from JSON, checks it strictly and then lets other code attach
 * templates and pictures to its skins. Parsing is all or nothing: the first problem throws an
 * error naming the source and, where there is one, the skin. The loading variant with a fallback
 * turns such an error into a log line and a catalogue of one skin. Names are the keys for lookups
 * and pictures, while power classes are the keys for builders, so several skins can share a class.
 */
#include "powers/SkinsData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/Folders.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace {
// These are the only fields a skin may have. A new one must be added here as well as read in
// Parse, or entries using it are rejected.
const char* const Fields[] = {"name", "picture", "cost", "penalty", "power"};

// Keeps only a reference to the source name, so that string must outlive the reader. The Fail
// methods never return, which is why callers go on without a return after them.
class CatalogueReader {
public:
    explicit CatalogueReader(const std::string& source) : _source(source) {}

    [[noreturn]] void Fail(const std::string& problem) const { throw std::runtime_error(_source + ": " + problem); }

    [[noreturn]] void FailSkin(std::size_t index, const std::string& name, const std::string& problem) const
    {
        // The index counts from zero, so a problem in the third entry named ice begins with: skin
        // 2 ("ice"). The name is left out while it is still unknown.
        std::string where = "skin " + std::to_string(index);
        if (!name.empty())
            where += " (\"" + name + "\")";
        Fail(where + ": " + problem);
    }

    std::string ReadString(const nlohmann::json& entry, std::size_t index, const std::string& name,
                           const char* field) const
    {
        const auto it = entry.find(field);
        if (it == entry.end())
            FailSkin(index, name, std::string("has no \"") + field + "\"");
        if (!it->is_string())
            FailSkin(index, name, std::string("\"") + field + "\" must be a string");
        return it->get<std::string>();
    }

    int ReadInteger(const nlohmann::json& entry, std::size_t index, const std::string& name, const char* field) const
    {
        const auto it = entry.find(field);
        if (it == entry.end())
            FailSkin(index, name, std::string("has no \"") + field + "\"");
        // The type is checked before the range, which gives each mistake its own message: 1.5 is
        // not a whole number, while 3000000000 is one but does not fit a 32-bit int.
        if (!it->is_number_integer())
            FailSkin(index, name, std::string("\"") + field + "\" must be a whole number");
        const auto value = JsonText::Integer(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!value)
            FailSkin(index, name, std::string("\"") + field + "\" is out of range");
        return static_cast<int>(*value);
    }

private:
    const std::string& _source;
};

bool IsIdentity(const std::string& name)
{
    // Names become record values, tile names and text codes: lower-case ASCII keeps every form of them equal.
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Compares the exact text, including case, with the fixed list of classes. Both the parser and
// SetPowerBuilder use it, so they accept the same names.
bool IsPowerClass(std::string_view name)
{
    return std::find(SkinsData::PowerClasses.begin(), SkinsData::PowerClasses.end(), name) !=
           SkinsData::PowerClasses.end();
}
}

SkinsData SkinsData::Load(const std::string& filename)
{
    std::string problem;
    const std::optional<std::string> text = Folders::ReadAssetFile(filename, &problem);
    if (!text)
        throw std::runtime_error("Can not read the skins file: " + problem);
    return Parse(*text, filename);
}

// Only runtime errors are caught, which covers an unreadable file and everything Parse reports
// through the reader. The single skin costs 0 and takes its other values from the class constants.
SkinsData SkinsData::LoadOrStartingSkin(const std::string& filename)
{
    try {
        return Load(filename);
    } catch (const std::runtime_error& error) {
        Log::Error(std::string(error.what()) + "; only the skin \"" + StartingSkinName + "\" is offered");
    }
    SkinsData data;
    data._skins.emplace_back(StartingSkinName, StartingSkinPicture, 0, StartingSkinPenalty, StartingSkinPower);
    return data;
}

SkinsData SkinsData::Parse(const std::string& json, const std::string& source)
{
    const CatalogueReader reader(source);
    nlohmann::json root;
    try {
        root = JsonText::Parse(json);
    } catch (const JsonText::Error& error) {
        // A syntax error is raised again through the reader, so it carries the source name and has
        // the type the fallback catches.
        reader.Fail(error.what());
    }
    if (!root.is_object())
        reader.Fail("the top level must be an object with \"skins\"");
    const auto skins = root.find("skins");
    if (skins == root.end())
        reader.Fail("has no \"skins\"");
    if (!skins->is_array())
        reader.Fail("\"skins\" must be a list");
    if (skins->empty())
        reader.Fail("\"skins\" is empty");

    SkinsData data;
    std::set<std::string> names;
    for (std::size_t index = 0; index < skins->size(); ++index) {
        const nlohmann::json& entry = (*skins)[index];
        if (!entry.is_object())
            reader.FailSkin(index, {}, "must be an object");
        // The name is read first because the later messages for this entry quote it.
        const std::string name = reader.ReadString(entry, index, {}, "name");
        if (!IsIdentity(name))
            reader.FailSkin(index, name, "the name must be lower-case ASCII letters and digits");
        // The insert reports false for a name already in the set, so duplicates are found in the
        // same step that records the name.
        if (!names.insert(name).second)
            reader.FailSkin(index, name, "the name is already used by an earlier skin");
        // Unknown keys are refused rather than ignored, so a misspelt field name is reported.
        for (const auto& [key, value] : entry.items())
            if (std::find(std::begin(Fields), std::end(Fields), key) == std::end(Fields))
                reader.FailSkin(index, name, "unknown field \"" + key + "\"");

        const std::string picture = reader.ReadString(entry, index, name, "picture");
        if (picture.empty())
            reader.FailSkin(index, name, "\"picture\" is empty");
        const int cost = reader.ReadInteger(entry, index, name, "cost");
        if (cost < 0)
            reader.FailSkin(index, name, "\"cost\" must not be negative");
        const int penalty = reader.ReadInteger(entry, index, name, "penalty");
        // A power that costs nothing could be used on every turn for ever.
        if (penalty <= 0)
            reader.FailSkin(index, name, "\"penalty\" must be positive");
        const std::string power = reader.ReadString(entry, index, name, "power");
        if (!IsPowerClass(power))
            reader.FailSkin(index, name, "\"" + power + "\" is not a power class");
        data._skins.emplace_back(name, picture, cost, penalty, power);
    }
    // This can be checked only after the whole list is read, since the starting skin may stand
    // anywhere in it.
    if (!names.contains(StartingSkinName))
        reader.Fail(std::string("has no skin \"") + StartingSkinName + "\", the one a new player wears");
    return data;
}

// Returns null for an unknown name. The pointer refers to a skin inside this catalogue and must
// not outlive it.
const SkinData* SkinsData::Find(std::string_view name) const
{
    for (const SkinData& skin : _skins)
        if (skin._name == name)
            return &skin;
    return nullptr;
}

// Every skin of the class gets a template of its own under the skin's name, so two skins with one
// class share the builder but not the template. A valid class without skins changes nothing.
void SkinsData::SetPowerBuilder(std::string_view powerClass, Template::Builder builder)
{
    if (!IsPowerClass(powerClass))
        throw std::invalid_argument("\"" + std::string(powerClass) + "\" is not a power class");
    for (SkinData& skin : _skins) {
        if (skin._powerClass != powerClass)
            continue;
        // Objects made from a template remember it, so a template is never replaced.
        if (skin._template)
            throw std::invalid_argument("The power class \"" + std::string(powerClass) + "\" already has a builder");
        // The catalogue owns the templates through unique pointers, so the raw pointer kept in the
        // skin stays valid when the list of templates grows.
        _templates.push_back(std::make_unique<::Template>(skin._name, builder));
        skin._template = _templates.back().get();
    }
}

// The result tells whether a skin has that name; on false nothing is stored. Unlike a template, a
// picture can be set again, and the new one replaces the old.
bool SkinsData::SetPicture(std::string_view name, UiSprite sprite)
{
    for (SkinData& skin : _skins) {
        if (skin._name == name) {
            skin._sprite = std::move(sprite);
            return true;
        }
    }
    return false;
}
