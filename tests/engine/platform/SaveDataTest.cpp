/*
 * Checks how SaveData keeps whole files and single JSON values by key in one folder, above all
 * what is on disk after damage or a failed write. Each test works in its own temporary folder, and
 * several look at it directly through Read and Names, so the result does not rest on SaveData
 * reading back its own writes. Saving one key keeps the file's other keys, and a file that can not
 * be read as keyed values is first kept under a numbered name. Tests that provoke trouble also
 * check the log lines.
 */
#include "engine/platform/SaveData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {
// Binary mode so that contents compare byte for byte. A file that can not be opened reads as an
// empty string.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sorted because a directory is listed in no fixed order. Names starting with a dot are included,
// which is how a forgotten temporary file would show up.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Collects lines of every level while it lives and then restores the previous sink. `lines` must
// stay declared before `_previous`, whose initializer installs the sink that writes to it.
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
    // The length is given because the text holds a zero byte: 3 + 1 + 3 = 7. Without it the string
    // would end after "one".
    const std::string bytes("one\0two", 7);
    ASSERT_TRUE(save.StoreBytes("a.bin", bytes));
    // A second store replaces the file; the old bytes are there only because they are part of the
    // new value.
    ASSERT_TRUE(save.StoreBytes("a.bin", bytes + "three"));
    EXPECT_TRUE(save.Exists("a.bin"));
    EXPECT_EQ(save.ReadBytes("a.bin"), bytes + "three");
    // After two writes only the file itself may be left.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"a.bin"});
    EXPECT_TRUE(save.Delete("a.bin"));
    EXPECT_TRUE(save.Delete("a.bin"));  // already gone is fine
    EXPECT_FALSE(save.Exists("a.bin"));
}

TEST(SaveDataTest, TypedValuesByKey)
{
    TempFolder folder("save-keys");
    const SaveData save(folder.Path());
    // The file does not exist yet: the first key saved creates it.
    ASSERT_TRUE(save.SaveInt("r.json", "n", -7));
    ASSERT_TRUE(save.SaveString("r.json", "s", "ice"));
    ASSERT_TRUE(save.SaveStrings("r.json", "l", {"voxel", "ice"}));
    ASSERT_TRUE(save.SaveInt("r.json", "n", 12));  // replaces, keeps the other keys
    EXPECT_EQ(save.LoadInt("r.json", "n"), 12);
    EXPECT_EQ(save.LoadString("r.json", "s"), "ice");
    EXPECT_EQ(save.LoadStrings("r.json", "l"), (std::vector<std::string>{"voxel", "ice"}));

    // Missing keys, other types and numbers outside 32 bits read as nothing.
    std::ofstream(folder / "w.json") << R"({"big": 4294967296, "neg": -2147483649, "f": 1.5, "s": 3, "l": ["a", 1]})";
    // 4294967296 is 2 to the 32nd and -2147483649 is one below the smallest 32-bit integer;
    // neither is wrapped or clamped, and 1.5 is not rounded.
    for (const char* key : {"missing", "big", "neg", "f", "l"})
        EXPECT_EQ(save.LoadInt("w.json", key), std::nullopt) << key;
    EXPECT_EQ(save.LoadString("w.json", "s"), std::nullopt);
    // One element of another type refuses the whole list; it is not cut down to "a".
    EXPECT_EQ(save.LoadStrings("w.json", "l"), std::nullopt);
    EXPECT_EQ(save.LoadInt("none.json", "n"), std::nullopt);
}

TEST(SaveDataTest, AFileThatIsNotKeyedValuesIsKeptAsideBeforeItIsWritten)
{
    TempFolder folder("save-damaged");
    QuietLog log;
    const SaveData save(folder.Path());
    std::ofstream(folder / "r.json") << R"({"bestscore": 1, "tot)";
    // The text breaks off inside a key, so there are no values to keep. The save still succeeds:
    // the old bytes go to the first free name and a new file starts with this key.
    EXPECT_TRUE(save.SaveInt("r.json", "level", 2));
    EXPECT_EQ(Read(folder / "r.json.bad-1"), R"({"bestscore": 1, "tot)");
    EXPECT_EQ(save.LoadInt("r.json", "level"), 2);
    // The number is the next free one: bad-1 is taken by the save above.
    EXPECT_EQ(save.KeepAside("r.json"), "r.json.bad-2");
    EXPECT_EQ(save.KeepAside("r.json"), "r.json.bad-3");  // an older copy is never replaced
    EXPECT_EQ(Read(folder / "r.json.bad-1"), R"({"bestscore": 1, "tot)");
}

