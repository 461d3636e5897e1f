/*
 * Checks the automatic player at three levels: single decisions on boards laid by hand, whole
 * games driven frame by frame in this process, and runs of the real program started as a child
 * process. In-process runs repeat BeforeFrame, Engine::Frame and AfterFrame until Finished. Child
 * runs are judged by their JSON report and the files they leave in the data folder. The resume
 * tests rely on a fixed seed giving the same game each time, so a broken and continued game can be
 * compared with an unbroken one.
 */
#include "devtools/AutoPlayer.h"

#include <gtest/gtest.h>

#include "tests/support/TempPlayerFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "board/Platform.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "game/ResumeFile.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {
using Gesture = GestureRecognizer::Gesture;

class AutoPlayerTest : public ::testing::Test {
protected:
    // The seed comes before the scene is built, so anything drawn at random while building is the
    // same in each test. The frame at the end lets the scene start up before a test lays its
    // board.
    AutoPlayerTest()
    {
        Random::Seed(1);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
    }
    // Cells are addressed from the centre, so the five cells of a row run from -2 to 2. The cell
    // must exist, because the lookup result is dereferenced.
    void Block(BlockType type, int x, int z)
    {
        scene.platform->SilientCreateBlock(type, *scene.platform->GetCellByPosition(x, z));
    }
    void Shard(int x, int z) { scene.platform->CreateBonus(glm::ivec3(x, 0, z)); }

    // The start-up reads and writes the record: a new player's folder, first made and last gone.
    TempPlayerFolder playerFolder;
    Engine engine;
    GameScene::Objects scene;
};

TEST_F(AutoPlayerTest, GoesForShards)
{
    Shard(2, 0);
    AutoPlayer player(scene, {});
    // The voxel stands at (0, 0), so a shard at (2, 0) lies straight to its right.
    EXPECT_EQ(player.ChooseSwipe(), Gesture::Right);
}

TEST_F(AutoPlayerTest, PrefersAMoveThatPopsALine)
{
    // Pushing the block at (0, 1) up to (0, 2) completes the top row; a shard on the left is worth less.
    for (int x : {-2, -1, 1, 2})
        Block(BlockType::Simple, x, 2);
    Block(BlockType::Simple, 0, 1);
    Shard(-2, 0);
    AutoPlayer player(scene, {});
    EXPECT_EQ(player.ChooseSwipe(), Gesture::Up);
}

TEST_F(AutoPlayerTest, NoSwipeWhenLockedIn)
{
    for (auto [x, z] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}})
        Block(BlockType::Stone, x, z);
    AutoPlayer player(scene, {});
    // Stones close all four sides of the voxel. The answer is an empty optional, not some default
    // direction, so callers must allow for having no swipe.
    EXPECT_EQ(player.ChooseSwipe(), std::nullopt);
}

TEST_F(AutoPlayerTest, ReportHasEveryFigure)
{
    AutoPlayer player(scene, {});
    // No game has been played, so the report must have all its keys even with nothing to average.
    // The arguments are wall seconds and simulated seconds, and sim_speed is their ratio: 3000 / 2
    // = 1500.
    const nlohmann::json report = player.Report(2.0, 3000.0);
    for (const char* key :
         {"games", "turns", "shards", "destroyed", "best_score", "mean_score", "frames", "wall_seconds", "sim_speed",
          "max_update_us", "mean_update_us", "invariant_violations", "total_score", "best_final_score"})
        EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_DOUBLE_EQ(report["sim_speed"].get<double>(), 1500.0);
}

