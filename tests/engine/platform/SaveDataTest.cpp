/*
 * Checks that saves survive rewrites, damaged files and failed writes without losing older
 * content. Raw bytes and typed JSON values go through the same folder, and after many steps the
 * tests read the directory directly to see what is really there. A write uses a hidden temporary
 * file that is renamed into place, so much of the checking is about the old file staying whole and
 * no temporary one remaining.
 */
#include "engine/platform/SaveData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {
// Reads the file without SaveData, so a check doesn't rely on the code it is checking. A file that
// can't be opened gives an empty string.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Hidden files are listed too, which is how a forgotten temporary file would be noticed. Sorted
// because directory iteration has no fixed order.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Collects log lines while it lives, and puts the former sink back before its own lines are
// destroyed.
class QuietLog {
public:
    QuietLog() : _previous(Log::SetSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); })) {}
    ~QuietLog() { Log::SetSink(std::move(_previous)); }
    std::vector<std::string> lines;

private:
    Log::Sink _previous;
};
}

TEST(SaveDataTest, BytesRoundTripAndLeaveNoTemporaryFiles)
{
    TempFolder folder("save-bytes");
    const SaveData save(folder.Path());
    EXPECT_FALSE(save.Exists("a.bin"));
    EXPECT_EQ(save.ReadBytes("a.bin"), std::nullopt);
    // The length is given because the text contains a zero byte: 3 + 1 + 3 = 7. Without it the
    // string would end after "one" and the test would miss truncation.
    const std::string bytes("one\0two", 7);
    ASSERT_TRUE(save.StoreBytes("a.bin", bytes));
    // A second store replaces the whole content; it doesn't append.
    ASSERT_TRUE(save.StoreBytes("a.bin", bytes + "three"));
    EXPECT_TRUE(save.Exists("a.bin"));
    EXPECT_EQ(save.ReadBytes("a.bin"), bytes + "three");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"a.bin"});
    EXPECT_TRUE(save.Delete("a.bin"));
    EXPECT_TRUE(save.Delete("a.bin"));  // already gone is fine
    EXPECT_FALSE(save.Exists("a.bin"));
}

TEST(SaveDataTest, TypedValuesByKey)
{
    TempFolder folder("save-keys");
    const SaveData save(folder.Path());
    ASSERT_TRUE(save.SaveInt("r.json", "n", -7));
    ASSERT_TRUE(save.SaveString("r.json", "s", "ice"));
    ASSERT_TRUE(save.SaveStrings("r.json", "l", {"voxel", "ice"}));
    ASSERT_TRUE(save.SaveInt("r.json", "n", 12));  // replaces, keeps the other keys
    EXPECT_EQ(save.LoadInt("r.json", "n"), 12);
    EXPECT_EQ(save.LoadString("r.json", "s"), "ice");
    EXPECT_EQ(save.LoadStrings("r.json", "l"), (std::vector<std::string>{"voxel", "ice"}));

    // Missing keys, other types and numbers outside 32 bits read as nothing.
    std::ofstream(folder / "w.json") << R"({"big": 4294967296, "neg": -2147483649, "f": 1.5, "s": 3, "l": ["a", 1]})";
    // 4294967296 is 2^32, and -2147483649 is one below the smallest 32-bit integer. Neither is
    // wrapped or clamped, and 1.5 isn't cut to 1.
    for (const char* key : {"missing", "big", "neg", "f", "l"})
        EXPECT_EQ(save.LoadInt("w.json", key), std::nullopt) << key;
    EXPECT_EQ(save.LoadString("w.json", "s"), std::nullopt);
    // One number among the strings rejects the whole list instead of being skipped.
    EXPECT_EQ(save.LoadStrings("w.json", "l"), std::nullopt);
    EXPECT_EQ(save.LoadInt("none.json", "n"), std::nullopt);
}

TEST(SaveDataTest, AFileThatIsNotKeyedValuesIsNeverWrittenOver)
{
    TempFolder folder("save-damaged");
    QuietLog log;
    const SaveData save(folder.Path());
    // JSON cut off in the middle of a key, as after an interrupted write. Saving a key has to
    // parse the file first, so it must give up instead of starting afresh and losing the rest.
    std::ofstream(folder / "r.json") << R"({"bestscore": 1, "tot)";
    EXPECT_FALSE(save.SaveInt("r.json", "level", 2));
    EXPECT_EQ(Read(folder / "r.json"), R"({"bestscore": 1, "tot)");
    // The copy takes the first free number: bad-1 exists by the second call, so that one gets
    // bad-2.
    EXPECT_EQ(save.KeepAside("r.json"), "r.json.bad-1");
    EXPECT_EQ(save.KeepAside("r.json"), "r.json.bad-2");  // an older copy is never replaced
    EXPECT_EQ(Read(folder / "r.json.bad-1"), R"({"bestscore": 1, "tot)");
}

TEST(SaveDataTest, WritesThatCanNotHappenFailAndKeepTheOldFile)
{
    TempFolder folder("save-fail");
    QuietLog log;
    const SaveData save(folder.Path());
    ASSERT_TRUE(save.StoreBytes("a.bin", "old"));
    // A folder in the way of the rename: the old content stays and no temporary file is left.
    std::filesystem::create_directory(folder / "b.bin");
    std::ofstream(folder / "b.bin" / "inside") << "x";
    EXPECT_FALSE(save.StoreBytes("b.bin", "new"));
    // Names would also list a hidden temporary file, so this covers the cleanup after the failed
    // rename.
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a.bin", "b.bin"}));
    // The folder itself gone.
    const SaveData gone(folder / "gone");
    EXPECT_FALSE(gone.StoreBytes("a.bin", "new"));
    EXPECT_FALSE(gone.SaveInt("r.json", "n", 1));
    EXPECT_EQ(save.ReadBytes("a.bin"), "old");
    EXPECT_FALSE(log.lines.empty());
}

TEST(SaveDataTest, LeftoversOfAKilledWriteAreSweptAway)
{
    TempFolder folder("save-leftovers");
    const SaveData save(folder.Path());
    ASSERT_TRUE(save.StoreBytes("r.json", "kept"));
    // A leftover is a dot, the file's name, another dot and exactly six characters. The first two
    // names fit; "long-name" has nine characters, and the last one belongs to another file, so
    // both of those stay.
    for (const char* name : {".r.json.aB3xYz", ".r.json.000000", ".r.json.long-name", ".other.json.aB3xYz"})
        std::ofstream(folder / name) << "half";
    EXPECT_EQ(save.RemoveLeftovers("r.json"), 2);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{".other.json.aB3xYz", ".r.json.long-name", "r.json"}));
}
