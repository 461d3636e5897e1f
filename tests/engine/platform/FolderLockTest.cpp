#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

TEST(FolderLockTest, OneHolderAtATime)
{
    TempFolder folder("lock");
    std::string error;
    std::optional<FolderLock> first = FolderLock::Acquire(folder.Path(), "game.lock", &error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(FolderLock::Acquire(folder.Path(), "game.lock", &error));
    EXPECT_EQ(error, "another process holds " + (folder / "game.lock").string());
    // Another folder is another lock; and once let go, the folder can be taken again.
    TempFolder other("lock-other");
    EXPECT_TRUE(FolderLock::Acquire(other.Path(), "game.lock"));
    first.reset();
    EXPECT_TRUE(FolderLock::Acquire(folder.Path(), "game.lock"));
}

// A second game on the same player's folder is refused at start, with a message saying why.
TEST(FolderLockTest, ASecondGameOnThePlayersFolderIsRefused)
{
    TempFolder folder("lock-game");
    const std::optional<FolderLock> running = FolderLock::Acquire(folder.Path(), "quarrion.lock");
    ASSERT_TRUE(running);
    const CommandResult run = RunCommand(std::string(QUARRION_BINARY) + " --headless --autoplay --games 1 --data-dir " +
                                         folder.Path().string() + " 2>&1");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("is in use by another Quarrion"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "quarrion_saved_game.json")) << "nothing was written";
}
