#include "engine/platform/Folders.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/platform/ScopedEnv.h"

namespace {
struct FoldersTest : ::testing::Test {
    FoldersTest()
    {
        Folders::Reset();
        std::filesystem::create_directories(temp);
    }
    ~FoldersTest() override
    {
        Folders::Reset();
        std::filesystem::remove_all(temp);
    }
    const std::filesystem::path temp = std::filesystem::temp_directory_path() /
                                       ("quarrion-folders-" + std::to_string(::getpid()));
};
}

TEST_F(FoldersTest, AssetsFolderSitsNextToTheExecutable)
{
    ScopedEnv env;
    env.Set("QUARRION_ASSETS_DIR", "");
    EXPECT_TRUE(std::filesystem::equivalent(Folders::AssetsFolder(), QUARRION_TEST_ASSETS_DIR));
    EXPECT_TRUE(Folders::ReadAssetFile("fonts/DejaVuSans.ttf").has_value());
}

TEST_F(FoldersTest, AssetsFolderFromTheEnvironmentOrASetter)
{
    std::ofstream(temp / "localization.json") << R"({"supports": ["English"]})";
    ScopedEnv env;
    env.Set("QUARRION_ASSETS_DIR", temp.string());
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
    EXPECT_TRUE(std::filesystem::equivalent(folder, temp / "home" / "Quarrion" / "Quarrion"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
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