// Files a player's folder may hold by accident or by hand: each is refused by the bounded reader, kept
// aside whole, and the file is made again small with the one key written.
TEST(SaveDataTest, HostileKeyedFilesAreKeptAsideAndMadeAgain)
{
    // Builds well-formed JSON, for example [[[]]] under the key for 3 levels, so depth is the only
    // ground for refusing it.
    const auto nested = [](int levels) {
        return "{\"vibration\": " + std::string(static_cast<std::size_t>(levels), '[') +
               std::string(static_cast<std::size_t>(levels), ']') + "}";
    };
    struct Case {
        const char* name;
        std::string contents;
        // Text the log must give as the reason, so that a file refused on other grounds fails the
        // case.
        const char* problem;
    };
    // The last case is correct JSON grammar, but 1e999 is far beyond the largest double, about
    // 1.8e308.
    const Case cases[] = {
        {"nested 10,000 deep", nested(10000), "nested deeper than 32 levels"},
        {"nested 100,000 deep", nested(100000), "nested deeper than 32 levels"},
        {"a list, not keyed values", "[1, 2, 3]", "not an object"},
        {"a number past a double", "{\"a\": 1e999}", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so every damaged file is kept as bad-1.
        TempFolder folder("save-hostile");
        QuietLog log;
        const SaveData save(folder.Path());
        std::ofstream(folder / "settings.json") << c.contents;
        EXPECT_EQ(save.LoadInt("settings.json", "vibration"), std::nullopt);
        ASSERT_TRUE(save.SaveInt("settings.json", "vibration", 1));
        // The exact text fixes the format too: two spaces of indent and a newline at the end.
        EXPECT_EQ(Read(folder / "settings.json"), "{\n  \"vibration\": 1\n}\n");
        EXPECT_EQ(Read(folder / "settings.json.bad-1"), c.contents);
        const std::string path = (folder / "settings.json").string();
        // Path and text must be in the same line, so the reason is tied to this file.
        const auto names = [&](const std::string& text) {
            return std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
                return line.find(path) != std::string::npos && line.find(text) != std::string::npos;
            });
        };
        EXPECT_TRUE(names(c.problem));
        EXPECT_TRUE(names("kept aside as settings.json.bad-1"));
    }
}

TEST(SaveDataTest, OnlyRegularFilesAreRead)
{
    TempFolder folder("save-special");
    QuietLog log;
    const SaveData save(folder.Path());
    // Opening a pipe with no writer for plain reading would block, and /dev/zero never ends, so
    // the kind of file has to be known before its contents are read.
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    // The link is judged by what it points to: the log calls it a character device.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
    std::filesystem::create_directory(folder / "folder.json");
    // None of these blocks or grows: each reads as nothing, with what it is in the log.
    for (const char* name : {"fifo.json", "zero.json", "folder.json"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(save.ReadBytes(name), std::nullopt);
        EXPECT_EQ(save.LoadInt(name, "a"), std::nullopt);
    }
    const auto said = [&](const std::string& text) {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("fifo.json is a pipe (FIFO)"));
    EXPECT_TRUE(said("zero.json is a character device"));
    EXPECT_TRUE(said("folder.json is a folder"));
    // Text that is not UTF-8 is still written, with replacement characters.
    EXPECT_TRUE(save.SaveString("r.json", "name", "bad \xff byte"));
    EXPECT_EQ(save.LoadString("r.json", "name"), "bad \xef\xbf\xbd byte");
}

TEST(SaveDataTest, WritesThatCanNotHappenFailAndKeepTheOldFile)
{
    TempFolder folder("save-fail");
    QuietLog log;
    const SaveData save(folder.Path());
    ASSERT_TRUE(save.StoreBytes("a.bin", "old"));
    // A folder in the way of the rename: the old content stays and no temporary file is left.
    std::filesystem::create_directory(folder / "b.bin");
    // With a file inside, the folder can not be replaced as an empty one might be.
    std::ofstream(folder / "b.bin" / "inside") << "x";
    EXPECT_FALSE(save.StoreBytes("b.bin", "new"));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a.bin", "b.bin"}));
    // The folder itself gone.
    const SaveData gone(folder / "gone");
    EXPECT_FALSE(gone.StoreBytes("a.bin", "new"));
    EXPECT_FALSE(gone.SaveInt("r.json", "n", 1));
    EXPECT_EQ(save.ReadBytes("a.bin"), "old");
    EXPECT_FALSE(log.lines.empty());

    // A file that keeps failing is said once, and again once it is written.
    log.lines.clear();
    EXPECT_FALSE(save.StoreBytes("b.bin", "newer"));
    EXPECT_FALSE(save.StoreBytes("b.bin", "newest"));
    // The failure of b.bin was already logged by the first attempt above, so two more add nothing.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    std::filesystem::remove_all(folder / "b.bin");
    EXPECT_TRUE(save.StoreBytes("b.bin", "new"));
    // The success is logged because it ends a run of failures, and it lets a later failure be
    // logged again.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], (folder / "b.bin").string() + " is written again");
    // Another file failing for the first time gets its own line, the second since the log was
    // cleared.
    EXPECT_FALSE(save.StoreBytes("gone/x.bin", "x"));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(SaveDataTest, LeftoversOfAKilledWriteAreSweptAway)
{
    TempFolder folder("save-leftovers");
    const SaveData save(folder.Path());
    ASSERT_TRUE(save.StoreBytes("r.json", "kept"));
    // A leftover is a dot, the file's name, a dot and six characters. The first two fit;
    // "long-name" is too long, and the last belongs to other.json, whose write may still be going
    // on.
    for (const char* name : {".r.json.aB3xYz", ".r.json.000000", ".r.json.long-name", ".other.json.aB3xYz"})
        std::ofstream(folder / name) << "half";
    EXPECT_EQ(save.RemoveLeftovers("r.json"), 2);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{".other.json.aB3xYz", ".r.json.long-name", "r.json"}));
}
