/*
 * Runs a game's data manager against a cloud that is a plain folder on disk and checks which
 * version of the saved record survives start-up, changes, conflicts and outages. Most tests plant
 * files in temporary player and cloud folders, start an install through a DataWorld, then compare
 * the local record, the cloud copy and the log. Where the cloud must change in mid start-up, Start
 * is split into SetupStrategy and DownloadSavedGame. A second DataWorld learns of earlier play
 * through those folders, so altered files must be in place before the step that reads them.
 */
#include "data/SynchronizationStrategy.h"

#include <gtest/gtest.h>

#include "tests/data/DataWorld.h"

namespace {
using nlohmann::json;
using Choice = GameServices::ConflictChoice;

// Drops the first line, the header that PutInCloud writes, so the rest can be compared with the
// local record. With the header "quarrion-saved-game 5" the first newline is at index 21 and the
// result starts at index 22; later newlines belong to the record and stay.
std::string CloudBytes(const TempFolder& cloud)
{
    const std::string stored = ReadText(cloud / "saves/quarrion_saved_game.json.save");
    const std::size_t line = stored.find('\n');
    // A text without a newline has no complete header and gives an empty string, as does a header
    // with nothing after it. A comparison with a real record then fails instead of matching part
    // of the header.
    return line == std::string::npos ? std::string() : stored.substr(line + 1);
}

// Writes the layout that CloudBytes takes apart. The bytes go in as they are, so a test can put
// broken JSON behind a sound header; a broken header needs WriteText instead, because the version
// here is an int.
void PutInCloud(const TempFolder& cloud, const std::string& bytes, int version = 5)
{
    WriteText(cloud / "saves/quarrion_saved_game.json.save",
              "quarrion-saved-game " + std::to_string(version) + "\n" + bytes);
}

// The cast to a reference throws std::bad_cast if another strategy is in use, so the test fails
// there instead of reading the wrong object. A strategy must have been chosen before the call,
// since its pointer is dereferenced.
const SynchronizationStrategy& Sync(const Install& install)
{
    return dynamic_cast<const SynchronizationStrategy&>(*install.manager->CurrentStrategy());
}
}

TEST(SynchronizationStrategyTest, NewPlayerWithAnEmptyCloudSeedsItFromTheNewRecord)
{
    TempFolder data("sync-new");
    TempFolder cloud("sync-new-cloud");
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    ASSERT_TRUE(world.Start(install));
    ASSERT_STREQ(install.manager->CurrentStrategy()->Name(), "SynchronizationStrategy");
    EXPECT_TRUE(install.manager->IsFirstRun());
    // Compared as bytes, not as parsed JSON, so the upload must match the record file in key order
    // and spacing too.
    EXPECT_EQ(CloudBytes(cloud), ReadText(install.RecordPath()));
    EXPECT_TRUE(Sync(install).SavedGame().IsOpen());
}

TEST(SynchronizationStrategyTest, CloudCopyReplacesTheLocalRecordBeforeItIsLoaded)
{
    TempFolder data("sync-restore");
    TempFolder cloud("sync-restore-cloud");
    WriteText(data / DataManager::SavedGameFilename, RecordJson(5, 5).dump());
    const std::string cloudRecord = RecordJson(70, 300, {"voxel", "ice"}, 3, 12, "ice").dump();
    PutInCloud(cloud, cloudRecord);
    // Created before the install starts, because the line checked below is logged during start-up.
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    ASSERT_TRUE(world.Start(install));
    EXPECT_TRUE(log.Has("Saved game restored."));
    EXPECT_FALSE(install.manager->IsFirstRun());
    // A sound cloud record is taken over byte for byte. The local total was 5 and the cloud total
    // is 300, so the checks below would show it if the old record had been loaded before the
    // restore.
    EXPECT_EQ(ReadText(install.RecordPath()), cloudRecord);
    EXPECT_EQ(install.manager->TotalScore(), 300);
    EXPECT_EQ(install.manager->Level(), 3);
    EXPECT_EQ(install.manager->SelectedSkin(), "ice");
}

