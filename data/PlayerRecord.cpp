/*
 * Turns a PlayerRecord into JSON text and back, saving what it can from a damaged file. Read
 * starts from a fallback record and overwrites a required field only when the stored value passes
 * its checks, so a refused field keeps the fallback's value and leaves a line in problems. It then
 * applies the rules that span fields: the starting skin is owned, the worn skin is owned, the
 * level lies inside the table and collected blocks are settled into levels. The two level
 * adjustments are listed as repairs, not as problems.
 */
#include "data/PlayerRecord.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/JsonText.h"

namespace {
using nlohmann::json;

// The top-level keys that occur more than once: the parser keeps only one of them, so which value the
// player meant is not known and the field counts as damaged.
struct DuplicateKeys : nlohmann::json_sax<json> {
    // Objects and arrays both raise the depth, so 1 means the record's own keys; a key repeated
    // inside a nested object is ignored.
    int depth = 0;
    std::set<std::string> seen;
    std::set<std::string> duplicates;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // The comma expression changes the depth and still returns true, because false would stop the
    // parser.
    bool start_object(std::size_t) override { return ++depth, true; }
    bool key(string_t& key) override
    {
        // The insertion fails from the second occurrence on, and the set keeps the name once
        // however often it is repeated.
        if (depth == 1 && !seen.insert(key).second)
            duplicates.insert(key);
        return true;
    }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return ++depth, true; }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// Checks one field at a time. It holds only references, so the parsed object, the problem list and
// the duplicate set must outlive it. A refused value leaves the target field untouched.
struct Reader {
    const json& object;
    std::vector<std::string>& problems;

    const std::set<std::string>& duplicates;

    // Null means the problem is already recorded, so callers just return.
    const json* Find(const char* key)
    {
        // Checked before the lookup, because the parsed object still holds one of the repeated
        // values and would look sound.
        if (duplicates.contains(key)) {
            problems.push_back(std::string("\"") + key + "\" is written more than once");
            return nullptr;
        }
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
        // The parser stores 12.0 as a floating-point number, so it is refused just like the text
        // "12".
        if (!value->is_number_integer()) {
            problems.push_back(std::string("\"") + key + "\" is not a whole number");
            return;
        }
        // An unsigned value above the signed 64-bit range would turn negative when converted:
        // 18446744073709551615 would become -1 and pass as a bank balance. Capping it at the
        // maximum makes the range check refuse it.
        const bool tooBig =
            value->is_number_unsigned() &&
            value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        const std::int64_t number = tooBig ? std::numeric_limits<std::int64_t>::max() : value->get<std::int64_t>();
        if (number < least || number > most) {
            problems.push_back(std::string("\"") + key + "\" is out of range: " + JsonText::Brief(*value));
            return;
        }
        // The cast loses nothing as long as the caller's bounds lie within 32 bits, as those in
        // Read do.
        field = static_cast<std::int32_t>(number);
    }

