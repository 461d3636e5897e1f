/*
 * Loads the texts of a JSON file into a table by code and language, and answers lookups in one
 * language chosen at load time. LoadText checks the document before it replaces the tables, and
 * Awake turns a failed load into empty ones, so lookups work after either. A lookup that finds its
 * text also records it in a reverse table, which CodeOfText reads; one that fails returns the code
 * itself.
 */
#include "localisation/LocalizationManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/BoundedFile.h"
#include "engine/core/Folders.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace {
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const std::string& where)
{
    if (!object.is_object() || !object.contains(name))
        throw std::runtime_error(where + ": \"" + name + "\" is missing");
    return object.at(name);
}

// The reference points into the parsed document and is good only while that document lives.
const std::string& StringMember(const nlohmann::json& object, const char* name, const std::string& where)
{
    const nlohmann::json& value = Member(object, name, where);
    if (!value.is_string())
        throw std::runtime_error(where + ": \"" + name + "\" is not a string");
    return value.get_ref<const std::string&>();
}
}

void LocalizationManager::Awake()
{
    SceneSingleton<LocalizationManager>::Awake();
    const std::string path = (Folders::AssetsFolder() / _filename).string();
    try {
        Load(path, Device::Language());
    } catch (const std::runtime_error& error) {
        // The game still plays: every text shows its code, as a missing text does.
        Log::Error(std::string(error.what()) + "; texts show their codes");
        // Empty tables make GetText return the codes; the language is still set because its error
        // line names it.
        _codes.clear();
        _codeOfText.clear();
        _systemLanguage = Device::Language();
    }
}

void LocalizationManager::Load(const std::string& path, const std::string& deviceLanguage)
{
    const BoundedFile::Result read = BoundedFile::Read(path, BoundedFile::ContentLimit);
    if (!read.bytes)
        throw std::runtime_error("Can not read the localisation file " +
                                 (read.missing ? path + ": it is missing" : read.problem));
    LoadText(*read.bytes, path, deviceLanguage);
}

void LocalizationManager::LoadText(const std::string& text, const std::string& path, const std::string& deviceLanguage)
{
    nlohmann::json root;
    try {
        root = JsonText::Parse(text);
    } catch (const JsonText::Error& error) {
        // Rethrown with the path as std::runtime_error, the type Awake catches.
        throw std::runtime_error(path + ": " + error.what());
    }

    const nlohmann::json& supports = Member(root, "supports", path);
    // An empty list is refused because its first entry is the fallback language below.
    if (!supports.is_array() || supports.empty())
        throw std::runtime_error(path + ": \"supports\" must list at least one language");
    std::vector<std::string> languages;
    for (const nlohmann::json& language : supports) {
        if (!language.is_string())
            throw std::runtime_error(path + ": \"supports\" holds a value that is not a language name");
        languages.push_back(language.get<std::string>());
    }

    // Filled on the side, so a throw further down leaves the tables in use untouched.
    std::map<std::string, std::map<std::string, std::string>> codes;
    const nlohmann::json& ids = Member(root, "ids", path);
    if (!ids.is_array())
        throw std::runtime_error(path + ": \"ids\" is not an array");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string where = path + ": ids[" + std::to_string(i) + "]";
        const std::string& id = StringMember(ids[i], "id", where);
        const nlohmann::json& texts = Member(ids[i], "languages", where);
        if (!texts.is_array())
            throw std::runtime_error(where + ": \"languages\" is not an array");
        // A repeated code or language: the first text wins, later ones are ignored.
        auto& byLanguage = codes[id];
        for (const nlohmann::json& text : texts)
            byLanguage.emplace(StringMember(text, "language", where), StringMember(text, "text", where));
    }

    _codes = std::move(codes);
    _codeOfText.clear();
    // With English and German supported, a device set to French gets English. The choice holds for
    // the whole file: a code without a text in that language is not looked up in another.
    _systemLanguage = std::find(languages.begin(), languages.end(), deviceLanguage) != languages.end()
                          ? deviceLanguage
                          : languages.front();
}

const std::string& LocalizationManager::GetText(const std::string& code) const
{
    const auto entry = _codes.find(code);
    if (entry != _codes.end()) {
        const auto text = entry->second.find(_systemLanguage);
        if (text != entry->second.end()) {
            // Two codes with the same text share one entry, which names the code asked for last.
            _codeOfText[text->second] = code;
            return text->second;
        }
    }
    // One error line per code, however often the screens ask for it.
    const auto [shown, added] = _missing.insert(code);
    if (added)
        Log::Error("No text of \"" + code + "\" in " + _systemLanguage);
    // Returned from the set, whose elements keep their address, because the argument may be a
    // temporary of the caller.
    return *shown;
}

// Unlike GetText, this neither logs nor remembers the code as missing.
bool LocalizationManager::HasText(const std::string& code) const
{
    const auto entry = _codes.find(code);
    return entry != _codes.end() && entry->second.contains(_systemLanguage);
}

// Null for a text that no lookup has given since the tables were last replaced.
const std::string* LocalizationManager::CodeOfText(const std::string& text) const
{
    const auto found = _codeOfText.find(text);
    return found == _codeOfText.end() ? nullptr : &found->second;
}
