/*
 * Feeds stored record text through PlayerRecord::Read and checks the values that come out, the
 * problems named and the repairs made. Sound() builds the text and SoundRecord() the matching
 * object, so the damage table can spoil one key and compare the result with the same record edited
 * in one or two fields. Later tests add the optional arguments of Read: a fallback record for
 * damaged fields, and the blocks each level needs. It all works on strings in memory, and no test
 * depends on another.
 */
#include "data/PlayerRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// Each case changes one thing in a sound record; the rest must survive.
std::string Sound(const std::string& replaceKey = "", const std::string& value = "")
{
    // The two skin names stay a JSON array because they are plain strings; a braced list turns
    // into an object only when its elements are themselves key and value pairs.
    nlohmann::json object = {{"bestscore", 120},      {"totalscore", 340}, {"skins", {"voxel", "ice"}},
                             {"selectedskin", "ice"}, {"level", 3},        {"collectedblocks", 17},
                             {"version", "1.0"}};
    // The value is JSON text, so a string carries its own quotes: "\"\"" stores an empty string,
    // while an empty value removes the key.
    if (!replaceKey.empty()) {
        if (value.empty())
            object.erase(replaceKey);
        else
            object[replaceKey] = nlohmann::json::parse(value);
    }
    // Keys come out sorted, which decides where a cut lands: the first 40 bytes hold bestscore and
    // collectedblocks and end just inside the "level" key.
    return object.dump();
}

// Must hold the same values as Sound(), or the damage cases fail for fields they never touched.
PlayerRecord SoundRecord()
{
    PlayerRecord record;
    record.bestScore = 120;
    record.totalScore = 340;
    record.skins = {"voxel", "ice"};
    record.selectedSkin = "ice";
    record.level = 3;
    record.collectedBlocks = 17;
    return record;
}
}

TEST(PlayerRecordTest, SoundRecordReadsBackAsWritten)
{
    const PlayerRecord record = SoundRecord();
    const PlayerRecord::ReadResult read = PlayerRecord::Read(record.ToJson().dump(), 10);
    EXPECT_TRUE(read.Sound()) << read.Describe();
    EXPECT_EQ(read.record, record);
    // The literal pins key names and defaults, which a round trip alone would miss if reading and
    // writing changed together.
    EXPECT_EQ(
        PlayerRecord{}.ToJson().dump(),
        R"({"bestscore":0,"collectedblocks":0,"level":0,"selectedskin":"voxel","skins":["voxel"],"totalscore":0,"version":"1.0"})");
}