    void String(const char* key, std::string& field)
    {
        const json* value = Find(key);
        if (!value)
            return;
        // The type is tested first, since get_ref throws on a value that is not a string.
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
        // Bad elements are dropped one by one and the rest kept: ["a", 5, ""] gives the single
        // name "a" and two problems.
        for (const json& element : *value) {
            if (!element.is_string() || element.get_ref<const std::string&>().empty()) {
                problems.push_back(std::string("\"") + key +
                                   "\" holds something that is not a name: " + JsonText::Brief(element));
                continue;
            }
            names.push_back(element.get<std::string>());
        }
        // The starting skin is owned by every player; a list without it could leave nothing to wear.
        if (names.empty()) {
            // A list of nothing but bad elements has reported each of them already, so only a
            // truly empty one needs its own line. Either way the field keeps its earlier value.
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
    // This key and the next are written only when set; Read takes their absence as an empty text
    // and as false.
    if (!lastGame.empty())
        object[LastGameKey] = lastGame;
    if (notUploaded)
        object[NotUploadedKey] = true;
    return object;
}

// dump throws when a string is not valid UTF-8.
std::string PlayerRecord::ToBytes() const { return ToJson().dump(2) + "\n"; }

// Spends collected blocks on levels. With needs {10, 20, 0}, 35 blocks at level 0 pay 10 and then
// 20, reach level 2 with 5 left, and those are cleared because level 2 is the last. The level must
// not be negative, as it indexes the table.
bool PlayerRecord::SettleCollected(PlayerRecord& record, const std::vector<int>& levelNeeds)
{
    if (levelNeeds.empty())
        return false;
    const int last = static_cast<int>(levelNeeds.size()) - 1;
    bool changed = false;
    while (record.level < last && record.collectedBlocks > 0 &&
           record.collectedBlocks >= levelNeeds[static_cast<std::size_t>(record.level)]) {
        // Takes at least one block per pass, so a need of 0 cannot keep the loop going for ever.
        record.collectedBlocks -= std::max(1, levelNeeds[static_cast<std::size_t>(record.level)]);
        ++record.level;
        changed = true;
    }
    if (record.level >= last && record.collectedBlocks != 0) {
        record.collectedBlocks = 0;
        changed = true;
    }
    return changed;
}

PlayerRecord::ReadResult PlayerRecord::Read(std::string_view bytes, int levelsCount, const std::vector<int>& levelNeeds,
                                            const PlayerRecord& fallback)
{
    ReadResult result;
    // The early returns below hand this copy back unchanged, with unparsable set to tell a file
    // that gave nothing from one with some bad fields.
    result.record = fallback;
    if (bytes.empty()) {
        result.problems.push_back("the file is empty");
        result.unparsable = true;
        return result;
    }
    json object;
    try {
        object = JsonText::Parse(bytes);
    } catch (const JsonText::Error& error) {
        result.problems.push_back(std::string("the file is truncated or damaged: ") + error.what());
        result.unparsable = true;
        return result;
    }
    if (!object.is_object()) {
        result.problems.push_back("the file is not a JSON object");
        result.unparsable = true;
        return result;
    }
    DuplicateKeys duplicates;
    // A second pass over the same bytes, needed because the parsed object no longer shows which
    // keys were repeated.
    json::sax_parse(bytes, &duplicates);
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    Reader reader{object, result.problems, duplicates.duplicates};
    PlayerRecord& record = result.record;
    reader.Int(BestScoreKey, record.bestScore, 0, Max);
    // The bank may go below zero: a skin's price is taken without a funds check here.
    reader.Int(TotalScoreKey, record.totalScore, Min, Max);
    reader.Strings(SkinsKey, record.skins);
    reader.String(SelectedSkinKey, record.selectedSkin);
    reader.Int(LevelKey, record.level, 0, Max);
    reader.Int(CollectedBlocksKey, record.collectedBlocks, 0, Max);
    reader.String(VersionKey, record.version);
    // The two later keys are absent from older files, which is no damage.
    if (const auto last = object.find(LastGameKey); last != object.end() && last->is_string())
        record.lastGame = last->get<std::string>();
    else
        record.lastGame.clear();
    // Reset rather than left at the fallback's value, so another record's flag does not pass to
    // this one. A value that is not a boolean also gives false, without a problem.
    record.notUploaded = false;
    if (const auto flag = object.find(NotUploadedKey); flag != object.end() && flag->is_boolean())
        record.notUploaded = flag->get<bool>();

    // Every player owns the starting skin, and wears one they own.
    if (std::find(record.skins.begin(), record.skins.end(), StartingSkin) == record.skins.end()) {
        result.problems.push_back(std::string("\"") + SkinsKey + "\" lacks the starting skin");
        // Done before the worn skin is checked, so a player wearing the starting skin passes even
        // when the list lacked it.
        record.skins.insert(record.skins.begin(), StartingSkin);
    }
    if (std::find(record.skins.begin(), record.skins.end(), record.selectedSkin) == record.skins.end()) {
        // The list and the worn skin can come from different sources, one from the file and the
        // other from the fallback, so the pair is checked only after both are read.
        result.problems.push_back(std::string("\"") + SelectedSkinKey +
                                  "\" is a skin not owned: " + record.selectedSkin);
        record.selectedSkin = StartingSkin;
    }
    // A table that has grown shorter keeps the player at its top rather than sending them back to the start.
    if (levelsCount > 0 && record.level > levelsCount - 1) {
        // With a table of 10 levels, a stored 12 becomes 9. This comes before settling, and a
        // count of 0 skips it.
        result.repairs.push_back("level " + std::to_string(record.level) + " is past the level table; it is level " +
                                 std::to_string(levelsCount - 1));
        record.level = levelsCount - 1;
    }
    // SettleCollected changes the record in place; this copy keeps the earlier numbers for the
    // message.
    const PlayerRecord unsettled = record;
    if (SettleCollected(record, levelNeeds))
        result.repairs.push_back(std::to_string(unsettled.collectedBlocks) + " blocks collected at level " +
                                 std::to_string(unsettled.level) + " are settled into level " +
                                 std::to_string(record.level) + " with " + std::to_string(record.collectedBlocks));
    return result;
}

PlayerRecord::ReadResult PlayerRecord::Read(std::string_view bytes, int levelsCount, const std::vector<int>& levelNeeds)
{
    // Without a fallback record, refused fields take PlayerRecord's defaults.
    return Read(bytes, levelsCount, levelNeeds, PlayerRecord{});
}

// Joins the problems only; repairs are left out, so a record that was merely adjusted gives an
// empty text.
std::string PlayerRecord::ReadResult::Describe() const
{
    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "" : "; ") + problem;
    return text;
}
