/*
 * Runs the data manager against temporary folders that stand for the device and the cloud, and
 * checks which strategy it picks, what it keeps in the saved record and how it weighs the best
 * score against the leaderboard. A test that needs an earlier state writes it as files, then adds
 * an install to a DataWorld, starts it and steps frames until the handles finish. Results are read
 * from the manager and, in many places, from the files too, so a change that stays in memory is
 * noticed. The leaderboard is a JSON file in the cloud folder that maps user ids to scores.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/LocalStrategy.h"
#include "data/SynchronizationStrategy.h"
#include "engine/platform/Device.h"
#include "tests/data/DataWorld.h"

namespace {
using nlohmann::json;

// Puts a score for the user on "Scores".
void PutOnLeaderboard(const std::filesystem::path& cloud, const std::string& userId, long long value)
{
    // Starts from an empty object, so the file afterwards holds this one score and whatever other
    // users had there is gone.
    json board = json::object();
    board[userId] = value;
    WriteText(cloud / "leaderboards" / "Scores.json", board.dump());
}

// Gives no value both when the file yields no text and when it has no entry for the user. Text
// that is there must be valid JSON, because json::parse throws otherwise.
std::optional<long long> LeaderboardValue(const std::filesystem::path& cloud, const std::string& userId)
{
    const std::string text = ReadText(cloud / "leaderboards" / "Scores.json");
    if (text.empty())
        return std::nullopt;
    const json board = json::parse(text);
    if (!board.contains(userId))
        return std::nullopt;
    return board[userId].get<long long>();
}

// The account's user id is fixed in the cloud folder, so a test can seed the leaderboard before sign-in.
void FixUserId(const std::filesystem::path& cloud, const std::string& id)
{
    WriteText(cloud / "account.json", json{{"id", id}, {"name", "Me"}}.dump());
}
}

TEST(DataManagerTest, FirstRunCreatesTheWholeRecordAndTheSecondRunFindsIt)
{
    // Declared outside the inner block so that the folder outlives the first world and the second
    // run finds the record in it.
    TempFolder data("first-run");
    {
        LogLines log;
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), std::nullopt);
        ASSERT_TRUE(world.Start(install));
        EXPECT_STREQ(install.manager->CurrentStrategy()->Name(), "LocalStrategy");
        EXPECT_TRUE(log.Has("Login failed."));
        EXPECT_TRUE(log.Has("Using local strategy."));
        EXPECT_TRUE(log.Has("Creating local saved game file."));
        EXPECT_TRUE(install.manager->IsFirstRun());
        EXPECT_EQ(install.RecordOnDisk(), RecordJson(0, 0));
        EXPECT_EQ(install.manager->BoughtSkins(), std::vector<std::string>{"voxel"});
        EXPECT_EQ(install.manager->SelectedSkin(), "voxel");
        // No frame is stepped after these two calls, so the values have to be on disk by the time
        // the first world is gone. Starting from 0, the score of 42 becomes the best and is also
        // added to the bank, which is why both read 42 in the second run.
        install.manager->SaveScore(42, true);
        install.manager->WriteLevel(2);
    }
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), std::nullopt);
    ASSERT_TRUE(world.Start(install));
    EXPECT_TRUE(log.Has("Using local saved game file."));
    EXPECT_FALSE(install.manager->IsFirstRun());
    EXPECT_EQ(install.manager->BestScore(), 42);
    EXPECT_EQ(install.manager->TotalScore(), 42);
    EXPECT_EQ(install.manager->Level(), 2);
    EXPECT_TRUE(log.errors.empty());
}

TEST(DataManagerTest, EditorRunsUseTheEditorStrategyWithoutServices)
{
    TempFolder data("editor");
    // The install gets a cloud folder although the editor should not use it: without one, services
    // that stay uninitialised at the end would prove little.
    TempFolder cloud("editor-cloud");
    Device::SetEditorVariable("QUARRION_EDITOR");
    ::setenv("QUARRION_EDITOR", "1", 1);
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    // The variable belongs to the whole process, so it is set only around this call and later
    // tests do not see it. The strategy therefore has to be chosen within the call itself.
    const WaitHandle setup = install.manager->SetupStrategy();
    ::unsetenv("QUARRION_EDITOR");
    // No frame has run since the call, so the editor path must finish at once.
    EXPECT_TRUE(setup.IsComplete());
    EXPECT_STREQ(install.manager->CurrentStrategy()->Name(), "EditorStrategy");
    EXPECT_TRUE(install.manager->DownloadSavedGame().IsComplete());
    EXPECT_TRUE(install.manager->IsFirstRun());
    EXPECT_FALSE(install.services->IsInitialized());
}

TEST(DataManagerTest, SignedInWithWorkingSavedGamesSynchronises)
{
    TempFolder data("sync-choice");
    TempFolder cloud("sync-choice-cloud");
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    ASSERT_TRUE(world.Wait(install.manager->SetupStrategy()));
    EXPECT_STREQ(install.manager->CurrentStrategy()->Name(), "SynchronizationStrategy");
    for (const char* line : {"Login succeeded.", "Saved Games service awailable.", "Writing test data successful.",
                             "Using synchronization strategy."})
        EXPECT_TRUE(log.Has(line)) << line;
    // The probe is "test" in UTF-16 little-endian, eight bytes.
    EXPECT_EQ(ReadText(cloud / "saves/test.save"), std::string("quarrion-saved-game 1\nt\0e\0s\0t\0", 30));
}

TEST(DataManagerTest, UnusableSavedGamesFallBackToTheLocalStrategy)
{
    TempFolder data("probe-fails");
    TempFolder cloud("probe-fails-cloud");
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    // A folder stands where the probe saved game goes, so opening it fails.
    std::filesystem::create_directories(cloud / "saves/test.save");
    // The folder has to be in place before this call, as the setup is what tries the probe saved
    // game.
    ASSERT_TRUE(world.Wait(install.manager->SetupStrategy()));
    EXPECT_STREQ(install.manager->CurrentStrategy()->Name(), "LocalStrategy");
    EXPECT_TRUE(log.Has("Saved Games service not work.\nerror: " + (cloud / "saves/test.save").string() +
                        " is a folder, not a file that can be read"));
    EXPECT_TRUE(log.Has("Using local strategy."));
}

// Every way SaveScore can go, signed out and signed in with or without a leaderboard record.
TEST(DataManagerTest, SaveScoreCases)
{
    // Every case starts with 1000 in the bank, and the score is added to it whatever happens to
    // the best score.
    struct Case {
        const char* name;
        bool signedIn;
        std::optional<long long> leaderboard;  // the player's value there before the call
        int best;
        int score;
        bool saveAsBest;
        // Can be higher than the score: with 150 on the leaderboard, a best of 100 and a score of
        // 120, the player's best becomes 150. With 110 there, the 120 wins and is reported.
        int bestAfter;
        std::optional<int> event;  // ScoreUpdated's value, none when not raised
        std::optional<long long> leaderboardAfter;
    };
    const Case cases[] = {
        {"not above the best: only the bank", false, std::nullopt, 100, 80, true, 100, std::nullopt, std::nullopt},
        {"equal to the best: only the bank", false, std::nullopt, 100, 100, true, 100, std::nullopt, std::nullopt},
        {"signed out, better", false, std::nullopt, 100, 120, true, 120, 120, std::nullopt},
        {"signed out, not as best", false, std::nullopt, 100, 120, false, 100, std::nullopt, std::nullopt},
        {"leaderboard better", true, 150, 100, 120, true, 150, 150, 150},
        {"leaderboard equal to the score", true, 120, 100, 120, true, 120, 120, 120},
        {"leaderboard worse", true, 110, 100, 120, true, 120, 120, 120},
        {"no leaderboard record", true, std::nullopt, 0, 120, true, 120, 120, 120},
        {"signed in, not as best", true, 90, 100, 120, false, 100, std::nullopt, 90},
        {"signed in, not above the best", true, 100, 100, 60, true, 100, std::nullopt, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, so no record or leaderboard entry carries over to the next.
        TempFolder data("save-score");
        TempFolder cloud("save-score-cloud");
        // The id must be the key used with PutOnLeaderboard and LeaderboardValue below, or the
        // seeded score would belong to another user.
        FixUserId(cloud.Path(), "me");
        WriteText(data / DataManager::SavedGameFilename, RecordJson(c.best, 1000).dump());
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), c.signedIn ? std::optional(cloud.Path()) : std::nullopt);
        // Under the local strategy, so the only service calls are the leaderboard's.
        WriteText(cloud / "saves/test.save", "no saved games here");
        ASSERT_TRUE(world.Start(install));
        world.Frames(10);  // the sign-in reconciliation settles first
        // The case's leaderboard value is put in place only now, after the sign-in has compared
        // scores. Seeded earlier, a value of 150 would already have raised the best from 100 to
        // 150 before SaveScore is called. The file is removed first because the sign-in may have
        // reported the stored best.
        std::filesystem::remove(cloud / "leaderboards/Scores.json");
        if (c.leaderboard)
            PutOnLeaderboard(cloud.Path(), "me", *c.leaderboard);
        std::vector<int> events;
        // Added after the start, so an event raised by the sign-in is not counted as one from
        // SaveScore.
        install.manager->ScoreUpdated.Add([&events](int best) { events.push_back(best); });
        const int bestBefore = install.manager->BestScore();
        ASSERT_EQ(bestBefore, c.best);
        const WaitHandle handle = install.manager->SaveScore(c.score, c.saveAsBest);
        ASSERT_TRUE(world.Wait(handle));
        world.Frames(10);  // a report without a callback lands
        EXPECT_EQ(install.manager->TotalScore(), 1000 + c.score);
        EXPECT_EQ(install.manager->BestScore(), c.bestAfter);
        EXPECT_EQ(install.RecordOnDisk()["bestscore"], c.bestAfter);
        EXPECT_EQ(install.RecordOnDisk()["totalscore"], 1000 + c.score);
        // Comparing the whole list also fails when the event is raised twice with the right value.
        EXPECT_EQ(events, c.event ? std::vector<int>{*c.event} : std::vector<int>{});
        EXPECT_EQ(LeaderboardValue(cloud.Path(), "me"), c.leaderboardAfter);
    }
}

TEST(DataManagerTest, SignInReconcilesTheBestScoreWithTheLeaderboard)
{
    struct Case {
        const char* name;
        std::optional<long long> leaderboard;
        int best;
        int bestAfter;
        std::optional<int> event;
        // Not optional as in SaveScoreCases, because each case here ends with a record: the higher
        // of the leaderboard's value and the local best. The event is expected only where the
        // local best changes, which is the case of 60 against 40.
        long long leaderboardAfter;
    };
    const Case cases[] = {
        {"cloud 0, local 40 reports 40", 0, 40, 40, std::nullopt, 40},
        {"cloud 60, local 40 takes 60", 60, 40, 60, 60, 60},
        {"no record: 0 first, then the best", std::nullopt, 40, 40, std::nullopt, 40},
        {"equal changes nothing", 40, 40, 40, std::nullopt, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data("reconcile");
        TempFolder cloud("reconcile-cloud");
        FixUserId(cloud.Path(), "me");
        WriteText(data / DataManager::SavedGameFilename, RecordJson(c.best, 500).dump());
        // Unlike in SaveScoreCases, the value is written before the start, since the comparison at
        // sign-in is what is tested.
        if (c.leaderboard)
            PutOnLeaderboard(cloud.Path(), "me", *c.leaderboard);
        WriteText(cloud / "saves/test.save", "no saved games here");
        LogLines log;
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), cloud.Path());
        std::vector<int> events;
        // Has to be added before Start, or an event raised during the sign-in would be missed.
        install.manager->ScoreUpdated.Add([&events](int best) { events.push_back(best); });
        ASSERT_TRUE(world.Start(install));
        world.Frames(10);
        EXPECT_TRUE(log.Has("Updating best score with cloud "));
        EXPECT_EQ(install.manager->BestScore(), c.bestAfter);
        EXPECT_EQ(events, c.event ? std::vector<int>{*c.event} : std::vector<int>{});
        EXPECT_EQ(LeaderboardValue(cloud.Path(), "me"), c.leaderboardAfter);
    }
}

TEST(DataManagerTest, BuySkinTakesTheCatalogueFromTheBank)
{
    TempFolder data("buy");
    WriteText(data / DataManager::SavedGameFilename, RecordJson(0, 25).dump());
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), std::nullopt);
    ASSERT_TRUE(world.Start(install));
    install.manager->BuySkin("ice");      // 30: the bank may go below zero, the store checks funds
    install.manager->BuySkin("unknown");  // no price, still owned
    install.manager->SelectSkin("ice");
    install.manager->WriteCollectedBlocks(17);
    // 25 less 30 for "ice" and nothing for "unknown" leaves -5.
    EXPECT_EQ(install.manager->TotalScore(), -5);
    // The order counts in the comparison: the skin owned from the start comes first, then the
    // others as they were bought.
    const std::vector<std::string> owned{"voxel", "ice", "unknown"};
    EXPECT_EQ(install.manager->BoughtSkins(), owned);
    // Signed out, every change waits to be weighed against the cloud at the next run that reaches it.
    nlohmann::json expected = RecordJson(0, -5, owned, 0, 17, "ice");
    expected["notuploaded"] = true;
    EXPECT_EQ(install.RecordOnDisk(), expected);
}

// A damaged record keeps what can be read, is kept aside, and is written again complete.
TEST(DataManagerTest, DamagedRecordIsKeptAsideAndRepaired)
{
    struct Case {
        const char* name;
        std::string bytes;
        json repaired;
    };
    // The truncated text does not parse, so nothing is taken from it, not even the total of 3 that
    // a reader can see. In the second case the text parses and is judged key by key: the best
    // score given as a string becomes 0 rather than 12, while the total of 30 and level 1 are
    // kept.
    const Case cases[] = {
        {"truncated", R"({"bestscore": 12, "totalscore": 3)", RecordJson(0, 0)},
        {"wrong type and a missing key",
         R"({"bestscore": "12", "totalscore": 30, "skins": ["voxel"], "selectedskin": "voxel", "level": 1, "version": "1.0"})",
         RecordJson(0, 30, {"voxel"}, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data("damaged");
        WriteText(data / DataManager::SavedGameFilename, c.bytes);
        LogLines log;
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), std::nullopt);
        ASSERT_TRUE(world.Start(install));
        // A damaged record still counts as an earlier run, so the player is not treated as new.
        EXPECT_FALSE(install.manager->IsFirstRun());
        EXPECT_EQ(install.RecordOnDisk(), c.repaired);
        // The record itself has been rewritten by now, so this copy is where the original bytes
        // remain, unchanged.
        EXPECT_EQ(ReadText(data / "quarrion_saved_game.json.bad-1"), c.bytes);
        EXPECT_TRUE(
            log.AnyErrorStartingWith("The saved game file " + install.RecordPath().string() + " was damaged ("));
        EXPECT_EQ(install.manager->BestScore(), c.repaired["bestscore"].get<int>());
        EXPECT_EQ(install.manager->Level(), c.repaired["level"].get<int>());
    }
}

// A service that never answers ends each step after the timeout instead of holding the game.
TEST(DataManagerTest, CallsThatNeverAnswerEndTheirStep)
{
    // Takes every request and drops the callback, which differs from a service that reports a
    // failure: the caller hears nothing and has to give up by itself.
    class Silent final : public GameServices {
    public:
        void Initialize() override {}
        bool IsInitialized() const override { return initialized; }
        std::string UserId() const override { return "me"; }
        std::string UserName() const override { return "me"; }
        void LoadPlayerScore(const std::string&, ScoreCallback) override {}
        void ReportScore(const std::string&, std::int64_t, ReportCallback) override {}
        void LoadScores(const std::string&, ScoresCallback) override {}
        void LoadUsers(const std::vector<std::string>&, UsersCallback) override {}
        void ShowLeaderboardUI(const std::string&) override {}
        void OpenWithAutomaticConflictResolution(const std::string&, OpenCallback) override {}
        void OpenWithManualConflictResolution(const std::string&, bool, ConflictResolver, OpenCallback) override {}
        void ReadBinaryData(const SavedGame&, ReadCallback) override {}
        void CommitUpdate(const SavedGame&, const std::string&, WriteCallback) override {}
        std::string ChoiceName(ConflictChoice) const override { return "base"; }
        void RequestReview() override {}
        void Update() override {}
        // Public so that the test can turn the sign-in on halfway through.
        bool initialized = false;
    };
    TempFolder data("silent");
    LogLines log;
    // Declared before the world and so destroyed after it, which keeps the pointer given to
    // SetServices valid for as long as the install exists.
    Silent silent;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), std::nullopt, 1.0f);
    install.manager->SetServices(&silent);
    // The limit of 1.5 is a little above the 1.0 given to AddInstall, so the wait succeeds only if
    // the step ends by itself in that time.
    ASSERT_TRUE(world.Wait(install.manager->SetupStrategy(), 1.5f));
    EXPECT_STREQ(install.manager->CurrentStrategy()->Name(), "LocalStrategy");
    EXPECT_TRUE(log.HasError("Sign-in gave no answer in time."));
    // The limit is far below the timeout: under the local strategy the download must not wait for
    // the service.
    ASSERT_TRUE(world.Wait(install.manager->DownloadSavedGame(), 0.1f));

    // Signed in later, a leaderboard that never answers: the best score is still the player's.
    silent.initialized = true;
    // The stored best is 0, so 70 is a candidate and the leaderboard is asked first. With no
    // answer to compare with, the score has to be kept once the wait is over.
    const WaitHandle save = install.manager->SaveScore(70, true);
    EXPECT_TRUE(world.Wait(save, 1.5f));
    EXPECT_EQ(install.manager->BestScore(), 70);
    EXPECT_TRUE(log.HasError("Loading the leaderboard score failed with error: no answer in time"));
}
