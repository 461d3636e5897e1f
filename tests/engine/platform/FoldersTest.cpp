/*
 * Checks where the game looks for its assets and where it keeps the player's data. For assets a
 * folder set by hand comes before the one in the environment variable, and the folder next to the
 * executable is the last choice. The settings are shared by the whole process, so the fixture
 * names a test application at the start and puts the real game's identity back at the end.
 */
#include "engine/platform/Folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/support/RunCommand.h"

namespace {
struct FoldersTest : ::testing::Test {
    FoldersTest()
    {
        Folders::Reset();
        Folders::SetApplication("TestGame", "TEST_GAME_ASSETS_DIR");
        std::filesystem::create_directories(temp);
    }
    ~FoldersTest() override
    {
        Folders::Reset();
        GameIdentity::Apply();
        std::filesystem::remove_all(temp);
    }
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path temp = std::filesystem::temp_directory_path() /
                                       ("quarrion-folders-" + std::to_string(::getpid()));
};
}

TEST_F(FoldersTest, AssetsFolderSitsNextToTheExecutable)
{
    ScopedEnv env;
    // An empty variable counts as one that is not set.
    env.Set("TEST_GAME_ASSETS_DIR", "");
    // The comparison asks whether both paths lead to the same folder, so a different spelling does
    // not matter. Both have to exist.
    EXPECT_TRUE(std::filesystem::equivalent(Folders::AssetsFolder(), QUARRION_TEST_ASSETS_DIR));
    EXPECT_TRUE(Folders::ReadAssetFile("fonts/DejaVuSans.ttf").has_value());
}

TEST_F(FoldersTest, AssetsFolderFromTheEnvironmentOrASetter)
{
    std::ofstream(temp / "localization.json") << R"({"supports": ["English"]})";
    ScopedEnv env;
    env.Set("TEST_GAME_ASSETS_DIR", temp.string());
    EXPECT_EQ(Folders::AssetsFolder(), temp);
    EXPECT_EQ(Folders::ReadAssetFile("localization.json"), R"({"supports": ["English"]})");
    EXPECT_EQ(Folders::ReadAssetFile("missing.json"), std::nullopt);

    Folders::SetAssetsFolder(temp / "other");
    EXPECT_EQ(Folders::AssetsFolder(), temp / "other");
    // The file still lies in the folder the variable names, so this shows that a folder set by
    // hand replaces that one and does not fall back to it.
    EXPECT_EQ(Folders::ReadAssetFile("localization.json"), std::nullopt);
}

TEST_F(FoldersTest, PersistentFolderIsTheUsersAndIsMade)
{
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (temp / "home").string());
    const std::filesystem::path folder = Folders::PersistentFolder();
    // The application's name appears twice in the path. Nothing below temp was made beforehand, so
    // the call itself has to create every level.
    EXPECT_TRUE(std::filesystem::equivalent(folder, temp / "home" / "TestGame" / "TestGame"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(FoldersTest, TheGameNamesItsFolders)
{
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (temp / "home").string());
    env.Set("TEST_GAME_ASSETS_DIR", temp.string());
    env.Set("OTHER_ASSETS_DIR", (temp / "other").string());
    Folders::SetApplication("OtherGame", "OTHER_ASSETS_DIR");
    EXPECT_EQ(Folders::AssetsFolder(), temp / "other");
    EXPECT_TRUE(std::filesystem::equivalent(Folders::PersistentFolder(), temp / "home" / "OtherGame" / "OtherGame"));

    // Without a variable the environment is not read; without a name there is no player's folder.
    Folders::Reset();
    // Both variables are still set in the environment, which shows that neither is read.
    Folders::SetApplication("", "");
    EXPECT_TRUE(std::filesystem::equivalent(Folders::AssetsFolder(), QUARRION_TEST_ASSETS_DIR));
    EXPECT_THROW(Folders::PersistentFolder(), std::logic_error);
}

TEST_F(FoldersTest, DataDirOptionReplacesThePersistentFolder)
{
    const std::filesystem::path chosen = temp / "saves" / "player";
    Folders::SetPersistentFolder(chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(Folders::PersistentFolder(), chosen);

    std::filesystem::remove_all(chosen);
    // The call has to come before the next check, because asking for the folder is what makes it
    // again.
    EXPECT_EQ(Folders::PersistentFolder(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen)) << "made again when it went missing";
}

// A content file that is not a file (a link to /dev/zero, a FIFO) falls back as a damaged one does: the
// game neither waits for a writer nor reads without end.
TEST_F(FoldersTest, TheGameStartsWhenItsContentFilesAreNotFiles)
{
    const std::filesystem::path assets = temp / "assets";
    std::filesystem::copy(QUARRION_TEST_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    Folders::SetAssetsFolder(assets);
    // The names have to be free first: neither a link nor a pipe can be made over an existing
    // file.
    for (const char* name : {"levels.json", "skins.json", "localization.json"})
        std::filesystem::remove(assets / name);
    std::filesystem::create_symlink("/dev/zero", assets / "levels.json");
    ASSERT_EQ(::mkfifo((assets / "skins.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((assets / "localization.json").c_str(), 0600), 0);
    std::string problem;
    EXPECT_EQ(Folders::ReadAssetFile("skins.json", &problem), std::nullopt);
    EXPECT_EQ(problem, (assets / "skins.json").string() + " is a pipe (FIFO), not a file that can be read");

    // The game runs as a process of its own with its own identity, hence a variable other than the
    // fixture's. Should it hang on a pipe, timeout ends it with a nonzero exit code, and the test
    // fails instead of waiting.
    const CommandResult run = RunCommand("env QUARRION_ASSETS_DIR=" + assets.string() + " timeout 60 " +
                                         QUARRION_BINARY + " --headless --frames 30 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& line : {"Can not read the level table: " + (assets / "levels.json").string() + " is a character device",
                                   "Can not read the skins file: " + (assets / "skins.json").string() + " is a pipe (FIFO)",
                                   "Can not read the localisation file " + (assets / "localization.json").string() + " is a pipe"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}
