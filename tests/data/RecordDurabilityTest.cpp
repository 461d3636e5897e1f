#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "data/PlayerRecord.h"
#include "tests/data/DataWorld.h"

namespace {
constexpr int ScoreStep = 3;
constexpr int BlocksCycle = 50;

// The child: the game's record written as fast as it goes, one note on the pipe after each settled game.
[[noreturn]] void WriteRecordsUntilKilled(const std::filesystem::path& folder, int notes)
{
    Log::SetQuiet(true);
    Log::SetSink([](Log::Level, std::string_view) {});
    {
        DataWorld world;
        Install& install = world.AddInstall(folder, std::nullopt);
        if (!world.Start(install))
            ::_exit(3);
        for (int game = 0; game < 100000; ++game) {
            install.manager->SaveScore(ScoreStep, true);
            install.manager->WriteCollectedBlocks((install.manager->TotalScore() / ScoreStep) % BlocksCycle);
            if (game % 7 == 0)
                install.manager->WriteLevel(game % 10);
            const char note = 'g';
            if (::write(notes, &note, 1) != 1)
                ::_exit(4);
        }
    }
    ::_exit(0);
}
}

// A run killed at any instant leaves a complete record holding values that were written, and the bank
// never goes backwards from one run to the next.
TEST(RecordDurabilityTest, KilledAtRandomMomentsTheRecordStaysWhole)
{
    constexpr int Kills = 200;
    TempFolder folder("durability");
    std::mt19937 random(20261225);
    long long lastBank = 0;
    int killedMidRun = 0;
    for (int run = 0; run < Kills; ++run) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            WriteRecordsUntilKilled(folder.Path(), pipe[1]);
        }
        ::close(pipe[1]);
        // Let the child settle a random number of games (none: killed while starting or creating the
        // file), then spin a random while so the kill falls anywhere inside the next write.
        const int games = std::uniform_int_distribution<int>(0, 6)(random);
        char note;
        for (int i = 0; i < games && ::read(pipe[0], &note, 1) == 1; ++i) {
        }
        volatile unsigned spin = 0;
        const unsigned spins = std::uniform_int_distribution<unsigned>(0, 400000)(random);
        for (unsigned i = 0; i < spins; ++i)
            spin = spin + 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipe[0]);
        killedMidRun += WIFSIGNALED(status) ? 1 : 0;

        const std::filesystem::path record = folder / DataManager::SavedGameFilename;
        if (!std::filesystem::exists(record)) {
            ASSERT_EQ(lastBank, 0) << "the record vanished after run " << run;
            continue;
        }
        const PlayerRecord::ReadResult read = PlayerRecord::Read(ReadText(record), 10);
        ASSERT_TRUE(read.Sound()) << "run " << run << ": " << read.Describe();
        const PlayerRecord& r = read.record;
        ASSERT_GE(r.totalScore, lastBank) << "run " << run;
        ASSERT_EQ(r.totalScore % ScoreStep, 0) << "run " << run;
        ASSERT_LE(r.bestScore, ScoreStep) << "run " << run;
        ASSERT_LT(r.collectedBlocks, BlocksCycle) << "run " << run;
        ASSERT_LT(r.level, 10) << "run " << run;
        lastBank = r.totalScore;
    }
    EXPECT_EQ(killedMidRun, Kills);
    EXPECT_GT(lastBank, 0);
    // Nothing was ever damaged, so nothing was kept aside; each start swept the last run's half-written
    // temporary file away, so at most the last one is left.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
        leftovers += entry.path().filename().string().front() == '.' ? 1 : 0;
    }
    EXPECT_LE(leftovers, 1);
}
