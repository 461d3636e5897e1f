/*
 * Builds the level table from JSON text, from a list made in code or from a fixed formula, and
 * refuses a bad one with std::runtime_error. ReadLevel checks each JSON entry, and Check looks at
 * the finished list as a whole. Every route ends in the private constructor, which runs Check, so
 * later lookups can count on two or more levels.
 */
#include "progression/Levels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Folders.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace {
// The order is that of LevelData's constructor parameters. ReadLevel passes the values on by
// position, so reordering the names here would mix up the bonuses without an error.
const char* const BonusFields[] = {"simple", "bomb", "stone", "perimeter1", "perimeter2", "perimeter3"};

void Check(const std::vector<LevelData>& levels, const std::string& source)
{
    if (levels.size() < 2)
        throw std::runtime_error(source + ": the table needs at least two levels");
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].BlocksCount() <= 0)
            throw std::runtime_error(source + ": level " + std::to_string(i) + ": \"blocks\" must be above 0");
}

LevelData ReadLevel(const nlohmann::json& entry, std::size_t index, const std::string& source)
{
    const std::string where = source + ": level " + std::to_string(index) + ": ";
    if (!entry.is_object())
        throw std::runtime_error(where + "must be an object");
    float bonuses[6];
    for (int i = 0; i < 6; ++i) {
        const auto it = entry.find(BonusFields[i]);
        if (it == entry.end())
            throw std::runtime_error(where + "has no \"" + BonusFields[i] + "\"");
        // The type is tested first, because get<double> on a quoted number throws the JSON
        // library's own error, without the level and field named here.
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            throw std::runtime_error(where + "\"" + BonusFields[i] + "\" must be a number");
        bonuses[i] = it->get<float>();
    }
    const auto blocks = entry.find("blocks");
    if (blocks == entry.end())
        throw std::runtime_error(where + "has no \"blocks\"");
    // A value such as 30.0 is a float to the JSON library and is refused. The upper bound is
    // compared as long long, before get<int> narrows the number: 2147483648 stops here.
    if (!blocks->is_number_integer() || blocks->get<long long>() > std::numeric_limits<int>::max())
        throw std::runtime_error(where + "\"blocks\" must be a whole number");
    return {bonuses[0], bonuses[1], bonuses[2], bonuses[3], bonuses[4], bonuses[5], blocks->get<int>()};
}
}

Levels::Levels(std::vector<LevelData> levels) : Levels(std::move(levels), "level table") {}

Levels::Levels(std::vector<LevelData> levels, const std::string& source) : _levels(std::move(levels))
{
    // Reads the member, since the parameter has been moved from.
    Check(_levels, source);
}

Levels Levels::Load(const std::string& filename)
{
    std::string problem;
    const auto text = Folders::ReadAssetFile(filename, &problem);
    if (!text)
        throw std::runtime_error("Can not read the level table: " + problem);
    return Parse(*text, filename);
}

Levels Levels::LoadOrPlain(const std::string& filename)
{
    try {
        return Load(filename);
    } catch (const std::exception& error) {
        Log::Error(std::string(error.what()) + "; the levels go on without bonuses");
        return Plain();
    }
}

Levels Levels::Plain()
{
    // As many levels as the game ships, so a stored level keeps its place; 30, 50, 75, then 25 more each.
    constexpr int Count = 20;
    std::vector<LevelData> levels;
    for (int i = 0; i < Count; ++i)
        levels.push_back({0, 0, 0, 0, 0, 0, i == 0 ? 30 : i == 1 ? 50 : 75 + 25 * (i - 2)});
    return Levels(std::move(levels), "plain level table");
}

Levels Levels::Parse(const std::string& json, const std::string& source)
{
    nlohmann::json root;
    try {
        root = JsonText::Parse(json);
    } catch (const JsonText::Error& error) {
        throw std::runtime_error(source + ": " + error.what());
    }
    // An empty list gets through here and is refused by Check.
    const auto list = root.is_object() ? root.find("levels") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array())
        throw std::runtime_error(source + ": \"levels\" must be a list");
    std::vector<LevelData> levels;
    for (std::size_t i = 0; i < list->size(); ++i)
        levels.push_back(ReadLevel((*list)[i], i, source));
    return Levels(std::move(levels), source);
}

// std::clamp needs a low bound no higher than the high one, which holds because Check asks for two
// levels. With 20 levels, -3 gives 0 and 25 gives 19.
int Levels::Clamp(int levelIndex) const { return std::clamp(levelIndex, 0, LastIndex()); }
