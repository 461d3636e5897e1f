#include "engine/core/Folders.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "tests/engine/platform/ScopedEnv.h"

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
    const std::filesystem::path temp = std::filesystem::temp_directory_path() /
                                       ("quarrion-folders-" + std::to_string(::getpid()));
};
}

TEST_F(FoldersTest, AssetsFolderSitsNextToTheExecutable)
{
    ScopedEnv env;
    env.Set("TEST_GAME_ASSETS_DIR", "");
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
    EXPECT_EQ(Folders::ReadAssetFile("localization.json"), std::nullopt);
}

TEST_F(FoldersTest, PersistentFolderIsTheUsersAndIsMade)
{
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (temp / "home").string());
    const std::filesystem::path folder = Folders::PersistentFolder();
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
    EXPECT_EQ(Folders::PersistentFolder(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen)) << "made again when it went missing";
}
