/*
 * Drives ScenarioRunner in two ways: in process, where Run takes a JSON scenario and returns the
 * final board as JSON, and through the built binary, where the exit code and both output streams
 * count as well. The in-process tests compare boards, banners, sounds, snapshots and open screens
 * with values written out by hand, or catch the ScenarioError of a step that can not run. The
 * command-line tests write small files to the temporary folder, run the binary on them through a
 * shell and expect 0 with a board on stdout, or 2 with the problem on stderr and nothing on
 * stdout.
 */
#include "devtools/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <utility>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
using json = nlohmann::json;

// Built from a path fixed at compile time, so the tests find their scenarios from whatever folder
// they are started in.
const std::filesystem::path scenarios = std::filesystem::path(QUARRION_SOURCE_DIR) / "tests/devtools/scenarios";

// A file that can not be opened leaves the stream empty, and parse then throws, which fails the
// calling test.
json Load(const std::string& name)
{
    std::ifstream file(scenarios / name);
    return json::parse(file);
}

// Makes a list of [x, z] pairs. JSON arrays compare element by element, so the cells have to be
// given in the order in which the board prints them.
json Cells(std::initializer_list<std::pair<int, int>> cells)
{
    json list = json::array();
    for (const auto& [x, z] : cells)
        list.push_back({x, z});
    return list;
}

struct RunOutput {
    // Stays apart from the 0 and 2 the tests expect, so a run that did not exit normally matches
    // neither.
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the binary through the shell with each stream sent to its own file, waits for it, then
// reads both files back and deletes them. The arguments reach the shell as they are, which splits
// them into words at the spaces.
RunOutput RunBinary(const std::string& arguments)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The process id keeps test processes that run side by side from writing over each other's
    // files. Within one process the names are used again, which works because each run ends before
    // the next begins.
    const std::string tag = std::to_string(::getpid());
    const std::filesystem::path out = folder / ("quarrion-scenario-" + tag + ".out");
    const std::filesystem::path err = folder / ("quarrion-scenario-" + tag + ".err");
    const std::string command =
        std::string(QUARRION_BINARY) + " " + arguments + " >" + out.string() + " 2>" + err.string();
    // system returns a wait status, not the exit code itself, so it has to be taken apart with the
    // WIFEXITED and WEXITSTATUS macros below.
    const int status = std::system(command.c_str());
    auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream contents;
        contents << file.rdbuf();
        return contents.str();
    };
    RunOutput result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

// Returns the path of a file holding the contents. The path is the same for each call in one
// process, so a caller must be done with one scenario before it writes the next; the callers
// delete the file themselves.
std::string WriteScenario(const std::string& contents)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quarrion-bad-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // binary is started.
    std::ofstream(path) << contents;
    return path.string();
}

// One-element lists are written json::array({x}): clang reads a braced {x} as x itself.
struct EdgeCase {
    const char* file;
    json voxel;
    json blocks;  // as printed: sorted by z, then x
    // Sorted by x, then z, the other way round from the blocks.
    json shards;
    int score;
    int destroyed;
};