TEST(SynchronizationStrategyTest, DamagedCloudBytesNeverReplaceTheLocalRecord)
{
    // JSON cut off in the middle, valid JSON that is an array instead of an object, and bytes that
    // are not JSON at all. The second shows that parsing without an error is not enough for a copy
    // to be accepted.
    const std::string damaged[] = {R"({"bestscore": 1, "totalscore")", "[1, 2]", "\x01\x02"};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        TempFolder data("sync-damaged");
        TempFolder cloud("sync-damaged-cloud");
        const std::string local = RecordJson(9, 90).dump();
        WriteText(data / DataManager::SavedGameFilename, local);
        PutInCloud(cloud, bytes);
        LogLines log;
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), cloud.Path());
        ASSERT_TRUE(world.Start(install));
        EXPECT_FALSE(log.Has("Saved game restored."));
        EXPECT_TRUE(log.AnyErrorStartingWith("The cloud saved game was not restored ("));
        EXPECT_EQ(ReadText(install.RecordPath()), local);
        EXPECT_EQ(install.manager->TotalScore(), 90);
        // The cloud now holds the local record; its damaged bytes are kept aside.
        EXPECT_EQ(json::parse(CloudBytes(cloud)), json::parse(local));
        // The bytes are kept in the player's folder, not the cloud's, and without the header line.
        EXPECT_EQ(ReadText(data / "quarrion_saved_game.json.cloud.bad-1"), bytes);
    }
}

