#include "data/PlayerRecord.h"

#include <limits>

#include "engine/core/JsonText.h"

namespace {
using nlohmann::json;

struct Reader {
    const json& object;
    std::vector<std::string>& problems;

    const json* Find(const char* key)
    {
        const auto found = object.find(key);
        if (found == object.end()) {
            problems.push_back(std::string("\"") + key + "\" is missing");
            return nullptr;
        }
        return &*found;
    }

    void Int(const char* key, std::int32_t& field, std::int64_t least, std::int64_t most)
    {
        const json* value = Find(key);
        if (!value)
            return;
        if (!value->is_number_integer()) {
            problems.push_back(std::string("\"") + key + "\" is not a whole number");
            return;
        }
        const bool tooBig = value->is_number_unsigned() &&
                            value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        const std::int64_t number = tooBig ? std::numeric_limits<std::int64_t>::max() : value->get<std::int64_t>();
        if (number < least || number > most) {
            problems.push_back(std::string("\"") + key + "\" is out of range: " + JsonText::Brief(*value));
            return;
        }
        field = static_cast<std::int32_t>(number);
    }

    void String(const char* key, std::string& field)
    {
        const json* value = Find(key);
        if (!value)
            return;
        if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
            problems.push_back(std::string("\"") + key + "\" is not a name");
            return;
        }
        field = value->get<std::string>();
    }

    void Strings(const char* key, std::vector<std::string>& field)
    {
        const json* value = Find(key);
        if (!value)
            return;
        if (!value->is_array()) {
            problems.push_back(std::string("\"") + key + "\" is not a list");
            return;
        }
        std::vector<std::string> names;
        for (const json& element : *value) {
            if (!element.is_string() || element.get_ref<const std::string&>().empty()) {
                problems.push_back(std::string("\"") + key + "\" holds something that is not a name: " + JsonText::Brief(element));
                continue;
            }
            names.push_back(element.get<std::string>());
        }
        // The starting skin is owned by every player; a list without it could leave nothing to wear.
        if (names.empty()) {
            if (value->empty())
                problems.push_back(std::string("\"") + key + "\" is empty");
            return;
        }
        field = std::move(names);
    }
};
}

nlohmann::json PlayerRecord::ToJson() const
{
    json object = json::object();
    object[BestScoreKey] = bestScore;
    object[TotalScoreKey] = totalScore;
    json list = json::array();
    for (const std::string& skin : skins)
        list.push_back(skin);
    object[SkinsKey] = std::move(list);
    object[SelectedSkinKey] = selectedSkin;
    object[LevelKey] = level;
    object[CollectedBlocksKey] = collectedBlocks;
    object[VersionKey] = version;
    return object;
}

PlayerRecord::ReadResult PlayerRecord::Read(std::string_view bytes, int levelsCount)
{
    ReadResult result;
    if (bytes.empty()) {
        result.problems.push_back("the file is empty");
        return result;
    }
    json object;
    try {
        object = JsonText::Parse(bytes);
    } catch (const JsonText::Error& error) {
        result.problems.push_back(std::string("the file is truncated or damaged: ") + error.what());
        return result;
    }
    if (!object.is_object()) {
        result.problems.push_back("the file is not a JSON object");
        return result;
    }
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    Reader reader{object, result.problems};
    PlayerRecord& record = result.record;
    reader.Int(BestScoreKey, record.bestScore, 0, Max);
    // The bank may go below zero: a skin's price is taken without a funds check here.
    reader.Int(TotalScoreKey, record.totalScore, Min, Max);
    reader.Strings(SkinsKey, record.skins);
    reader.String(SelectedSkinKey, record.selectedSkin);
    reader.Int(LevelKey, record.level, 0, levelsCount > 0 ? levelsCount - 1 : Max);
    reader.Int(CollectedBlocksKey, record.collectedBlocks, 0, Max);
    reader.String(VersionKey, record.version);
    return result;
}

std::string PlayerRecord::ReadResult::Describe() const
{
    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "" : "; ") + problem;
    return text;
}