TEST_F(AutoPlayerTest, HoldsOnlyWhenTheWornPowerHelps)
{
    struct Case {
        const char* skin;
        std::vector<std::pair<int, int>> simple;
        std::vector<std::pair<int, int>> stones;
        bool helps;
    };
    // In the first "ligo" case four of the five top cells are filled and the block at (2, 0) can
    // slide to (2, 2); in the second that slide would leave three cells empty. For "checker" the
    // block at (1, 1) needs (2, 2) free. "hypnosis" helps with a stone but not with a simple
    // block. For "wheel" four blocks next to the voxel are enough, while one there and one in a
    // far corner are not.
    const Case cases[] = {
        // The top row lacks one block that a block below can slide up to.
        {"ligo", {{-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 0}}, {}, true},
        {"ligo", {{-2, 2}, {2, 0}}, {}, false},
        // A block on a diagonal with the cell behind it free.
        {"checker", {{1, 1}}, {}, true},
        {"checker", {{1, 1}, {2, 2}}, {}, false},
        {"hypnosis", {}, {{1, 2}}, true},
        {"hypnosis", {{1, 1}}, {}, false},
        {"wheel", {{-1, -1}, {0, -1}, {1, -1}, {1, 0}}, {}, true},
        {"wheel", {{-1, -1}, {2, 2}}, {}, false},
        {"burger", {{-2, -2}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        // The cases share one scene, so the blocks of the case before must go first. The loop runs
        // over a copy of the list, because destroying a block may change the list it came from.
        for (DestroyableBlock* block : std::vector<DestroyableBlock*>(scene.platform->Blocks()))
            scene.platform->SilientDestroyBlock(*block);
        for (auto [x, z] : c.simple)
            Block(BlockType::Simple, x, z);
        for (auto [x, z] : c.stones)
            Block(BlockType::Stone, x, z);
        AutoPlayer::Options options;
        options.skin = c.skin;
        AutoPlayer player(scene, options);
        EXPECT_EQ(player.PowerHelps(), c.helps);
    }
}

TEST_F(AutoPlayerTest, WearsTheSkinItIsGivenAndUsesItsPower)
{
    AutoPlayer::Options options;
    options.games = 2;
    options.checkInvariants = true;
    options.skin = "wheel";
    AutoPlayer player(scene, options);
    EXPECT_EQ(scene.voxel->CurrentSkinName(), "wheel");
    const double start = Time::TimeAsDouble();
    // The limit is 3600 seconds of game time, not of real time. A game that does not end leaves
    // the loop there and fails the check for two games instead of hanging the test.
    while (!player.Finished() && Time::TimeAsDouble() - start < 3600.0) {
        player.BeforeFrame();
        engine.Frame();
        player.AfterFrame(0.0);
    }
    const nlohmann::json report = player.Report(1.0, Time::TimeAsDouble() - start);
    EXPECT_EQ(report["games"], 2);
    EXPECT_EQ(report["invariant_violations"], 0);
    EXPECT_GT(report["powers_used"].get<int>(), 0);
    EXPECT_EQ(report["skin"], "wheel");
}

TEST_F(AutoPlayerTest, RefusesASkinTheCatalogueLacks)
{
    AutoPlayer::Options options;
    options.skin = "brick";
    // An unknown skin is refused in the constructor, before any frame is played, and not replaced
    // by a default one.
    EXPECT_THROW(AutoPlayer(scene, options), std::invalid_argument);
}

TEST(AutoPlayerRecord, TwoRunsInOneDataFolderBankBothTotalsAndKeepTheBetterBest)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder, and clearing it first removes anything left under the same name. The first
    // run must start without a record.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-autoplay-record-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // "--report -" sends the report to standard output. The error stream is thrown away, so the
    // captured output can be parsed as JSON.
    const std::string command = std::string(QUARRION_BINARY) + " --headless --autoplay --games 5 --seed 1 --data-dir " +
                                folder.string() + " --report - 2>/dev/null";
    long long total = 0;
    int best = 0;
    int levelAfterFirst = 0;
    for (int run = 0; run < 2; ++run) {
        const CommandResult result = RunCommand(command);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const nlohmann::json report = nlohmann::json::parse(result.output);
        EXPECT_GT(report["total_score"].get<long long>(), 0);
        // The record must hold the sum over both runs but only the higher of their best scores, so
        // the second run has to load what the first one saved instead of starting afresh.
        total += report["total_score"].get<long long>();
        best = std::max(best, report["best_final_score"].get<int>());
        std::ifstream file(folder / DataManager::SavedGameFilename);
        const nlohmann::json record = nlohmann::json::parse(file);
        EXPECT_EQ(record["totalscore"].get<long long>(), total);
        EXPECT_EQ(record["bestscore"].get<int>(), best);
        // The destroyed blocks of every game went into the experience, and the level lasts across runs.
        if (run == 0)
            levelAfterFirst = record["level"].get<int>();
        else
            EXPECT_GT(record["level"].get<int>(), levelAfterFirst);
    }
    std::filesystem::remove_all(folder);
}
}

// The skin asked for on the command line is worn, whatever skin the record wears.
TEST(AutoPlayerRecord, TheSkinAskedForIsWornOverTheRecordsOwn)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-autoplay-skin-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The record owns "voxel" and "battery" and wears "battery", so "ice" is neither worn nor
    // owned. The stream is a temporary that closes at the end of this statement, so the file is
    // complete before the program starts.
    std::ofstream(folder / DataManager::SavedGameFilename)
        << R"({"bestscore":0,"totalscore":500,"skins":["voxel","battery"],"selectedskin":"battery","level":0,"collectedblocks":0,"version":"1.0"})";
    const CommandResult result =
        RunCommand(std::string(QUARRION_BINARY) + " --headless --autoplay --games 1 --skin ice --data-dir " +
                   folder.string() + " --report - 2>/dev/null");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(nlohmann::json::parse(result.output)["skin"], "ice");
    std::filesystem::remove_all(folder);
}

