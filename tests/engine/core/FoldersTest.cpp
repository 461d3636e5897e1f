/*
 * Checks how Folders finds the assets, the player's files, the screenshots and the pictures folder
 * from setters, the environment, the executable's place and an installation path. Folders keeps
 * its state for the whole process, so the fixture resets it around each test, and tests arrange
 * variables and setters before they ask for a folder. The work happens in a temporary tree. One
 * test also starts the real game binary, and the last ones check that moving older files neither
 * loses nor overwrites a record.
 */
#include "engine/core/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/GameIdentity.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/support/RunCommand.h"

namespace {
struct FoldersTest : ::testing::Test {
    FoldersTest()
    {
        // Reset comes first, so that what an earlier test looked up or set cannot answer for this
        // one.
        Folders::Reset();
        Folders::SetApplication("TestGame", "TEST_GAME_ASSETS_DIR");
        std::filesystem::create_directories(temp);
    }
    ~FoldersTest() override
    {
        Folders::Reset();
        // Reset does not bring back the name given by SetApplication, so the game's own identity
        // is applied again for the tests that follow in this process.
        GameIdentity::Apply();
        std::filesystem::remove_all(temp);
    }
    // A member initialiser, so the path is ready when the constructor's body creates the folder.
    // The process id keeps parallel runs apart.
    const std::filesystem::path temp =
        std::filesystem::temp_directory_path() / ("quarrion-folders-" + std::to_string(::getpid()));
};
}

TEST_F(FoldersTest, AssetsFolderSitsNextToTheExecutable)
{
    ScopedEnv env;
    env.Set("TEST_GAME_ASSETS_DIR", "");
    // equivalent compares the folders on disk, not their spelling, so a path with ".." in it still
    // matches. Both must exist.
    EXPECT_TRUE(std::filesystem::equivalent(Folders::AssetsFolder(), QUARRION_TEST_ASSETS_DIR));
    EXPECT_TRUE(Folders::ReadAssetFile("fonts/DejaVuSans.ttf").has_value());
}

TEST_F(FoldersTest, AssetsFolderFromTheEnvironmentOrASetter)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(temp / "localization.json") << R"({"supports": ["English"]})";
    ScopedEnv env;
    env.Set("TEST_GAME_ASSETS_DIR", temp.string());
    EXPECT_EQ(Folders::AssetsFolder(), temp);
    EXPECT_EQ(Folders::ReadAssetFile("localization.json"), R"({"supports": ["English"]})");
    EXPECT_EQ(Folders::ReadAssetFile("missing.json"), std::nullopt);

    // The setter wins over the variable, which is still set. The folder given need not exist: the
    // path is returned as it is, and reading from it gives nullopt.
    Folders::SetAssetsFolder(temp / "other");
    EXPECT_EQ(Folders::AssetsFolder(), temp / "other");
    EXPECT_EQ(Folders::ReadAssetFile("localization.json"), std::nullopt);
}

