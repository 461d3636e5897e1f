#include "data/RecordFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "progression/Settlement.h"
#include "tests/data/DataWorld.h"

namespace {
constexpr int Levels10 = 10;

PlayerRecord Before()
{
    PlayerRecord record;
    record.bestScore = 40;
    record.totalScore = 75;
    record.skins = {"voxel", "ice"};
    record.selectedSkin = "voxel";
    record.level = 1;
    record.collectedBlocks = 20;
    return record;
}

std::vector<int> Needs() { return {30, 50, 75, 100, 120, 140, 160, 180, 200, 0}; }

Levels Table()
{
    std::vector<LevelData> levels;
    for (int need : Needs())
        levels.push_back({0, 0, 0, 0, 0, 0, need > 0 ? need : 1});
    return Levels(levels);
}

struct Change {
    const char* name;
    std::function<void(DataManager&)> make;
};

const Change Changes[] = {
    {"a settled game",
     [](DataManager& data) {
         const Levels levels = Table();
         data.SaveSettlement(Settle(data.Record(), GameResult{25, 60, "game-1"}, &levels), 25);
     }},
    {"a purchase", [](DataManager& data) { data.BuySkin("clock"); }},
    {"a skin choice", [](DataManager& data) { data.SelectSkin("ice"); }},
};

// Starts an install on the folder, as the game does, and makes the change; the watcher sees each step of
// the record's writes.
void MakeChange(const std::filesystem::path& folder, const Change& change)
{
    DataWorld world;
    Install& install = world.AddInstall(folder, std::nullopt);
    install.manager->SetLevelNeeds(Needs());
    if (!world.Start(install))
        ::_exit(3);
    change.make(*install.manager);
}

PlayerRecord OnDisk(const std::filesystem::path& path)
{
    const PlayerRecord::ReadResult read = PlayerRecord::Read(ReadText(path), Levels10);
    EXPECT_TRUE(read.Sound()) << read.Describe();
    return read.record;
}
}

// A process killed at every step of the write of a change leaves the record exactly as it was before
// the change or exactly as it is after it, every field together, and a good previous record beside it.
TEST(RecordFileTest, AKillAtEveryStepOfAChangeLeavesTheOldRecordOrTheNew)
{
    for (const Change& change : Changes) {
        SCOPED_TRACE(change.name);
        // What the change makes, unbroken.
        TempFolder whole("change-whole");
        WriteText(whole / DataManager::SavedGameFilename, Before().ToBytes());
        {
            LogLines quiet;
            MakeChange(whole.Path(), change);
        }
        const PlayerRecord after = OnDisk(whole / DataManager::SavedGameFilename);
        ASSERT_NE(after, Before());

        int steps = 0;
        RecordFile::SetStepWatcher([&steps](const char*) { ++steps; });
        {
            TempFolder count("change-count");
            WriteText(count / DataManager::SavedGameFilename, Before().ToBytes());
            LogLines quiet;
            MakeChange(count.Path(), change);
        }
        RecordFile::SetStepWatcher({});
        ASSERT_EQ(steps, 3) << "one write of the backup and one of the record";

        for (int killAt = 0; killAt < steps; ++killAt) {
            SCOPED_TRACE("killed at step " + std::to_string(killAt));
            TempFolder folder("change-killed");
            WriteText(folder / DataManager::SavedGameFilename, Before().ToBytes());
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Log::SetQuiet(true);
                Log::SetSink([](Log::Level, std::string_view) {});
                RecordFile::SetStepWatcher([killAt, seen = 0](const char*) mutable {
                    if (seen++ == killAt)
                        ::raise(SIGKILL);
                });
                MakeChange(folder.Path(), change);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            const PlayerRecord found = OnDisk(folder / DataManager::SavedGameFilename);
            EXPECT_TRUE(found == Before() || found == after) << found.ToBytes();
            // Killed before the record's replace: the old one; at the end: the new one.
            EXPECT_EQ(found, killAt < 2 ? Before() : after);
            if (std::filesystem::exists(folder / "quarrion_saved_game.json.bak")) {
                EXPECT_EQ(OnDisk(folder / "quarrion_saved_game.json.bak"), Before());
            }
        }
    }
}

// The record file deleted, or replaced by something else, while the game runs: the next change writes
// the whole record back from memory, never a part of one.
TEST(RecordFileTest, ARecordDeletedOrReplacedWhileRunningIsWrittenBackWhole)
{
    const std::function<void(const std::filesystem::path&)> mishaps[] = {
        [](const std::filesystem::path& path) { std::filesystem::remove(path); },
        [](const std::filesystem::path& path) { WriteText(path, R"({"totalscore": 3})"); },
        [](const std::filesystem::path& path) { WriteText(path, "garbage"); },
    };
    for (const auto& mishap : mishaps) {
        TempFolder folder("record-mishap");
        WriteText(folder / DataManager::SavedGameFilename, Before().ToBytes());
        LogLines log;
        DataWorld world;
        Install& install = world.AddInstall(folder.Path(), std::nullopt);
        ASSERT_TRUE(world.Start(install));
        mishap(install.RecordPath());
        install.manager->SelectSkin("ice");
        PlayerRecord expected = Before();
        expected.selectedSkin = "ice";
        expected.notUploaded = true;  // signed out
        EXPECT_EQ(OnDisk(install.RecordPath()), expected);
        EXPECT_EQ(OnDisk(folder / "quarrion_saved_game.json.bak"), Before()) << "the backup comes from memory too";
    }
}

// One bad byte, a cut-short file or a lost file costs at most the last change: the previous record
// beside it stands in, and damaged fields take its values.
TEST(RecordFileTest, AnUnreadableRecordFallsBackToThePreviousOne)
{
    PlayerRecord previous = Before();
    PlayerRecord last = Before();
    last.totalScore = 90;
    struct Case {
        const char* name;
        std::optional<std::string> record;  // none: the file is missing
        PlayerRecord expected;
        bool keptAside;
    };
    std::string flipped = last.ToBytes();
    flipped[flipped.find("\"totalscore\"")] = '\x01';
    std::string twice = last.ToJson().dump();
    twice.insert(1, R"("totalscore": 5000,)");
    const Case cases[] = {
        {"cut short", last.ToBytes().substr(0, 50), previous, true},
        {"one invalid byte", flipped, previous, true},
        {"missing", std::nullopt, previous, false},
        {"a key twice: that field from the previous record", twice,
         [&] {
             PlayerRecord r = last;
             r.totalScore = previous.totalScore;
             return r;
         }(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("record-fallback");
        WriteText(folder / "quarrion_saved_game.json.bak", previous.ToBytes());
        if (c.record)
            WriteText(folder / DataManager::SavedGameFilename, *c.record);
        LogLines log;
        DataWorld world;
        Install& install = world.AddInstall(folder.Path(), std::nullopt);
        ASSERT_TRUE(world.Start(install));
        EXPECT_FALSE(install.manager->IsFirstRun());
        EXPECT_EQ(install.manager->Record(), c.expected);
        EXPECT_EQ(OnDisk(install.RecordPath()), c.expected) << "written again whole";
        EXPECT_EQ(std::filesystem::exists(folder / "quarrion_saved_game.json.bad-1"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(ReadText(folder / "quarrion_saved_game.json.bad-1"), *c.record);
        }
    }
}