TEST(ScenarioRunner, BoardEdgeCases)
{
    // Builds a block as the board prints it. Health is part of the comparison, so a stone that
    // cracked must be listed as Damaged.
    auto block = [](const char* type, int x, int z, const char* health = "Whole") {
        return json{{"type", type}, {"at", {x, z}}, {"health", health}};
    };
    // The destroyed counts can be checked by hand. Crossing lines: a row of 5 and a column of 5
    // share the corner (2, 2), so 5 + 5 - 1 = 9. A bomb in a row: the 5 cells of the row, and (0,
    // -2) and (0, 2) from its column, make 7. In both cases each destroyed block leaves one shard,
    // so the shard list is as long as the count.
    const EdgeCase cases[] = {
        {"full_row.json",
         {-2, -1},
         json::array({block("Stone", -2, 1)}),
         Cells({{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}),
         0,
         5},
        {"crossing_lines.json",
         {-2, 1},
         json::array(),
         Cells({{-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}}),
         0,
         9},
        // The whole stone cracks and stays; the damaged one breaks.
        {"stone_in_line.json",
         {-2, -1},
         {block("Stone", 0, 0, "Damaged"), block("Stone", -2, 1)},
         Cells({{-2, 0}, {-1, 0}, {1, 0}, {2, 0}}),
         0,
         5},
        // The bomb's waves run up and down its column.
        {"bomb_in_row.json",
         {-2, -1},
         json::array({block("Stone", -2, 1)}),
         Cells({{-2, 0}, {-1, 0}, {0, -2}, {0, 0}, {0, 2}, {1, 0}, {2, 0}}),
         0,
         7},
        // The first wave sets off the second bomb, whose wave cracks the stone in its row.
        {"bomb_chain.json",
         {-2, -2},
         json::array({block("Stone", -2, 2, "Damaged")}),
         Cells({{0, 0}, {0, 2}, {2, 0}, {2, 2}}),
         0,
         4},
        // A whole stone stops the lane; a damaged one is pushed like any block.
        {"stone_pushes.json",
         {1, -2},
         {block("Simple", -1, -2), block("Stone", 2, -2, "Damaged"), block("Simple", 1, 0), block("Stone", 2, 0)},
         json::array(),
         0,
         0},
        // The voxel sweeps the shard behind the block; the pushed block runs over the two ahead.
        {"shards_swept_and_lost.json", {1, 0}, json::array({block("Simple", 2, 0)}), Cells({{-2, 2}}), 11, 0},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Run returns the finished board, so the checks below see the state after the last step
        // and not what happened on the way.
        const json board = ScenarioRunner::Run(Load(c.file));
        EXPECT_EQ(board["voxel"], c.voxel);
        EXPECT_EQ(board["blocks"], c.blocks);
        EXPECT_EQ(board["shards"], c.shards);
        EXPECT_EQ(board["score"], c.score);
        EXPECT_EQ(board["destroyed"], c.destroyed);
        EXPECT_EQ(board["strategy"], "Strategy0");
    }
}

// Every cell of the printed board, blocks and the voxel together, and the shards, each held at most once.
void ExpectSound(const json& board)
{
    // The set starts with the voxel's cell, so a block printed on that same cell fails to insert,
    // just as a second block on a taken cell does.
    std::set<std::pair<int, int>> pieces{{board["voxel"][0].get<int>(), board["voxel"][1].get<int>()}};
    for (const json& block : board["blocks"])
        EXPECT_TRUE(pieces.insert({block["at"][0].get<int>(), block["at"][1].get<int>()}).second)
            << "two pieces on " << block["at"];
    // Shards get a set of their own: a shard may share its cell with a piece, but not with another
    // shard.
    std::set<std::pair<int, int>> shards;
    for (const json& shard : board["shards"])
        EXPECT_TRUE(shards.insert({shard[0].get<int>(), shard[1].get<int>()}).second) << "two shards on " << shard;
}

// Checks how many blocks are left and that no cell is held twice, for scenarios that ask for more
// than the board can take.
TEST(ScenarioRunner, TheBoardStaysSoundWhateverTheStepsDo)
{
    struct Case {
        const char* name;
        json scenario;
        std::size_t blocks;  // how many the board ends with
    };
    // A changed copy of the full-row scenario: the one shard put on (0, 0) lies in the row that is
    // about to pop, where a block popping would leave a second one.
    json fullRowWithShard = Load("full_row.json");
    fullRowWithShard["board"]["shards"] = Cells({{0, 0}});
    // Stones on every cell but the voxel's and [1, 1]: no line can pop.
    json everyCellButOne = json::array();
    // 25 cells less the two left out make 23 stones. The case below expects 23 at the end too, so
    // the generation must not add to the count.
    for (int z = -2; z <= 2; ++z)
        for (int x = -2; x <= 2; ++x)
            if (!(x == 0 && z == 0) && !(x == 1 && z == 1))
                everyCellButOne.push_back({{"type", "Stone"}, {"at", {x, z}}});
    const json figures = json::array({{{"figure", 0}}, {{"figure", 0}}, {{"figure", 6}}, {{"figure", 6}}});
    // The opening figure asks for the four corners. The voxel holds (-2, 2) and the file's own
    // block (2, 2), so only two new blocks fit and the board ends with 3. The repeated figures ask
    // for 4 + 4 + 12 + 12 = 32 blocks but name just 12 different cells.
    const Case cases[] = {
        // The opening figure's corners: one is taken by a block of the file, one by the voxel.
        {"the opening figure over placed blocks",
         {{"board", {{"voxel", {-2, 2}}, {"blocks", json::array({{{"type", "Simple"}, {"at", {2, 2}}}})}}},
          {"steps", json::array({{{"figure", 0}}})}},
         3},
        {"the first generation over a full board but one cell",
         {{"board", {{"voxel", {0, 0}}, {"blocks", everyCellButOne}}}, {"steps", json::array({{{"generate", true}}})}},
         23},
        // Corners, then the twelve chess cells, which hold the corners again: 12 blocks in all, not 32.
        {"repeated figures", {{"board", {{"voxel", {0, 0}}}}, {"steps", figures}}, 12},
        // The row pops over the shard that lay under one of its blocks: five shards, one a cell.
        {"a block popping over a shard", fullRowWithShard, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json board = ScenarioRunner::Run(c.scenario);
        EXPECT_EQ(board["blocks"].size(), c.blocks) << board["blocks"];
        ExpectSound(board);
    }
}

TEST(ScenarioRunner, DetonationsAndFiguresAnnounceThemselves)
{
    const json chain = ScenarioRunner::Run(Load("bomb_chain.json"));
    // Two bombs go off, one set off by the other, and each brings its own banner.
    ASSERT_EQ(chain["banners"].size(), 2u);
    for (const json& banner : chain["banners"]) {
        EXPECT_EQ(banner["type"], "Regular");
        EXPECT_EQ(banner["scheme"], "Green");
        // Either word is accepted, so the test does not depend on which of the two a detonation
        // gets.
        EXPECT_TRUE(banner["code"] == "word great" || banner["code"] == "word excellent") << banner;
    }

    const json hearth = ScenarioRunner::Run(Load("word_hearth.json"));
    // Only the first banner is pinned; others may follow it.
    EXPECT_EQ(hearth["banners"].front(), (json{{"type", "Regular"}, {"scheme", "Purple"}, {"code", "word hearth"}}));
    EXPECT_EQ(hearth["destroyed"], 9);
    EXPECT_EQ(hearth["voxel"], json({0, 0}));
}

TEST(ScenarioRunner, RefusedMoveChangesNothing)
{
    // The voxel stands in the last column, x = 2, with a stone next to it on (1, 0). The wait
    // gives a move that was wrongly begun the time to show in the final board.
    const json scenario = {{"board", {{"voxel", {2, 0}}, {"blocks", {{{"type", "Stone"}, {"at", {1, 0}}}}}}},
                           {"steps", {{{"move", "Right"}}, {{"turn", "Left"}}, {{"wait", 1.5}}}}};
    const json board = ScenarioRunner::Run(scenario);
    EXPECT_EQ(board["voxel"], json({2, 0}));
    EXPECT_EQ(board["blocks"].size(), 1u);
    // The key has to be printed even when no block is to come; its value is then null.
    EXPECT_EQ(board["next_block"], nullptr);
    EXPECT_TRUE(board["banners"].empty());
}

TEST(ScenarioRunner, HoldsPayRefuseOrCancelAndCountTheirFeedback)
{
    struct HoldCase {
        // The file sets up the board and the hold; the other fields are what the run must leave
        // behind.
        const char* file;
        json voxel;
        int score;
        json banners;  // codes
        // Names mapped to counts. The JSON library reads a braced list whose elements are all
        // pairs led by a string as an object. The cases without feedback spell out json::object(),
        // because empty braces would make a null, which is not equal to an empty object.
        json sounds;
        json vibrations;
    };
    // The teleport's score adds up as 12 - 10 = 2 for the payment, then 1 for the shard picked up,
    // which makes 3. The refused hold keeps its 7 and the cancelled one its 20, so neither has
    // paid a part of the price.
    const HoldCase cases[] = {
        // 7 of 10: refused after the window, with the missing-crystals banner, a buzz and a soft pulse.
        {"hold_refused.json", {0, 0}, 7, {"word not enough crystals"}, {{"not allowed", 1}}, {{"25", 1}}},
        // Lifted 0.3 s in: nothing paid, nothing said.
        {"hold_cancelled.json", {0, 0}, 20, json::array(), json::object(), json::object()},
        // 12 pays 10, counted down with 10 coin ticks; the voxel lands on a shard and picks it up, the shard
        // under the stone is lost.
        {"hold_teleport.json",
         {0, 1},
         3,
         {"voxel skin power short"},
         {{"bonus lost", 1}, {"coin", 10}, {"move", 1}, {"point picked", 1}, {"pull", 1}, {"super power", 1}},
         {{"50", 1}}},
        // Changing to the worn skin again pops the old copy off and pulls the new one in, then the hold pays.
        {"skin_change.json",
         {2, 1},
         0,
         {"voxel skin power short"},
         {{"coin", 10}, {"move", 1}, {"pop", 1}, {"pull", 2}, {"super power", 1}},
         {{"50", 1}}},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.file);
        const json board = ScenarioRunner::Run(Load(c.file));
        EXPECT_EQ(board["voxel"], c.voxel);
        EXPECT_EQ(board["score"], c.score);
        // Only the codes are gathered, in the order the banners came, so type and scheme are not
        // checked here.
        json codes = json::array();
        for (const json& banner : board["banners"])
            codes.push_back(banner["code"]);
        EXPECT_EQ(codes, c.banners);
        // The whole object is compared, so a sound too many fails the case just as a missing one
        // does.
        EXPECT_EQ(board["sounds"], c.sounds);
        EXPECT_EQ(board["vibrations"], c.vibrations);
        EXPECT_TRUE(board["shards"].empty());
    }
}

// Taps go through the HUD as a finger's would, and the screens listed say what they opened.
TEST(ScenarioRunner, TapsPressNamedButtonsAndTheOutputListsTheOpenScreens)
{
    // An empty scenario is valid: with no board and no steps it shows the scene as it starts, in
    // the menu.
    const json menu = ScenarioRunner::Run(json::object());
    EXPECT_EQ(menu["screens"], json::array({"GameCanvas"}));

    const json asking = ScenarioRunner::Run({{"steps", {{{"tap", "StartButton"}}, {{"tap", "StopButton"}}}}});
    // The topmost screen is listed first.
    EXPECT_EQ(asking["screens"], json({"StopDialog", "GameCanvas"}));

    // No: the game goes on; yes: it ends and the menu is back.
    const json goesOn = ScenarioRunner::Run({{"steps",
                                              {{{"tap", "StartButton"}},
                                               {{"tap", "StopButton"}},
                                               {{"tap", "StopDialog/Area/BackButton"}},
                                               {{"tap", "StopButton"}}}}});
    EXPECT_EQ(goesOn["screens"], json({"StopDialog", "GameCanvas"}));
    // Here the last tap proves the opposite: the start button can be pressed again only if the
    // menu is back.
    const json stopped = ScenarioRunner::Run({{"steps",
                                               {{{"tap", "StartButton"}},
                                                {{"tap", "StopButton"}},
                                                {{"tap", "StopDialog/Area/Footer/YesButton"}},
                                                {{"tap", "StartButton"}}}}});
    EXPECT_EQ(stopped["screens"], json::array({"GameCanvas"}));
    // Asked with contains, because operator[] on a const json may only be used with a key that is
    // there.
    EXPECT_FALSE(stopped.contains("record"));
}

// Keys go the way the window's keys go: the back key reaches the topmost screen only.
TEST(ScenarioRunner, KeyStepsPressKeysByTheirSdlNames)
{
    struct Case {
        const char* name;
        json steps;
        json screens;
    };
    // A key step pressed straight after this one is swallowed, as the second case shows, so the
    // cases that need the key heard put the wait between the two.
    const json start = {{"tap", "StartButton"}};
    // The play look and the first blocks come in behind the press blocker, which takes the keys as it
    // takes presses.
    const json begun = {{"wait", 5.0}};
    const json escape = {{"key", "Escape"}};
    // The cases build on each other: one Escape in play opens the dialog and a second closes it,
    // which leaves the same single screen as no key at all. The case with one Escape is therefore
    // needed to show that the first was heard.
    const Case cases[] = {
        {"the menu has nothing to go back from", json::array({escape}), json::array({"GameCanvas"})},
        {"while the play look comes in, nothing", json::array({start, escape}), json::array({"GameCanvas"})},
        {"in play the back key asks whether to stop", json::array({start, begun, escape}),
         json({"StopDialog", "GameCanvas"})},
        {"and again it closes the dialog", json::array({start, begun, escape, escape}), json::array({"GameCanvas"})},
        {"the platform's back key is the back key", json::array({start, begun, {{"key", "AC Back"}}}),
         json({"StopDialog", "GameCanvas"})},
        {"a held space bar, and F11 without a window",
         json::array({start, begun, {{"key", "Space"}, {"hold", 0.4}}, {{"key", "F11"}}}), json::array({"GameCanvas"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json board = ScenarioRunner::Run({{"steps", c.steps}});
        EXPECT_EQ(board["screens"], c.screens);
    }
}

TEST(ScenarioRunner, ATapThatCanNotPressSaysWhyNamingTheObject)
{
    struct Case {
        // Pressed in order. Only the last tap of a case is meant to fail, and its position is the
        // index named in the problem.
        std::vector<const char*> taps;
        const char* problem;
    };
    // Reasons differ by state: with no step before it the stop button is hidden, while the help
    // button is visible in play and still refuses, which is why its case first presses Start and
    // fails at steps[1].
    const Case cases[] = {
        {{"Nope"}, "steps[0].tap: no UI object is named \"Nope\""},
        {{"StopButton"}, "steps[0].tap: \"StopButton\" is hidden"},
        {{"Title"}, "steps[0].tap: \"Title\" is not interactable: it is not a button"},
        // During play the help button shows but takes no taps.
        {{"StartButton", "HelpButton"}, "steps[1].tap: \"HelpButton\" is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        json steps = json::array();
        for (const char* tap : c.taps)
            steps.push_back({{"tap", tap}});
        // The message matters as well as the throw, so the error is caught by hand. A run that
        // returns normally reaches ADD_FAILURE and fails the case.
        try {
            ScenarioRunner::Run({{"steps", steps}});
            ADD_FAILURE() << "the run did not fail";
        } catch (const ScenarioRunner::ScenarioError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST(ScenarioRunner, SnapshotsShowTheBoardBetweenSteps)
{
    auto block = [](const char* type, int x, int z) {
        return json{{"type", type}, {"at", {x, z}}, {"health", "Whole"}};
    };
    // The burger gathers the blocks around the voxel in its corner: simple blocks in the nearest ring,
    // then bombs, then the stone; the shard under a dropped block is lost.
    const json board = ScenarioRunner::Run(Load("burger_corner.json"));
    // Asserted, not just expected, since the two lines below index the array.
    ASSERT_EQ(board["snapshots"].size(), 2u);
    const json& before = board["snapshots"][0];
    const json& after = board["snapshots"][1];
    EXPECT_EQ(before["blocks"], json::array({block("Simple", 2, -2), block("Simple", 0, 0), block("Bomb", 2, 0),
                                             block("Simple", 0, 2), block("Bomb", 1, 2), block("Stone", 2, 2)}));
    EXPECT_EQ(before["shards"], Cells({{-1, -1}}));
    EXPECT_EQ(before["score"], 25);
    // The voxel's corner is (-2, -2). The three simple blocks fill the ring around it, (-1, -2),
    // (-2, -1) and (-1, -1); the two bombs and the stone go one ring further out. The block that
    // lands on (-1, -1) is the one that costs the shard, so "bonus lost" sounds once.
    const json gathered = json::array({block("Simple", -1, -2), block("Bomb", 0, -2), block("Simple", -2, -1),
                                       block("Simple", -1, -1), block("Bomb", 0, -1), block("Stone", -2, 0)});
    EXPECT_EQ(after["blocks"], gathered);
    EXPECT_EQ(after["shards"], json::array());
    // 25 before and 5 after: 20 were spent between the two snapshots.
    EXPECT_EQ(after["score"], 5);
    // A snapshot holds a board alone and does not carry the list it belongs to.
    EXPECT_FALSE(after.contains("snapshots"));
    EXPECT_EQ(board["blocks"], gathered);
    EXPECT_EQ(board["sounds"]["bonus lost"], 1);
    const json plain = ScenarioRunner::Run(Load("full_row.json"));
    // Without snapshot steps the key is still printed, with an empty list.
    EXPECT_EQ(plain["snapshots"], json::array());
}

// The voxel goes from (-2, -2) over (-1, -1) to (0, 0), then over (1, 1) to (2, 2). Two jumps give
// two fall sounds, but the power is used once and so sounds once. The three shards mark the two
// blocks jumped over and the one the bomb's wave popped.
TEST(ScenarioRunner, CheckerJumpsWaitForTheBombAndCountTheirFall)
{
    // Over the bomb to the middle; its wave runs up the column and pops (-1, 1) before the next pass
    // looks, so the second jump goes over (1, 1) to the far corner.
    const json board = ScenarioRunner::Run(Load("checker_bomb_chain.json"));
    ASSERT_EQ(board["snapshots"].size(), 1u);
    EXPECT_EQ(board["snapshots"][0]["voxel"], json::array({2, 2}));
    EXPECT_EQ(board["voxel"], json::array({2, 2}));
    EXPECT_EQ(board["blocks"], json::array());
    EXPECT_EQ(board["shards"], Cells({{-1, -1}, {-1, 1}, {1, 1}}));
    EXPECT_EQ(board["sounds"]["fall"], 2);
    EXPECT_EQ(board["sounds"]["super power"], 1);
}

TEST(ScenarioRunnerCommandLine, PrintsTheBoard)
{
    const RunOutput run = RunBinary("--headless --scenario " + (scenarios / "full_row.json").string());
    ASSERT_EQ(run.code, 0) << run.err;
    // The whole of stdout is parsed, so a stray line of logging there would break this test.
    const json board = json::parse(run.out);
    EXPECT_EQ(board["destroyed"], 5);
    EXPECT_EQ(board["has_moves"], true);
    // The keys come in a fixed order, the voxel first.
    EXPECT_EQ(run.out.find("\"voxel\""), 4u);
}

TEST(ScenarioRunnerCommandLine, WithADataFolderThePlayerRecordIsPrinted)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Written and closed before the binary starts, so the run finds a saved game in its data
    // folder.
    std::ofstream(folder / "quarrion_saved_game.json") << R"({"bestscore": 7, "totalscore": 12})";
    const std::string scenario = (scenarios / "full_row.json").string();

    const RunOutput run = RunBinary("--headless --scenario " + scenario + " --data-dir " + folder.string());
    ASSERT_EQ(run.code, 0) << run.err;
    const json board = json::parse(run.out);
    // The record comes out with the values that were saved: the run itself must not change the
    // best or the total score.
    EXPECT_EQ(board["record"]["bestscore"], 7);
    EXPECT_EQ(board["record"]["totalscore"], 12);
    EXPECT_EQ(board["screens"], json::array({"GameCanvas"}));

    // The same scenario without the folder is the counterpart: a run that was given no data folder
    // prints no record.
    const RunOutput without = RunBinary("--headless --scenario " + scenario);
    ASSERT_EQ(without.code, 0) << without.err;
    EXPECT_FALSE(json::parse(without.out).contains("record"));
    std::filesystem::remove_all(folder);
}

TEST(ScenarioRunnerCommandLine, MalformedFilesExitTwoNamingTheProblem)
{
    struct Case {
        const char* contents;
        const char* problem;
    };
    // The problems arise at different stages: text that does not parse, keys and values of the
    // wrong shape, and steps that fail only once the board exists, such as a detonation without a
    // bomb. A block on [0, 0] clashes although the file names no voxel, because the voxel starts
    // there by default.
    const Case cases[] = {
        {"{\"steps\": [", "not valid JSON"},
        {"{\"stepz\": []}", "unknown key \"stepz\""},
        {"{\"steps\": [{\"move\": \"Up\"}]}", "steps[0].move: \"Up\" is not a direction"},
        {"{\"steps\": [{\"move\": \"Left\", \"wait\": 1}]}", "steps[0]: a step has exactly one key"},
        {"{\"board\": {\"voxel\": [3, 0]}}", "board.voxel: [3, 0] is off the board"},
        {"{\"board\": {\"blocks\": [{\"type\": \"Simple\", \"at\": [0, 0]}]}}", "two pieces on the cell [0, 0]"},
        {"{\"board\": {\"blocks\": [{\"type\": \"Brick\", \"at\": [1, 0]}]}}", "board.blocks[0].type"},
        {"{\"board\": {\"blocks\": [{\"type\": \"Bomb\", \"at\": [1, 0], \"health\": \"Damaged\"}]}}",
         "only a stone can be Damaged"},
        {"{\"steps\": [{\"figure\": 17}]}", "steps[0].figure"},
        {"{\"steps\": [{\"detonate\": [1, 1]}]}", "steps[0].detonate: no bomb on [1, 1]"},
        {"{\"steps\": [{\"hold\": -1}]}", "steps[0].hold: expected a number of seconds"},
        {"{\"steps\": [{\"snapshot\": 1}]}", "steps[0].snapshot: expected true"},
        {"{\"steps\": [{\"skin\": \"brick\"}]}", "steps[0].skin: \"brick\" is not a skin of the catalogue"},
        {"{\"steps\": [{\"tap\": 3}]}", "steps[0].tap: 3 is not the name of a UI object"},
        {"{\"steps\": [{\"tap\": \"Nope\"}]}", "steps[0].tap: no UI object is named \"Nope\""},
        {"{\"steps\": [{\"key\": \"Nope\"}]}", "steps[0].key: \"Nope\" is not a key the game hears (\"Up\""},
        {"{\"steps\": [{\"key\": \"Escape\", \"hold\": -1}]}", "steps[0].hold: expected a number of seconds"},
        {"{\"steps\": [{\"key\": \"Escape\", \"wait\": 1}]}", "steps[0]: unknown key \"wait\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        const std::string path = WriteScenario(c.contents);
        const RunOutput run = RunBinary("--headless --scenario " + path);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        // On failure nothing may reach stdout, so a program that reads it never gets half a board.
        EXPECT_TRUE(run.out.empty());
        std::filesystem::remove(path);
    }
    // A path that does not exist ends with the same code as a malformed file.
    const RunOutput missing = RunBinary("--headless --scenario /nonexistent/scenario.json");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("can not read"), std::string::npos);
    // Not files at all: refused at once with what they are, never waited on or read without end.
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("quarrion-fifo-" + std::to_string(::getpid()));
    // Nobody opens this pipe for writing, so a plain blocking open for reading would wait forever.
    // mkfifo fails if the name is taken, which the process id makes unlikely.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero is the other extreme: it opens at once and never ends, so reading to the end of
    // the file would not finish.
    for (const auto& [file, kind] : {std::pair<std::string, const char*>{fifo.string(), "is a pipe (FIFO)"},
                                     std::pair<std::string, const char*>{"/dev/zero", "is a character device"}}) {
        SCOPED_TRACE(file);
        const RunOutput special = RunBinary("--headless --scenario " + file);
        EXPECT_EQ(special.code, 2);
        EXPECT_NE(special.err.find("can not read the scenario file: " + file + " " + kind), std::string::npos)
            << special.err;
    }
    std::filesystem::remove(fifo);
}

namespace {
// Joins count copies of a step with commas between them and none at the end, since JSON allows no
// trailing comma. A count of 0 gives an empty string.
std::string ManySteps(const std::string& step, int count)
{
    std::string steps;
    for (int i = 0; i < count; ++i)
        steps += (i > 0 ? ", " : "") + step;
    return steps;
}
}

// Extreme input has to end like any other bad file: exit code 2, a short message that starts with
// the file's path, and an empty stdout.
TEST(ScenarioRunnerCommandLine, HostileFilesExitTwoNamingTheFileAndTheProblem)
{
    struct Case {
        const char* name;
        std::string contents;
        const char* problem;
    };
    // The brackets are balanced, so the text is well-formed JSON and only its depth, 100000 levels
    // against a limit of 32, can get it refused.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Several numbers sit just past a limit. 599.5 + 0.5 reaches 600, which is still allowed, so
    // it is the next wait, steps[2], that is refused; of 601 waits of one second the last has
    // index 600. 4294967296 is 2 to the power 32 and would become 0, a valid cell and figure, if
    // cut to 32 bits, so the range has to be checked before the number is narrowed.
    const Case cases[] = {
        {"nested input", "{\"steps\": [{\"move\": " + deep + "}]}", "nested deeper than 32 levels"},
        {"nested input in a block", "{\"board\": {\"blocks\": [{\"type\": " + deep + "}]}}", "nested deeper"},
        {"a number past a double", "{\"steps\": [{\"wait\": 1e309}]}", "not valid JSON"},
        {"an endless wait", "{\"steps\": [{\"wait\": 1e30}]}",
         "steps[0].wait: expected a number of seconds from 0 to 600"},
        {"an endless hold", "{\"steps\": [{\"hold\": 601}]}",
         "steps[0].hold: expected a number of seconds from 0 to 600"},
        {"waits that add up past the limit",
         "{\"steps\": [" + ManySteps("{\"wait\": 599.5}, {\"hold\": 0.5}", 1) + ", {\"wait\": 0.1}]}",
         "steps[2].wait: the waits and holds add up to more than 600 s"},
        {"many short waits", "{\"steps\": [" + ManySteps("{\"wait\": 1}", 601) + "]}",
         "steps[600].wait: the waits and holds add up to more than 600 s"},
        {"a score past int", "{\"board\": {\"score\": 4294967295}}", "board.score: expected a whole number from 0 to"},
        {"a negative score", "{\"board\": {\"score\": -1}}", "board.score"},
        {"a cell past int", "{\"board\": {\"voxel\": [4294967296, 0]}}",
         "board.voxel: [4294967296, 0] is off the board"},
        {"a figure past int", "{\"steps\": [{\"figure\": 4294967296}]}", "steps[0].figure"},
        {"a cell of text", "{\"board\": {\"shards\": [[\"0\", 0]]}}", "board.shards[0]: expected a cell"},
        {"a type of the wrong kind", "{\"board\": {\"blocks\": [{\"type\": 3, \"at\": [1, 0]}]}}",
         "board.blocks[0].type: 3 is not a block type"},
        {"a long value quoted short", "{\"steps\": [{\"move\": \"" + std::string(5000, 'x') + "\"}]}",
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx… is not a direction"},
        {"a long name quoted short", "{\"steps\": [{\"tap\": \"" + std::string(5000, 'x') + "\"}]}",
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx… is not the name of a UI object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteScenario(c.contents);
        const RunOutput run = RunBinary("--headless --scenario " + path);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("quarrion: " + path + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        // Two cases carry a value of 5000 characters, so this bound holds only if the message
        // shortens what it quotes.
        EXPECT_LT(run.err.size(), 400u);
        EXPECT_TRUE(run.out.empty());
        std::filesystem::remove(path);
    }
}

}