TEST(PlayerRecordTest, BadFilesKeepWhatCanBeRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;                        // the one problem named
        std::function<void(PlayerRecord&)> expect;  // how the result differs from the sound record
        // Two when a lost skins list also leaves "ice" selected but no longer owned; the skins
        // problem must then come first.
        std::size_t count = 1;                      // problems named in all
    };
    // With no fallback passed to Read, an unreadable file yields a default record.
    const auto whole = [](PlayerRecord& r) { r = PlayerRecord{}; };
    // Some inputs would slip through a careless conversion: 4294967296 is 2^32 and wraps to 0 in
    // 32 bits, the very value expected, so only the named problem tells them apart. The nested
    // brackets are balanced, yet must still be refused.
    const Case cases[] = {
        {"empty", "", "the file is empty", whole},
        {"truncated", Sound().substr(0, 40), "the file is truncated or damaged: ", whole},
        {"not JSON", "bestscore=12", "the file is truncated or damaged: ", whole},
        {"not an object", "[120, 340]", "the file is not a JSON object", whole},
        {"nested without end", std::string(100, '[') + std::string(100, ']'),
         "the file is truncated or damaged: ", whole},
        {"missing key", Sound("totalscore"), "\"totalscore\" is missing", [](PlayerRecord& r) { r.totalScore = 0; }},
        {"string for a number", Sound("bestscore", "\"120\""), "\"bestscore\" is not a whole number",
         [](PlayerRecord& r) { r.bestScore = 0; }},
        {"fraction", Sound("collectedblocks", "1.5"), "\"collectedblocks\" is not a whole number",
         [](PlayerRecord& r) { r.collectedBlocks = 0; }},
        {"beyond 32 bits", Sound("totalscore", "4294967296"), "\"totalscore\" is out of range: 4294967296",
         [](PlayerRecord& r) { r.totalScore = 0; }},
        {"huge unsigned", Sound("bestscore", "18446744073709551615"),
         "\"bestscore\" is out of range: ", [](PlayerRecord& r) { r.bestScore = 0; }},
        {"negative best", Sound("bestscore", "-1"), "\"bestscore\" is out of range: -1",
         [](PlayerRecord& r) { r.bestScore = 0; }},
        {"negative level", Sound("level", "-2"), "\"level\" is out of range: -2", [](PlayerRecord& r) { r.level = 0; }},
        // A skins list that is gone takes the worn skin with it: only the starting skin is left to wear.
        {"skins not a list", Sound("skins", "\"voxel\""), "\"skins\" is not a list",
         [](PlayerRecord& r) {
             r.skins = {"voxel"};
             r.selectedSkin = "voxel";
         },
         2},
        {"a skin that is not a name", Sound("skins", R"(["voxel", 7, "ice"])"),
         "\"skins\" holds something that is not a name: 7", [](PlayerRecord&) {}},
        {"no skins", Sound("skins", "[]"), "\"skins\" is empty",
         [](PlayerRecord& r) {
             r.skins = {"voxel"};
             r.selectedSkin = "voxel";
         },
         2},
        {"the starting skin missing", Sound("skins", R"(["ice"])"), "\"skins\" lacks the starting skin",
         [](PlayerRecord& r) {
             // The starting skin goes in front of what was read. "ice" is still owned, so it stays
             // selected and no second problem appears.
             r.skins = {"voxel", "ice"};
         }},
        {"a worn skin not owned", Sound("selectedskin", "\"clock\""), "\"selectedskin\" is a skin not owned: clock",
         [](PlayerRecord& r) { r.selectedSkin = "voxel"; }},
        {"a key written twice",
         R"({"bestscore":120,"totalscore":340,"totalscore":9999,"skins":["voxel","ice"],"selectedskin":"ice","level":3,"collectedblocks":17,"version":"1.0"})",
         "\"totalscore\" is written more than once", [](PlayerRecord& r) { r.totalScore = 0; }},
        {"empty selected skin", Sound("selectedskin", "\"\""), "\"selectedskin\" is not a name",
         [](PlayerRecord& r) { r.selectedSkin = "voxel"; }},
        {"version missing", Sound("version"), "\"version\" is missing", [](PlayerRecord&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerRecord::ReadResult read = PlayerRecord::Read(c.bytes, 10);
        // Fatal, because front() on an empty list below would be undefined.
        ASSERT_EQ(read.problems.size(), c.count) << read.Describe();
        // A prefix match, so a case can leave out the parser's own wording or the offending
        // number.
        EXPECT_EQ(read.problems.front().rfind(c.problem, 0), 0u) << read.problems.front();
        PlayerRecord expected = SoundRecord();
        c.expect(expected);
        EXPECT_EQ(read.record, expected);
    }
}

TEST(PlayerRecordTest, DamagedFieldsTakeTheFallbacksValues)
{
    PlayerRecord previous = SoundRecord();
    // The only difference from the sound record: a bank of 300 can come from the fallback alone,
    // not from 340, 9999 or the default 0.
    previous.totalScore = 300;
    const char* cases[] = {
        R"({"bestscore":120,"totalscore":340,"totalscore":9999,"skins":["voxel","ice"],"selectedskin":"ice","level":3,"collectedblocks":17,"version":"1.0"})",
        R"({"bestscore":120,"totalscore":"lots","skins":["voxel","ice"],"selectedskin":"ice","level":3,"collectedblocks":17,"version":"1.0"})",
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        const PlayerRecord::ReadResult read = PlayerRecord::Read(bytes, 10, {}, previous);
        EXPECT_FALSE(read.Sound());
        EXPECT_EQ(read.record, previous) << "only the bank was damaged, and the previous record's bank stands in";
    }
    // Nothing readable at all: the whole fallback.
    const PlayerRecord::ReadResult cut = PlayerRecord::Read(Sound().substr(0, 30), 10, {}, previous);
    // The cut text still shows a complete bestscore, but nothing is salvaged from text that does
    // not parse.
    EXPECT_TRUE(cut.unparsable);
    EXPECT_EQ(cut.record, previous);
}

TEST(PlayerRecordTest, ALevelPastTheTableAndBlocksPastTheNeedAreBroughtInLine)
{
    struct Case {
        const char* name;
        int level;
        int collected;
        int levelAfter;
        int collectedAfter;
    };
    // Levels needing 30, 50, 75, then the maximum.
    const std::vector<int> needs{30, 50, 75, 0};
    // Blocks are spent level by level: 120 at level 0 pays 30, then 50, and leaves 40 at level 2,
    // short of its 75. With four levels the last index is 3, where the need of 0 marks the maximum
    // and leftover blocks are dropped.
    const Case cases[] = {
        {"inside the need", 1, 49, 1, 49},
        {"past the table: the last level", 12, 0, 3, 0},
        {"at the need", 0, 30, 1, 0},
        {"past two needs", 0, 120, 2, 40},
        {"at the maximum nothing is collected", 3, 9, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord stored = SoundRecord();
        stored.level = c.level;
        stored.collectedBlocks = c.collected;
        const PlayerRecord::ReadResult read = PlayerRecord::Read(stored.ToJson().dump(), 4, needs);
        // Bringing values in line counts as a repair, not a problem, so the record still reads as
        // sound.
        EXPECT_TRUE(read.Sound()) << read.Describe();
        // Repairs must be listed exactly when a value changed.
        EXPECT_EQ(read.repairs.empty(), c.level == c.levelAfter && c.collected == c.collectedAfter);
        EXPECT_EQ(read.record.level, c.levelAfter);
        EXPECT_EQ(read.record.collectedBlocks, c.collectedAfter);
    }
}

TEST(PlayerRecordTest, SkinListedTwiceAndNegativeBankAreSound)
{
    // Buying twice lists a name twice, and a price is taken without a funds check, so both can be on disk.
    const PlayerRecord::ReadResult read = PlayerRecord::Read(Sound("skins", R"(["voxel", "ice", "ice"])"), 10);
    EXPECT_TRUE(read.Sound());
    // The duplicate is kept as stored, not merged.
    EXPECT_EQ(read.record.skins, (std::vector<std::string>{"voxel", "ice", "ice"}));
    EXPECT_TRUE(PlayerRecord::Read(Sound("totalscore", "-30"), 10).Sound());
    // Without a table only negative levels are refused.
    EXPECT_TRUE(PlayerRecord::Read(Sound("level", "40"), 0).Sound());
}