TEST_F(FoldersTest, PersistentFolderIsTheUsersAndIsMade)
{
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (temp / "home").string());
    const std::filesystem::path folder = Folders::PersistentFolder();
    // The application's name fills both levels of SDL's preference path, the organisation and the
    // application, hence the name twice.
    EXPECT_TRUE(std::filesystem::equivalent(folder, temp / "home" / "TestGame" / "TestGame"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(FoldersTest, TheGameNamesItsFolders)
{
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (temp / "home").string());
    env.Set("TEST_GAME_ASSETS_DIR", temp.string());
    env.Set("OTHER_ASSETS_DIR", (temp / "other").string());
    // Both variables are set now, so the result shows that only the one named here is read.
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
    // Setting the folder already creates it, including the missing parent "saves".
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(Folders::PersistentFolder(), chosen);

    // Deleted behind the back of Folders, to show that each request makes sure the folder is there
    // and does not rely on the first creation.
    std::filesystem::remove_all(chosen);
    EXPECT_EQ(Folders::PersistentFolder(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen)) << "made again when it went missing";
}

// A content file that is not a file (a link to /dev/zero, a FIFO) falls back as a damaged one does: the
// game neither waits for a writer nor reads without end.
TEST_F(FoldersTest, TheGameStartsWhenItsContentFilesAreNotFiles)
{
    const std::filesystem::path assets = temp / "assets";
    // A copy, because the test goes on to remove and replace files that the other tests need.
    std::filesystem::copy(QUARRION_TEST_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    Folders::SetAssetsFolder(assets);
    for (const char* name : {"levels.json", "skins.json", "localization.json"})
        std::filesystem::remove(assets / name);
    std::filesystem::create_symlink("/dev/zero", assets / "levels.json");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. The kind of file therefore has to be checked without such an open.
    ASSERT_EQ(::mkfifo((assets / "skins.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((assets / "localization.json").c_str(), 0600), 0);
    std::string problem;
    EXPECT_EQ(Folders::ReadAssetFile("skins.json", &problem), std::nullopt);
    EXPECT_EQ(problem, (assets / "skins.json").string() + " is a pipe (FIFO), not a file that can be read");

    // The binary reads its own variable, not the fixture's. If the game hangs on one of the files,
    // timeout ends it after 60 seconds with a non-zero code, so the test fails instead of hanging.
    // Standard error is joined in, as the messages are looked for in the combined output.
    const CommandResult run = RunCommand("env QUARRION_ASSETS_DIR=" + assets.string() + " timeout 60 " +
                                         QUARRION_BINARY + " --headless --frames 30 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& line :
         {"Can not read the level table: " + (assets / "levels.json").string() + " is a character device",
          "Can not read the skins file: " + (assets / "skins.json").string() + " is a pipe (FIFO)",
          "Can not read the localisation file " + (assets / "localization.json").string() + " is a pipe"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

namespace {
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // Parents are made here, so tests can name deep paths without preparing them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // A missing file reads as an empty string, so a comparison with the expected text fails
    // plainly instead of throwing.
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A build folder (assets beside the binary) or an installation (/usr/games and /usr/share/games/NAME).
struct Layout {
    // The first three fields say what is set up on disk and through the setters; the others say
    // what must come out of it.
    bool assetsBesideBinary;
    bool installedAssets;
    bool dataDir;
    bool installed;           // expected
    const char* assets;       // expected, under temp
    const char* persistent;   // expected, under temp
    const char* screenshots;  // expected, under temp
};
}

TEST_F(FoldersTest, TheLayoutDecidesWhereTheFilesGo)
{
    const Layout layouts[] = {
        // As built: assets beside the binary win even with an installation present; SDL's folders.
        {true, false, false, false, "build/assets", "data/TestGame/TestGame", "data/TestGame/TestGame/screenshots"},
        {true, true, false, false, "build/assets", "data/TestGame/TestGame", "data/TestGame/TestGame/screenshots"},
        // Installed: the XDG data home and the pictures folder.
        {false, true, false, true, "usr/share/games/testgame", "data/testgame", "home/Pictures/TestGame"},
        // --data-dir wins for the player's files and the screenshots either way.
        {false, true, true, true, "usr/share/games/testgame", "chosen", "chosen/screenshots"},
        {true, false, true, false, "build/assets", "chosen", "chosen/screenshots"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(std::string(layout.persistent) + (layout.assetsBesideBinary ? " built" : " installed"));
        // Each row starts from an empty tree, since assets left by the row before would change
        // which layout is recognised.
        std::filesystem::remove_all(temp);
        ScopedEnv env;
        env.Set("TEST_GAME_ASSETS_DIR", nullptr);
        env.Set("HOME", (temp / "home").string());
        env.Set("XDG_DATA_HOME", (temp / "data").string());
        env.Set("XDG_CONFIG_HOME", (temp / "config").string());
        // Drops what the previous row chose, and so has to come before the setters. The
        // application's name survives it: the rows go on expecting TestGame without setting it
        // again.
        Folders::Reset();
        Folders::SetInstallation(temp / "usr/share/games/testgame", "testgame", "quarrion_saved_game.json");
        std::filesystem::create_directories(temp / "usr/games");
        // In the second row both places hold assets, and the executable's folder has to win. In
        // the third the executable sits in usr/games with nothing beside it, so the installed
        // assets are used and the player's files go to data/testgame.
        if (layout.assetsBesideBinary) {
            std::filesystem::create_directories(temp / "build/assets");
            Folders::SetExecutableFolder(temp / "build");
        } else {
            Folders::SetExecutableFolder(temp / "usr/games");
        }
        if (layout.installedAssets)
            std::filesystem::create_directories(temp / "usr/share/games/testgame");
        if (layout.dataDir)
            Folders::SetPersistentFolder(temp / "chosen");

        EXPECT_EQ(Folders::Installed(), layout.installed);
        // Compared as normalised text, so the path may be put together with "." or ".." parts and
        // still match.
        EXPECT_EQ(Folders::AssetsFolder().lexically_normal(), (temp / layout.assets).lexically_normal());
        EXPECT_TRUE(std::filesystem::equivalent(Folders::PersistentFolder(), temp / layout.persistent))
            << Folders::PersistentFolder();
        EXPECT_EQ(Folders::ScreenshotsFolder().lexically_normal(), (temp / layout.screenshots).lexically_normal());
        // The folder is expected to exist already, so asking for the screenshots folder must have
        // created it.
        EXPECT_TRUE(std::filesystem::is_directory(temp / layout.screenshots));
        EXPECT_FALSE(std::filesystem::exists(temp / "usr/games/TestGame")) << "nothing is written beside the binary";
        // Counts the entries of the binary's folder. It was created for each row, so the iterator
        // does not throw, and it must still be empty.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "usr/games"), {}), 0);
    }
    // The installation outlives this test unless it is cleared, and would make later tests look
    // installed.
    Folders::SetInstallation("", "", "");
}

TEST_F(FoldersTest, ThePicturesFolderComesFromTheUsersDirectories)
{
    const std::filesystem::path home = "/home/ann";
    struct Case {
        // The text of a user-dirs.dirs file, not a path to one.
        const char* file;
        std::optional<std::filesystem::path> pictures;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Изображения\"\n",
         "/home/ann/Изображения"},
        {"XDG_PICTURES_DIR=\"/srv/pictures/\"\n", "/srv/pictures/"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},  // the home itself: no pictures folder
        {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=relative\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIRX=\"/x\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // PicturesLine works on text alone and touches no disk. It puts the given home in place of
        // $HOME, allows leading blanks, keeps a trailing slash and matches the whole key, so
        // XDG_PICTURES_DIRX does not count. A value that is not absolute, or that is the home
        // itself, gives nullopt.
        EXPECT_EQ(Folders::PicturesLine(c.file, home), c.pictures);
    }

    ScopedEnv env;
    env.Set("HOME", (temp / "home").string());
    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(Folders::PicturesHome(), temp / "home" / "Pictures") << "without user-dirs.dirs";
    // With XDG_CONFIG_HOME out of the way the file is looked for in .config under the home. It is
    // read at each call: the answer changes from Pictures to Bilder without a reset.
    WriteFile(temp / "home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(Folders::PicturesHome(), temp / "home" / "Bilder");
    env.Set("XDG_CONFIG_HOME", "not/absolute");
    EXPECT_EQ(Folders::PicturesHome(), temp / "home" / "Bilder") << "a relative XDG variable is ignored";
}

TEST_F(FoldersTest, AnInstalledGameMovesTheRecordOfAnOlderBuildOnce)
{
    ScopedEnv env;
    env.Set("TEST_GAME_ASSETS_DIR", nullptr);
    env.Set("HOME", (temp / "home").string());
    env.Set("XDG_DATA_HOME", nullptr);
    // The older build used two levels named TestGame; the installed game uses one folder with the
    // lower-case name. Both lie under .local/share, the default when XDG_DATA_HOME gives nothing.
    const std::filesystem::path old = temp / "home/.local/share/TestGame/TestGame";
    const std::filesystem::path now = temp / "home/.local/share/testgame";
    WriteFile(old / "quarrion_saved_game.json", R"({"bestscore": 41})");
    WriteFile(old / "quarrion_game_in_progress.json", "{}");
    WriteFile(old / "settings.json", R"({"sound": 1})");
    WriteFile(old / "screenshots/1.png", "png");
    std::filesystem::create_directories(temp / "usr/games");
    std::filesystem::create_directories(temp / "usr/share/games/testgame");
    // Imitates a new start of the game within one process. The move happens during the call to
    // PersistentFolder, so the installation and the executable's folder must be set before it.
    auto start = [&] {
        Folders::Reset();
        Folders::SetInstallation(temp / "usr/share/games/testgame", "testgame", "quarrion_saved_game.json");
        Folders::SetExecutableFolder(temp / "usr/games");
        return Folders::PersistentFolder();
    };

    EXPECT_EQ(start(), now);
    EXPECT_EQ(ReadFile(now / "quarrion_saved_game.json"), R"({"bestscore": 41})");
    EXPECT_EQ(ReadFile(now / "quarrion_game_in_progress.json"), "{}");
    EXPECT_EQ(ReadFile(now / "settings.json"), R"({"sound": 1})");
    EXPECT_EQ(ReadFile(now / "screenshots/1.png"), "png");
    // Checks the parent, so both TestGame levels must be gone and not just the inner one.
    EXPECT_FALSE(std::filesystem::exists(old.parent_path())) << "the old folders go once empty";

    // A later start finds nothing to move; a record made since in the old place never replaces the new one.
    WriteFile(now / "quarrion_saved_game.json", R"({"bestscore": 99})");
    WriteFile(old / "quarrion_saved_game.json", R"({"bestscore": 1})");
    WriteFile(old / "analytics.jsonl", "{}\n");
    EXPECT_EQ(start(), now);
    EXPECT_EQ(ReadFile(now / "quarrion_saved_game.json"), R"({"bestscore": 99})");
    EXPECT_EQ(ReadFile(old / "quarrion_saved_game.json"), R"({"bestscore": 1})") << "kept where it was";
    // The new folder had no analytics.jsonl, so that file moved although the record beside it
    // stayed behind: the choice is made file by file.
    EXPECT_EQ(ReadFile(now / "analytics.jsonl"), "{}\n");
    Folders::SetInstallation("", "", "");
}

TEST_F(FoldersTest, MovingLeavesNoHalfFiles)
{
    WriteFile(temp / "from/quarrion_saved_game.json", "record");
    WriteFile(temp / "from/b.txt", "b");
    WriteFile(temp / "to/b.txt", "mine");
    const std::vector<std::string> moved = Folders::MoveMissing(temp / "from", temp / "to", "quarrion_saved_game.json");
    // The result lists only what was moved. b.txt exists on both sides, so it is left out, and the
    // checks below find both copies unchanged.
    EXPECT_EQ(moved, std::vector<std::string>{"quarrion_saved_game.json"});
    EXPECT_EQ(ReadFile(temp / "to/quarrion_saved_game.json"), "record");
    EXPECT_EQ(ReadFile(temp / "to/b.txt"), "mine");
    EXPECT_EQ(ReadFile(temp / "from/b.txt"), "b");
    for (const auto& entry : std::filesystem::directory_iterator(temp / "to"))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no temporary file left: " << entry.path();
    // A source folder that does not exist is no error; there is just nothing to move.
    EXPECT_TRUE(Folders::MoveMissing(temp / "missing", temp / "to", "x").empty());
}
