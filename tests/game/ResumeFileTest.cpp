/*
 * Checks how a game in progress becomes JSON, goes to disk and comes back. One sample state feeds
 * both the round trip and the refusals: a bad input is either raw bytes or the sample's own JSON
 * with one part edited, and goes to the parser in memory. The tests that touch the disk put their
 * files in a TempFolder.
 */
#include "game/ResumeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Random.h"
#include "tests/support/TempFolder.h"

namespace {
// The three blocks and the voxel stand on four different cells, since two pieces on a cell are
// refused. The order matters too: the refusal cases edit block 0 as the stone and block 1 as the
// bomb.
GameState SomeGame()
{
    GameState state;
    state.board.blocks = {{{-2, 2}, BlockType::Stone, true},
                          {{1, 0}, BlockType::Bomb, false},
                          {{0, -2}, BlockType::Simple, false}};
    state.board.shards = {{2, 2}, {-1, -1}};
    state.board.voxel = {0, 1};
    state.board.destroyedBlocks = 17;
    state.board.generationStep = 23;
    // The name has to suit the rest of the board: with "Strategy4" and nothing else changed, the
    // parser refuses the state.
    state.board.strategy = "Strategy1";
    state.board.turnState = {Platform::Strategy::TurnPhase::Announced, 0, 1};
    state.score = 42;
    state.skin = "chess";
    state.turns = 24;
    state.secondChanceTaken = true;
    // Taken from a real stream, because the text is checked on reading: "1 2 3" in its place is
    // refused.
    state.random = RandomStream(7).State();
    return state;
}

// Builds the sample afresh on each call, so one case's edit can't reach another. The plain
// function pointer accepts only lambdas without captures.
std::string Edited(void (*edit)(nlohmann::json&))
{
    nlohmann::json json = ResumeFile::ToJson(SomeGame());
    edit(json);
    return json.dump();
}
}

TEST(ResumeFile, AGameReadsBackAsWritten)
{
    TempFolder folder("resume-file");
    const ResumeFile file{SaveData(folder.Path())};
    EXPECT_FALSE(file.Read());
    ASSERT_TRUE(file.Write(SomeGame()));
    const std::optional<GameState> read = file.Read();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, SomeGame());
    file.Delete();
    EXPECT_FALSE(file.Exists());
}

TEST(ResumeFile, DamagedCutShortAndForeignFilesAreRefused)
{
    const std::string whole = ResumeFile::ToJson(SomeGame()).dump();
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // a piece of the reason
    };
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), "damaged or cut short"},
        {"empty", "", "damaged or cut short"},
        {"the record instead", R"({"bestscore": 3, "version": "1.0"})", "no \"format\""},
        {"another program's", Edited([](nlohmann::json& j) { j["format"] = "something else"; }),
         "not a game in progress"},
        {"another version", Edited([](nlohmann::json& j) { j["version"] = 2; }), "another version"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), "nested deeper"},
        {"a cell off the board", Edited([](nlohmann::json& j) { j["board"]["blocks"][0]["x"] = 3; }), "\"x\""},
        {"two pieces on a cell", Edited([](nlohmann::json& j) { j["board"]["blocks"][1] = j["board"]["blocks"][0]; }),
         "two pieces"},
        {"on the voxel's cell", Edited([](nlohmann::json& j) {
             // The sample's bomb stands on (1, 0), so the voxel now shares its cell.
             j["board"]["voxel"] = {{"x", 1}, {"z", 0}};
         }),
         "two pieces"},
        {"an unknown piece", Edited([](nlohmann::json& j) { j["board"]["blocks"][0]["type"] = "voxel"; }), "\"type\""},
        {"a damaged bomb", Edited([](nlohmann::json& j) { j["board"]["blocks"][1]["damaged"] = true; }), "no stone"},
        {"the wrong strategy", Edited([](nlohmann::json& j) { j["board"]["strategy"] = "Strategy4"; }), "schedule"},
        {"a negative score", Edited([](nlohmann::json& j) { j["score"] = -1; }), "\"score\""},
        {"a damaged random state", Edited([](nlohmann::json& j) { j["random"] = "1 2 3"; }), "random"},
        {"an unknown phase", Edited([](nlohmann::json& j) { j["board"]["phase"] = "later"; }), "\"phase\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResumeFile::Parsed parsed = ResumeFile::Parse(c.bytes);
        EXPECT_FALSE(parsed.state);
        EXPECT_NE(parsed.problem.find(c.problem), std::string::npos) << parsed.problem;
    }
}

TEST(ResumeFile, ARefusedFileIsKeptAsideAndNotOfferedAgain)
{
    TempFolder folder("resume-refused");
    {
        // The unnamed stream closes at the end of the statement, so the cut-off text is on disk
        // before Read looks for it.
        std::ofstream(folder / ResumeFile::FileName) << R"({"format": "quarrion game in progress", "version": 1, "tu)";
    }
    const ResumeFile file{SaveData(folder.Path())};
    EXPECT_FALSE(file.Read());
    EXPECT_FALSE(file.Exists());
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(ResumeFile::FileName) + ".bad-1")));
    // The first Read moved the bad file to the ".bad-1" name, so this one finds nothing to offer.
    EXPECT_FALSE(file.Read());
}