namespace {
// A seeded game played by the built-in player in the player's folder: its report (turns, final score).
nlohmann::json PlayHeadless(const std::filesystem::path& folder, const std::string& extra)
{
    const std::filesystem::path report = folder / "report.json";
    const std::string command = std::string(QUARRION_BINARY) + " --headless --autoplay --seed 5 --data-dir " +
                                folder.string() + " " + extra + " --report " + report.string() + " 2>/dev/null";
    const CommandResult result = RunCommand(command);
    // A function that returns a value cannot use GoogleTest's ASSERT macros, so a failed run is
    // recorded and the function goes on. With exceptions turned off, parse then gives a discarded
    // value for a missing or broken report.
    EXPECT_EQ(result.exitCode, 0) << command;
    std::ifstream file(report);
    return nlohmann::json::parse(file, nullptr, false);
}

// Returns an empty optional when the file cannot be opened, which keeps a missing file apart from
// an empty one. Binary mode leaves the bytes as they are on disk.
std::optional<std::string> Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}
}

TEST(AutoPlayerResume, ContinuedInProcessTheGameEndsAsWithoutABreak)
{
    TempFolder unbroken("resume-unbroken");
    TempFolder broken("resume-broken");
    const nlohmann::json whole = PlayHeadless(unbroken.Path(), "");
    // The unbroken game must last longer than 12 turns, or stopping after turn 12 would not break
    // anything off.
    ASSERT_GT(whole["turns"].get<int>(), 12);

    // Stopped in the process right after turn 12 was saved; the record is not settled.
    const nlohmann::json stopped = PlayHeadless(broken.Path(), "--quit-after-turns 12");
    EXPECT_EQ(stopped["games"], 0);
    EXPECT_EQ(stopped["turns"], 12);
    const std::optional<std::string> saved = Contents(broken / ResumeFile::FileName);
    ASSERT_TRUE(saved);
    const ResumeFile::Parsed parsed = ResumeFile::Parse(*saved);
    ASSERT_TRUE(parsed.state) << parsed.problem;
    EXPECT_EQ(parsed.state->turns, 12);

    // Continued in this process: the board laid back is the one saved, and the game plays on to the same end.
    Folders::SetPersistentFolder(broken.Path());
    // A seed unlike the 5 of the first part. The game must still end as the unbroken one did, so
    // its course may not hang on the random state this process happens to start with.
    Random::Seed(999);
    {
        Engine engine;
        engine.Service<UiSystem>();
        const GameScene::Objects scene = GameScene::Build();
        AutoPlayer::Options options;
        options.seed = 5;
        options.settlesIntoRecord = true;
        options.continueSaved = true;
        AutoPlayer player(scene, options);
        std::optional<GameState> laid;
        // The state is taken the moment the game is continued, before another turn can change it,
        // so it can be compared with the saved file.
        scene.controller->GameContinued.Add([&](int) { laid = scene.controller->SaveGameState(); });
        for (int frame = 0; frame < 400000 && !player.Finished(); ++frame) {
            player.BeforeFrame();
            engine.Frame();
            player.AfterFrame(0.0);
        }
        ASSERT_TRUE(laid);
        EXPECT_EQ(laid->board, parsed.state->board);
        EXPECT_EQ(*laid, *parsed.state);
        const nlohmann::json report = player.Report(0.0, 0.0);
        EXPECT_EQ(report["games"], 1);
        // The count includes the 12 turns played before the break. With a single game the mean
        // score is that game's score.
        EXPECT_EQ(report["turns"], whole["turns"]);
        EXPECT_EQ(report["mean_score"], whole["mean_score"]);
    }
    // The persistent folder is set for the whole process, so it is put back for the tests that
    // follow, after the engine that used it is gone.
    Folders::Reset();
    // A finished settlement leaves no game to continue.
    EXPECT_FALSE(std::filesystem::exists(broken / ResumeFile::FileName));
}