// A cloud copy that fails a field check is repaired like a local record, restored and uploaded back
// repaired; a new install never uploads its empty record over it.
TEST(SynchronizationStrategyTest, ACloudCopyWithDamagedFieldsIsRepairedRestoredAndUploadedBack)
{
    // The cloud text is planted behind a sound header; the repaired record is what both the
    // player's file and the cloud copy must hold afterwards.
    struct Case {
        const char* name;
        std::string cloud;
        json repaired;
    };
    json noVersion = RecordJson(20, 300, {"voxel", "ice"}, 2, 5, "ice");
    noVersion.erase("version");
    // Fields that pass their check must come through unchanged. Level 500 comes back as 9. The
    // last case has two faults at once: "voxel" is missing from the owned skins and the worn
    // "clock" is not owned. The expected list has "voxel" before "ice", and the order matters
    // because JSON arrays compare element by element.
    const Case cases[] = {
        {"no version", noVersion.dump(), RecordJson(20, 300, {"voxel", "ice"}, 2, 5, "ice")},
        {"a level past the table", RecordJson(20, 300, {"voxel"}, 500).dump(), RecordJson(20, 300, {"voxel"}, 9)},
        {"no starting skin, a worn skin not owned", RecordJson(20, 300, {"ice"}, 0, 0, "clock").dump(),
         RecordJson(20, 300, {"voxel", "ice"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data("sync-repair");
        TempFolder cloud("sync-repair-cloud");
        PutInCloud(cloud, c.cloud);
        LogLines log;
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), cloud.Path());
        ASSERT_TRUE(world.Start(install));
        EXPECT_TRUE(log.Has("Saved game restored."));
        // No local record was planted, yet the player does not count as new: the restore puts a
        // record in place before the manager looks for one.
        EXPECT_FALSE(install.manager->IsFirstRun());
        EXPECT_EQ(install.manager->TotalScore(), 300);
        EXPECT_EQ(install.RecordOnDisk(), c.repaired);
        EXPECT_EQ(json::parse(CloudBytes(cloud)), c.repaired);
    }
}

TEST(SynchronizationStrategyTest, ConflictKeepsTheVersionWorthMore)
{
    struct Case {
        const char* name;
        std::string base;
        std::string remote;
        Choice choice;
        const char* line;
    };
    // A version is worth its total plus a price for each different catalogue skin it owns, "voxel"
    // adding nothing. In the first case the base has 10 + 30 for "ice" = 40 and loses to 50. In
    // the second the remote has 20 + 30 = 50, a tie, which keeps the base. In the third "ice" and
    // "clock" add 30 + 20 = 50, one less than 51. An unreadable version loses whatever its text
    // claims, so 900 in a cut-off remote does not beat 1.
    const Case cases[] = {
        {"remote worth more", RecordJson(0, 10, {"voxel", "ice"}).dump(), RecordJson(0, 50).dump(), Choice::Remote,
         "Conflict resolved by remote version (baseTotal: 40, remoteTotal: 50)."},
        {"equal worth keeps the base", RecordJson(0, 50).dump(), RecordJson(0, 20, {"voxel", "ice"}).dump(),
         Choice::Base, "Conflict resolved by base version (baseTotal: 50, remoteTotal: 50)."},
        {"a skin listed twice counts once", RecordJson(0, 0, {"voxel", "ice", "ice", "clock"}).dump(),
         RecordJson(0, 51).dump(), Choice::Remote,
         "Conflict resolved by remote version (baseTotal: 50, remoteTotal: 51)."},
        {"names outside the catalogue add nothing", RecordJson(0, 5, {"voxel", "dragon"}).dump(),
         RecordJson(0, 4).dump(), Choice::Base, "Conflict resolved by base version (baseTotal: 5, remoteTotal: 4)."},
        {"an unreadable remote loses", RecordJson(0, 1).dump(), "{\"totalscore\": 900", Choice::Base,
         "Conflict resolved by base version (baseTotal: 1, remoteTotal: unreadable)."},
        {"an unreadable base loses", "[]", RecordJson(0, 0).dump(), Choice::Remote,
         "Conflict resolved by remote version (baseTotal: unreadable, remoteTotal: 0)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data("conflict");
        LogLines log;
        DataWorld world;
        // The resolver is called directly with its manager and both texts, so the install has no
        // cloud folder and is not started.
        Install& install = world.AddInstall(data.Path(), std::nullopt);
        const GameServices::SavedGame base{DataManager::SavedGameFilename, 3};
        const GameServices::SavedGame remote{DataManager::SavedGameFilename, 4};
        EXPECT_EQ(SynchronizationStrategy::ConflictResolver(*install.manager, base, c.base, remote, c.remote),
                  c.choice);
        // If the expected line is missing, the message shows the last info line logged; the test
        // for an empty list keeps back() from being called on it.
        EXPECT_TRUE(log.Has(c.line)) << (log.infos.empty() ? "" : log.infos.back());
        // Neither version may be left behind as a file in the player's folder once the choice is
        // made.
        EXPECT_FALSE(std::filesystem::exists(data / "baseData.json"));
        EXPECT_FALSE(std::filesystem::exists(data / "remoteData.json"));
    }
}

TEST(SynchronizationStrategyTest, EveryChangeUploadsTheWholeFileBeforeItsHandleCompletes)
{
    TempFolder data("sync-upload");
    TempFolder cloud("sync-upload-cloud");
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    ASSERT_TRUE(world.Start(install));
    ASSERT_TRUE(world.Wait(install.manager->SaveScore(40, true)));
    // Read straight after the wait, so the cloud file must already be complete when the handle is.
    EXPECT_EQ(json::parse(CloudBytes(cloud))["totalscore"], 40);
    EXPECT_EQ(json::parse(CloudBytes(cloud))["bestscore"], 40);

    // Changes in one frame upload one after another, each through the handle the one before left.
    install.manager->SaveScore(60, true);
    install.manager->BuySkin("ice");
    // The handles of the two calls before are dropped. Waiting for this one is enough, because the
    // uploads run in the order of the calls and this is the last.
    const WaitHandle last = install.manager->SelectSkin("ice");
    ASSERT_TRUE(world.Wait(last));
    EXPECT_EQ(CloudBytes(cloud), ReadText(install.RecordPath()));
    // The first game's 40 and this one's 60 make 100, and "ice" costs 30, which leaves 70; the
    // best score is 60. All three changes must be in the one cloud copy.
    EXPECT_EQ(json::parse(CloudBytes(cloud)), RecordJson(60, 70, {"voxel", "ice"}, 0, 0, "ice"));
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST(SynchronizationStrategyTest, CloudFailuresAreLoggedAndEndTheStep)
{
    TempFolder data("sync-gone");
    TempFolder cloud("sync-gone-cloud");
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    // Start-up is taken in two steps here so that the cloud can be spoiled after the strategy is
    // chosen and before the download begins.
    ASSERT_TRUE(world.Wait(install.manager->SetupStrategy()));
    // The saved game turns unreadable between the probe and the download: a folder stands in its place.
    std::filesystem::create_directories(cloud / "saves/quarrion_saved_game.json.save");
    // The wait must succeed although the open fails: the error ends the download step and start-up
    // goes on.
    ASSERT_TRUE(world.Wait(install.manager->DownloadSavedGame()));
    EXPECT_TRUE(log.AnyErrorStartingWith("Open saved game failed with error: "));
    EXPECT_TRUE(install.manager->IsFirstRun());  // the local record was made all the same

    // The folder goes away: the change is still written locally and its handle completes.
    std::filesystem::remove_all(cloud.Path());
    ASSERT_TRUE(world.Wait(install.manager->SaveScore(25, true)));
    EXPECT_EQ(install.RecordOnDisk()["totalscore"], 25);
    EXPECT_TRUE(log.AnyErrorStartingWith("Writing failed with error: "));
}

TEST(SynchronizationStrategyTest, ADamagedCloudHeaderIsRepairedAndLaterUploadsWork)
{
    TempFolder data("sync-header");
    TempFolder cloud("sync-header-cloud");
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    ASSERT_TRUE(world.Wait(install.manager->SetupStrategy()));
    // The header has "x" where PutInCloud writes a number, while the body is readable JSON with a
    // total of 9. That 9 must not reach the player: the total after the game is 25, not 34.
    WriteText(cloud / "saves/quarrion_saved_game.json.save", "quarrion-saved-game x\n{\"totalscore\": 9}");
    ASSERT_TRUE(world.Wait(install.manager->DownloadSavedGame()));
    EXPECT_FALSE(log.AnyErrorStartingWith("Open saved game failed with error: "));
    // A file with a damaged header is kept whole, header included, beside the cloud copy. Damaged
    // bytes behind a sound header go to the player's folder instead.
    EXPECT_EQ(ReadText(cloud / "saves/quarrion_saved_game.json.save.bad-1"),
              "quarrion-saved-game x\n{\"totalscore\": 9}");
    // The local record seeded the repaired copy, and every later change reaches it.
    ASSERT_TRUE(world.Wait(install.manager->SaveScore(25, true)));
    EXPECT_EQ(CloudBytes(cloud), ReadText(install.RecordPath()));
    EXPECT_EQ(json::parse(CloudBytes(cloud))["totalscore"], 25);
    EXPECT_FALSE(log.AnyErrorStartingWith("Writing failed with error: "));
}

TEST(SynchronizationStrategyTest, ADeletedCloudFolderIsSaidAsSuchNotAsAConflict)
{
    TempFolder data("sync-deleted");
    TempFolder cloud("sync-deleted-cloud");
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    ASSERT_TRUE(world.Start(install));
    std::filesystem::remove_all(cloud.Path());
    ASSERT_TRUE(world.Wait(install.manager->SaveScore(25, true)));
    // Both causes are logged behind the same "Writing failed with error: ", so that prefix alone
    // would not tell them apart. The first check goes on to the folder's path and the second rules
    // out the conflict text.
    EXPECT_TRUE(
        log.AnyErrorStartingWith("Writing failed with error: the cloud folder " + cloud.Path().string() + " is gone"));
    EXPECT_FALSE(
        log.AnyErrorStartingWith(std::string("Writing failed with error: ") + LocalGameServices::ConflictError));
    // Nothing is made again where the folder was.
    EXPECT_FALSE(std::filesystem::exists(cloud.Path()));
}

// Two installs on one cloud folder, both running: the second to write holds a stale handle, so its
// upload becomes the conflicting version, and the next start-up weighs the two.
TEST(SynchronizationStrategyTest, TwoInstallsWritingInTurnReachTheResolver)
{
    TempFolder cloud("two-installs-cloud");
    TempFolder first("install-a");
    TempFolder second("install-b");
    TempFolder third("install-c");
    LogLines log;
    {
        // The block ends both installs before the third starts. The third has a data folder of its
        // own, so what it knows of their games must come from the cloud folder.
        DataWorld world;
        Install& a = world.AddInstall(first.Path(), cloud.Path());
        Install& b = world.AddInstall(second.Path(), cloud.Path());
        ASSERT_TRUE(world.Start(a));
        ASSERT_TRUE(world.Start(b));
        EXPECT_FALSE(b.manager->IsFirstRun());  // a fresh install restored from the cloud copy
        ASSERT_TRUE(world.Wait(a.manager->SaveScore(50, true)));
        // The handle b holds dates from its own start, before a uploaded 50, so the cloud refuses
        // this upload as a conflict. The wait still has to succeed.
        ASSERT_TRUE(world.Wait(b.manager->SaveScore(80, true)));
        EXPECT_TRUE(log.HasError(std::string("Writing failed with error: ") + LocalGameServices::ConflictError));
        // The main copy stays as a left it. The 80 waits beside it in the .conflict file until a
        // start-up resolves the two.
        EXPECT_EQ(json::parse(CloudBytes(cloud))["totalscore"], 50);
    }
    DataWorld world;
    Install& c = world.AddInstall(third.Path(), cloud.Path());
    ASSERT_TRUE(world.Start(c));
    // The main copy is the base and the set-aside version the remote. With no bought skins each is
    // worth just its total, so 80 beats 50.
    EXPECT_TRUE(log.Has("Conflict resolved by remote version (baseTotal: 50, remoteTotal: 80)."));
    EXPECT_EQ(c.manager->TotalScore(), 80);
    EXPECT_EQ(c.manager->BestScore(), 80);
    EXPECT_FALSE(std::filesystem::exists(cloud / "saves/quarrion_saved_game.json.conflict"));
    // The version that lost is kept in the player's folder, and the player is told once.
    const std::optional<std::string> aside = c.manager->TakeConflictNotice();
    ASSERT_TRUE(aside);
    // The notice holds a path relative to the player's folder, and the file there must be the
    // losing version with 50.
    EXPECT_EQ(json::parse(ReadText(third / *aside))["totalscore"], 50);
    EXPECT_FALSE(c.manager->TakeConflictNotice());
}

namespace {
// The folder services until `silent` is set; from then on no call is ever answered.
class FallsSilent final : public GameServices {
public:
    explicit FallsSilent(LocalGameServices& inner) : _inner(inner)
    {
        // A manager that uses this wrapper listens to the wrapper's own events, so the inner login
        // events are raised again here; without that it would not learn how signing in ended. The
        // handlers capture this, so the inner services must not raise a login event once the
        // wrapper is gone.
        _inner.LoginSucceeded.Add([this] { LoginSucceeded.Invoke(); });
        _inner.LoginFailed.Add([this] { LoginFailed.Invoke(); });
    }
    // Looked at when a call comes in, not when its answer goes out, so a request passed on earlier
    // stays with the inner services. A swallowed call drops its callback without any error, which
    // leaves the caller with only its own timeout to go on.
    bool silent = false;

    void Initialize() override { _inner.Initialize(); }
    bool IsInitialized() const override { return _inner.IsInitialized(); }
    std::string UserId() const override { return _inner.UserId(); }
    std::string UserName() const override { return _inner.UserName(); }
    void LoadPlayerScore(const std::string& board, ScoreCallback callback) override
    {
        if (!silent)
            _inner.LoadPlayerScore(board, std::move(callback));
    }
    void ReportScore(const std::string& board, std::int64_t score, ReportCallback callback) override
    {
        if (!silent)
            _inner.ReportScore(board, score, std::move(callback));
    }
    // The calls with empty bodies do nothing in either state, so a callback given to them is not
    // called even before silent is set.
    void LoadScores(const std::string&, ScoresCallback) override {}
    void LoadUsers(const std::vector<std::string>&, UsersCallback) override {}
    void ShowLeaderboardUI(const std::string&) override {}
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback) override
    {
        if (!silent)
            _inner.OpenWithAutomaticConflictResolution(name, std::move(callback));
    }
    void OpenWithManualConflictResolution(const std::string& name, bool prefetch, ConflictResolver resolver,
                                          OpenCallback callback) override
    {
        if (!silent)
            _inner.OpenWithManualConflictResolution(name, prefetch, std::move(resolver), std::move(callback));
    }
    void ReadBinaryData(const SavedGame& game, ReadCallback callback) override
    {
        if (!silent)
            _inner.ReadBinaryData(game, std::move(callback));
    }
    void CommitUpdate(const SavedGame& game, const std::string& data, WriteCallback callback) override
    {
        if (!silent)
            _inner.CommitUpdate(game, data, std::move(callback));
    }
    std::string ChoiceName(ConflictChoice choice) const override { return _inner.ChoiceName(choice); }
    void RequestReview() override {}
    // Passed on even while silent, so the inner services keep running and only new requests are
    // lost.
    void Update() override { _inner.Update(); }

private:
    // Not owned: the wrapped services must outlive this object.
    LocalGameServices& _inner;
};
}

TEST(SynchronizationStrategyTest, ACloudThatStopsAnsweringNeverHoldsTheGame)
{
    TempFolder data("sync-silent");
    TempFolder cloud("sync-silent-cloud");
    LogLines log;
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path(), 1.0f);
    FallsSilent services(*install.services);
    // Put in place before SetupStrategy, so that the strategy is chosen through the wrapper and
    // its later cloud calls can be silenced.
    install.manager->SetServices(&services);
    ASSERT_TRUE(world.Wait(install.manager->SetupStrategy()));
    ASSERT_STREQ(install.manager->CurrentStrategy()->Name(), "SynchronizationStrategy");
    // Set only after the strategy is chosen. Silence any earlier would hit the set-up itself, and
    // the download below would not be the step under test.
    services.silent = true;
    // Start-up goes on with the local record after the timeout.
    ASSERT_TRUE(world.Wait(install.manager->DownloadSavedGame(), 1.5f));
    EXPECT_TRUE(log.HasError("Open saved game failed with error: no answer in time"));
    EXPECT_TRUE(install.manager->IsFirstRun());
    // So does settlement: the bank is written locally, the leaderboard and the upload give up.
    ASSERT_TRUE(world.Wait(install.manager->SaveScore(30, true), 2.5f));
    EXPECT_EQ(install.RecordOnDisk()["totalscore"], 30);
    EXPECT_EQ(install.manager->BestScore(), 30);
}

// Uploads fail for three games (the cloud folder is away), then the cloud comes back with the copy it
// had: the changes made meanwhile are weighed against it, not replaced by it, and the failures are
// logged once for the whole streak.
TEST(SynchronizationStrategyTest, ChangesMadeWhileUploadsFailSurviveTheCloudsReturn)
{
    TempFolder data("sync-offline");
    TempFolder cloud("sync-offline-cloud");
    TempFolder kept("sync-offline-kept");
    LogLines log;
    {
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), cloud.Path());
        ASSERT_TRUE(world.Start(install));
        ASSERT_TRUE(world.Wait(install.manager->SaveScore(40, true)));
        EXPECT_EQ(json::parse(CloudBytes(cloud))["totalscore"], 40);
        // Cleared by a successful upload. It is the mark that decides at the next start whether
        // the cloud copy may simply replace the local record.
        EXPECT_FALSE(install.manager->Record().notUploaded);
        // The cloud goes away with the copy it holds.
        std::filesystem::copy(cloud.Path(), kept.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(cloud.Path());
        // A plain file at the folder's path keeps that path taken, so the uploads below fail.
        WriteText(cloud.Path(), "not a folder");
        for (int score : {30, 50, 20})
            ASSERT_TRUE(world.Wait(install.manager->SaveScore(score, true)));
        // 40 uploaded before the outage, then 30 + 50 + 20 = 100 during it.
        EXPECT_EQ(install.manager->TotalScore(), 140);
        EXPECT_TRUE(install.manager->Record().notUploaded);
        int failures = 0;
        // Calling rfind with position 0 tests for a prefix, and each line adds 0 or 1. Both
        // prefixes count, since an upload can fail at the open or at the write; three failed
        // uploads must still give a sum of 1.
        for (const std::string& error : log.errors)
            failures += error.rfind("Writing failed with error: ", 0) == 0 ||
                        error.rfind("Opening failed with error: ", 0) == 0;
        EXPECT_EQ(failures, 1) << "one line for the streak";
    }
    // The plain file has to go first, because a folder cannot be copied onto it.
    std::filesystem::remove(cloud.Path());
    std::filesystem::copy(kept.Path(), cloud.Path(), std::filesystem::copy_options::recursive);
    DataWorld world;
    Install& install = world.AddInstall(data.Path(), cloud.Path());
    ASSERT_TRUE(world.Start(install));
    EXPECT_TRUE(log.Has("Changes not uploaded before are weighed against the cloud copy (local: 140, cloud: 40)."))
        << testing::PrintToString(log.infos);
    EXPECT_EQ(install.manager->TotalScore(), 140);
    EXPECT_EQ(install.manager->BestScore(), 50);
    // The winning local version has been uploaded during start-up, so the mark is cleared and the
    // cloud total moves from 40 to 140.
    EXPECT_FALSE(install.manager->Record().notUploaded);
    EXPECT_EQ(json::parse(CloudBytes(cloud))["totalscore"], 140);
}