TEST(AutoPlayerResume, KilledAtAnyMomentTheLastWholeTurnGoesOn)
{
    TempFolder unbroken("kill-unbroken");
    const nlohmann::json whole = PlayHeadless(unbroken.Path(), "");
    // A fixed seed makes the three numbers of saves to wait for repeatable; the exact instant of
    // each kill still varies.
    std::mt19937 moments(20261225);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        TempFolder folder("kill");
        const std::filesystem::path file = folder / ResumeFile::FileName;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // In the child, execl replaces the test process with the game. Its next line is reached
        // only if that fails, and _exit then ends the child without running the rest of the tests
        // or the parent's exit handlers a second time.
        if (child == 0) {
            const std::string dir = folder.Path().string();
            ::freopen("/dev/null", "w", stderr);
            ::freopen("/dev/null", "w", stdout);
            ::execl(QUARRION_BINARY, QUARRION_BINARY, "--headless", "--autoplay", "--seed", "5", "--data-dir",
                    dir.c_str(), "--report", "/dev/null", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Killed after a random number of saved turns, at whatever instant of the writing that falls on.
        const int saves = std::uniform_int_distribution<int>(1, 40)(moments);
        std::filesystem::file_time_type last{};
        int seen = 0;
        int status = 0;
        // Saves are counted by polling the file's modification time, so two writes between polls
        // count as one and the kill may come later than the number says. The loop also ends if the
        // game finishes by itself. Until the first save there is no file; the error code makes
        // that a skipped poll instead of an exception.
        while (seen < saves && ::waitpid(child, &status, WNOHANG) == 0) {
            std::error_code error;
            const auto written = std::filesystem::last_write_time(file, error);
            if (!error && written != last) {
                last = written;
                ++seen;
            }
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        const std::optional<std::string> saved = Contents(file);
        // SIGKILL cannot be caught, so the game has no chance to finish a write. The file must
        // still be there and parse as a whole state, wherever the kill fell.
        ASSERT_TRUE(saved);
        const ResumeFile::Parsed parsed = ResumeFile::Parse(*saved);
        ASSERT_TRUE(parsed.state) << parsed.problem;

        const nlohmann::json continued = PlayHeadless(folder.Path(), "--continue");
        EXPECT_EQ(continued["games"], 1);
        EXPECT_EQ(continued["turns"], whole["turns"]);
        EXPECT_EQ(continued["mean_score"], whole["mean_score"]);
    }
}

namespace {
TEST(AutoPlayerTutorial, FollowsTheTutorialToItsEndAndLeavesANewRecord)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-autoplay-tutorial-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const CommandResult result =
        RunCommand(std::string(QUARRION_BINARY) + " --headless --autoplay --tutorial --games 1 --data-dir " +
                   folder.string() + " --report - 2>/dev/null");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const nlohmann::json report = nlohmann::json::parse(result.output);
    EXPECT_EQ(report["tutorial_completed"], true);
    EXPECT_EQ(report["tutorial_progress"], 96);
    std::ifstream file(folder / DataManager::SavedGameFilename);
    const nlohmann::json record = nlohmann::json::parse(file);
    // The record must look like a new player's: following the tutorial banks no score, blocks or
    // level and adds no skin.
    EXPECT_EQ(record["bestscore"], 0);
    EXPECT_EQ(record["totalscore"], 0);
    EXPECT_EQ(record["level"], 0);
    EXPECT_EQ(record["collectedblocks"], 0);
    EXPECT_EQ(record["selectedskin"], "voxel");
    EXPECT_EQ(record["skins"], nlohmann::json::array({"voxel"}));
    std::filesystem::remove_all(folder);
}

// In the window on a new player's folder the tutorial starts by itself: the player goes through it and
// then plays its games.
TEST(AutoPlayerTutorial, OnANewPlayersFirstRunItFollowsTheTutorialThenPlaysItsGames)
{
    TempPlayerFolder playerFolder;
    Random::Seed(1);
    Engine engine;
    engine.Service<UiSystem>();
    const GameScene::Objects scene = GameScene::Build({.tutorial = GameScene::Options::TutorialStart::FirstRun});
    AutoPlayer::Options options;
    options.games = 2;
    options.seed = 3;
    options.settlesIntoRecord = true;
    AutoPlayer player(scene, options);
    // A limit of 7200 seconds of game time turned into frames; with a step of 0.02 it would be
    // 360000. It keeps the loop from running on for ever if the player does not finish.
    const int limit = static_cast<int>(7200.0f / engine.FixedStep());
    bool tutorialSeen = false;
    for (int frame = 0; frame < limit && !player.Finished(); ++frame) {
        player.BeforeFrame();
        engine.Frame();
        player.AfterFrame(0.0);
        // Collected during the loop, because the tutorial is over by the time the games are
        // finished and could not be seen afterwards.
        tutorialSeen = tutorialSeen || scene.controller->IsTutorialRunning();
        // No game starts under the tutorial.
        if (scene.controller->IsTutorialRunning()) {
            ASSERT_FALSE(scene.controller->IsGameRunning()) << "frame " << frame;
        }
    }
    ASSERT_TRUE(player.Finished());
    EXPECT_TRUE(tutorialSeen);
    EXPECT_TRUE(player.TutorialCompleted());
    EXPECT_EQ(scene.controller->TutorialProgress(), 96);
    // The tutorial does not count as a game: both games asked for are played after it.
    EXPECT_EQ(player.GamesPlayed(), 2);
    EXPECT_EQ(player.Report(1.0, 1.0)["tutorial_completed"], true);
}
}