// Crystals won signed out are not lost to the cloud copy at the next signed-in start, and a cloud copy
// worth more than them wins with the local version kept aside.
TEST(SynchronizationStrategyTest, ChangesMadeSignedOutAreWeighedAgainstTheCloud)
{
    struct Case {
        const char* name;
        int cloudBank;
        int bankAfter;
        bool keptAside;
    };
    // The local version is worth 60 + 130 = 190 in both cases. Against a cloud bank of 60 it wins
    // and is uploaded; against 500 it loses and is put aside. The two banks are not added
    // together.
    const Case cases[] = {
        {"the local version is worth more", 60, 190, false},
        {"the cloud copy is worth more", 500, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data("signed-out");
        TempFolder cloud("signed-out-cloud");
        LogLines log;
        {
            DataWorld world;
            Install& offline = world.AddInstall(data.Path(), std::nullopt);
            WriteText(data / DataManager::SavedGameFilename, RecordJson(10, 60).dump());
            ASSERT_TRUE(world.Start(offline));
            ASSERT_TRUE(world.Wait(offline.manager->SaveScore(130, true)));
            // The mark has to be stored in the player's folder, because the next start uses a new
            // DataWorld. Without it the cloud copy would replace the local record, and the 130
            // would be lost in the first case.
            EXPECT_TRUE(offline.manager->Record().notUploaded);
        }
        // Planted only after the signed-out game is over, so that game cannot have seen it.
        PutInCloud(cloud, RecordJson(10, c.cloudBank).dump());
        DataWorld world;
        Install& install = world.AddInstall(data.Path(), cloud.Path());
        ASSERT_TRUE(world.Start(install));
        EXPECT_EQ(install.manager->TotalScore(), c.bankAfter);
        EXPECT_EQ(json::parse(CloudBytes(cloud))["totalscore"], c.bankAfter);
        EXPECT_EQ(std::filesystem::exists(data / "quarrion_saved_game.json.conflict.bad-1"), c.keptAside);
        // The notice and the file go together: the player is told only when a local version was
        // put aside.
        EXPECT_EQ(install.manager->TakeConflictNotice().has_value(), c.keptAside);
    }
}
