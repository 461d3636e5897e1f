/*
 * Tests the lookup of texts by code and language, first on small files written to a temporary
 * folder, then on the text file the game ships. For the shipped file it scans the program's own
 * C++ sources with regular expressions, collects the codes they ask for, expands those built from
 * parts, and expects a text for each in every supported language. The scan reads plain text, so it
 * depends on how lookups and constants are named. A part found in a lookup or a named constant
 * that it can't expand fails the test, and the scan then has to be taught its values.
 */
#include "localisation/LocalizationManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"

namespace {
// Each entry serves a rule: "locked" and "Locked" differ only in case, "Locked" has no Russian
// text, and "twice" has two English ones.
const char* const smallFile = R"({
  "supports": ["English", "Russian"],
  "ids": [
    {"id": "locked", "languages": [{"language": "English", "text": "Locked in!"}, {"language": "Russian", "text": "Взаперти!"}]},
    {"id": "Locked", "languages": [{"language": "English", "text": "Capital"}]},
    {"id": "twice", "languages": [{"language": "English", "text": "first"}, {"language": "English", "text": "second"}]}
  ]
})";

class LocalizationManagerTest : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test processes that run at the same time out of
    // each other's files.
    LocalizationManagerTest()
        : folder(std::filesystem::temp_directory_path() / ("quarrion-texts-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
    }
    ~LocalizationManagerTest() override
    {
        std::filesystem::remove_all(folder);
        // Both are set through static calls and would carry over into the next test of this
        // process.
        Folders::Reset();
        Device::Reset();
    }

    std::string Write(const std::string& name, const std::string& contents)
    {
        const std::filesystem::path path = folder / name;
        // Binary mode writes the bytes as given. The unnamed stream closes at the end of the
        // statement, so the file is complete when its path is returned; a file of the same name is
        // replaced.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }
    LocalizationManager& Manager(const std::string& language)
    {
        // Each call makes a new object and leaves earlier ones alone, so a test that loops over
        // languages destroys its manager itself.
        auto& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        manager.Load(Write("texts.json", smallFile), language);
        return manager;
    }

    Engine engine;
    std::filesystem::path folder;
};

TEST_F(LocalizationManagerTest, DeviceLanguageOrTheFirstSupported)
{
    struct Case {
        const char* device;
        const char* used;
        const char* text;
    };
    const Case cases[] = {
        {"Russian", "Russian", "Взаперти!"},
        {"English", "English", "Locked in!"},
        {"German", "English", "Locked in!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        LocalizationManager& manager = Manager(c.device);
        // SystemLanguage gives the language in use, not the one asked for: "German" is not
        // supported, so it becomes "English", the first in "supports".
        EXPECT_EQ(manager.SystemLanguage(), c.used);
        EXPECT_EQ(manager.GetText("locked"), c.text);
        GameObject::DestroyImmediate(&manager.gameObject());
    }
}

TEST_F(LocalizationManagerTest, CodesAreExactAndTheFirstTextWins)
{
    LocalizationManager& manager = Manager("English");
    EXPECT_EQ(manager.GetText("Locked"), "Capital");
    EXPECT_EQ(manager.GetText("twice"), "first");
    EXPECT_EQ(*manager.CodeOfText("Capital"), "Locked");
}

TEST_F(LocalizationManagerTest, MissingTextShowsTheCodeAndLogsItOnce)
{
    std::vector<std::string> errors;
    // The sink writes into a local vector by reference, so it has to be taken out again before
    // that vector goes away.
    const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error)
            errors.emplace_back(line);
    });
    LocalizationManager& manager = Manager("Russian");
    EXPECT_EQ(manager.GetText("no such code"), "no such code");
    EXPECT_EQ(manager.GetText("no such code"), "no such code");
    // "Locked" has no Russian text: a fault of the data, not a crash.
    EXPECT_EQ(manager.GetText("Locked"), "Locked");
    EXPECT_EQ(manager.GetText("locked"), "Взаперти!");
    // Restored before the ASSERT below, which returns from the test when it fails and would leave
    // the sink pointing at a dead vector.
    Log::SetSink(previous);
    // Three lookups failed, but two of them were for the same code, so two lines are expected. The
    // ASSERT also guards the indexing that follows.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"no such code\""), std::string::npos);
    EXPECT_NE(errors[1].find("\"Locked\""), std::string::npos);
}

TEST_F(LocalizationManagerTest, MalformedFilesNameTheProblem)
{
    struct Case {
        const char* contents;
        const char* problem;
    };
    // 1e309 is well-formed as a number but too large for a double. The JSON library reports that
    // with another exception type than a syntax error, and Load has to turn both into a
    // runtime_error that names the file. The deeply nested case is well-formed too and is refused
    // for its depth alone.
    const Case cases[] = {
        {"{\"supports\": [\"English\"]", "parse"},
        {"{\"ids\": []}", "\"supports\" is missing"},
        {"{\"supports\": [], \"ids\": []}", "at least one language"},
        {"{\"supports\": [\"English\"], \"ids\": [{\"languages\": []}]}", "ids[0]: \"id\" is missing"},
        {"{\"supports\": [\"English\"], \"ids\": [{\"id\": \"a\", \"languages\": [{\"language\": \"English\"}]}]}",
         "\"text\" is missing"},
        {"{\"supports\": [\"English\"], \"ids\": [], \"size\": 1e309}", "bad.json: not valid JSON"},
        {"{\"supports\": [\"English\"], \"ids\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         "bad.json: nested deeper than"},
        {"{\"supports\": [\"English\"], \"ids\": [{\"id\": 7, \"languages\": []}]}", "ids[0]: \"id\" is not a string"},
        {"{\"supports\": [\"English\"], \"ids\": {}}", "\"ids\" is not an array"},
    };
    // One manager takes all the bad files in turn, so a failed Load must leave it able to try
    // again.
    auto& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        try {
            manager.Load(Write("bad.json", c.contents), "English");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "a malformed file must be refused";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(manager.Load((folder / "missing.json").string(), "English"), std::runtime_error);
}

// The codes the game's sources ask for, found the way a reader would: literals handed to a lookup
// (GetText, a Localizator's SetCode, a hint, a board banner), constants named as codes or as their parts
// (NotEnoughCode, PowerMessageSuffix), the "word ..." codes kept in tables, and codes built from a literal
// part and a value, expanded over every value they can take.
struct AskedCodes {
    // A set, because the same code is often found in several places and by more than one pass.
    std::set<std::string> codes;
    std::vector<std::string> unknownParts;  // built codes whose values the test does not know
};

// Only these folders are scanned, with everything below them. A new source folder has to be added
// here, or its codes go unchecked; one that doesn't exist is skipped without a word.
const char* const sourceFolders[] = {"app",   "board",        "content", "data",     "feedback", "game",
                                     "input", "localisation", "options", "pieces",   "powers",   "progression",
                                     "scene", "screens",      "store",   "tutorial", "util"};

// The catalogue's names; the skins data file, once shipped, adds its own.
std::vector<std::string> SkinNames()
{
    std::vector<std::string> names = {"voxel",   "battery",    "rubick",  "dice",  "chess", "hypnosis",
                                      "cactus",  "rainbow",    "ice",     "wheel", "clock", "surprise",
                                      "yinyang", "jewelrybox", "checker", "ligo",  "burger"};
    const std::filesystem::path skins = std::filesystem::path(QUARRION_TEST_ASSETS_DIR) / "skins.json";
    // Without the data file the built-in names stand alone. A name that is in both places appears
    // twice in the list, which does no harm, as the codes made from it end up in a set.
    if (std::ifstream file(skins); file) {
        const nlohmann::json root = nlohmann::json::parse(file);
        for (const nlohmann::json& skin : root.at("skins"))
            names.push_back(skin.at("name").get<std::string>());
    }
    return names;
}

// The source with its comments blanked out, literals kept (a comment may quote a format such as "{0} {1}").
std::string WithoutComments(const std::string& source)
{
    // Works on a copy of the same length: comment characters become spaces and line breaks stay.
    std::string out = source;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Quoted text is stepped over whole, so a "//" inside a literal doesn't start a comment. A
        // backslash skips the character after it, so an escaped quote doesn't end the literal.
        if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote; ++i)
                if (out[i] == '\\')
                    ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
            for (; i < end; ++i)
                out[i] = out[i] == '\n' ? '\n' : ' ';
        }
    }
    return out;
}

// What stands between the parentheses of the call whose "(" is at `open`.
std::string Arguments(const std::string& source, std::size_t open)
{
    // Counts the nesting of parentheses and stops when it falls back to 0. For GetText("a" + F(1))
    // the depth goes 1, 2, 1, 0 and the result is "a" + F(1). Parentheses inside string literals
    // aren't counted, and a call that never closes gives an empty string.
    int depth = 0;
    for (std::size_t i = open; i < source.size(); ++i) {
        if (source[i] == '"') {
            for (++i; i < source.size() && source[i] != '"'; ++i)
                if (source[i] == '\\')
                    ++i;
        } else if (source[i] == '(') {
            ++depth;
        } else if (source[i] == ')' && --depth == 0) {
            return source.substr(open + 1, i - open - 1);
        }
    }
    return {};
}

// Whether the literal at [start, end) of the text is joined to something before or after it by a "+".
struct Joined {
    bool before = false;
    bool after = false;
};
Joined JoinedAt(const std::string& text, std::size_t start, std::size_t end)
{
    const std::size_t next = text.find_first_not_of(" \t\r\n", end);
    // At the very start there is nothing before the literal, and start - 1 would wrap round to
    // npos and search the whole text.
    const std::size_t previous = start == 0 ? std::string::npos : text.find_last_not_of(" \t\r\n", start - 1);
    return {previous != std::string::npos && text[previous] == '+', next != std::string::npos && text[next] == '+'};
}

AskedCodes CodesAskedBySources()
{
    // The match ends on the opening parenthesis, which is how the position handed to Arguments is
    // found.
    const std::regex lookup(R"(\b(?:GetText|SetCode|ShowHint|ShowBanner|Localize)\s*\()");
    // Group 1 is the text between the quotes, with escapes left as they are spelled in the source.
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    // Matches a name ending in Code, Suffix or Prefix with its literal straight after the "=", "{"
    // or "(". Group 1, the ending, tells whether the literal is a whole code or a part; group 2 is
    // its text.
    const std::regex namedConstant(R"re(\b\w*(Code|Suffix|Prefix)\s*[={(]\s*"((?:[^"\\]|\\.)*)")re");
    const std::regex tableWord(R"(^word [a-z ]+$)");
    // These start with a space because the skin's name goes in front: "chess" gives "chess skin
    // name".
    const std::string suffixes[] = {" skin name", " skin description", " skin power", " skin power short"};
    const std::vector<std::string> skins = SkinNames();
    AskedCodes asked;

    // Adds every code a known part can make and returns true; for an unknown part it adds nothing
    // and returns false, and the caller decides whether that matters. As a prefix, "difficult up "
    // gives "difficult up 0" to "difficult up 12".
    auto built = [&](const std::string& part, bool isPrefix) {
        if (isPrefix && part == "difficult up ") {
            for (int variant = 0; variant < 13; ++variant)
                asked.codes.insert(part + std::to_string(variant));
            return true;
        }
        if (!isPrefix && std::find(std::begin(suffixes), std::end(suffixes), part) != std::end(suffixes)) {
            // Taken by value because the name is lowered in place. Both spellings are asked for,
            // so a skin called "Ice" would need "Ice skin name" and "ice skin name"; for a
            // lower-case name the set drops the repeat.
            for (std::string name : skins) {
                asked.codes.insert(name + part);
                // The parameter is an unsigned char because tolower is undefined for negative
                // values, which a plain char may hold.
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                asked.codes.insert(name + part);
            }
            return true;
        }
        return false;
    };

    for (const char* folder : sourceFolders) {
        const std::filesystem::path root = std::filesystem::path(QUARRION_SOURCE_DIR) / folder;
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h")
                continue;
            std::ifstream file(entry.path());
            const std::string source =
                WithoutComments(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
            // Ends with an opening quote; the closing one is added after the part when it is
            // reported.
            const std::string where = entry.path().filename().string() + ": \"";

            // Every literal of the file: a table word, or a known part of a built code.
            for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator();
                 ++it) {
                const std::string text = (*it)[1].str();
                // The position counts from the start of the source, not from the previous match,
                // so it can index the text directly.
                const auto start = static_cast<std::size_t>(it->position());
                const Joined joined = JoinedAt(source, start, start + static_cast<std::size_t>(it->length()));
                // The result of built is ignored here: a literal joined by "+" somewhere in a file
                // may have nothing to do with codes. The two passes below do report unknown parts.
                // A literal joined on both sides is tried as a prefix.
                if (std::regex_match(text, tableWord))
                    asked.codes.insert(text);
                else if (joined.after || joined.before)
                    built(text, joined.after);
            }
            // Constants named after what they hold.
            for (auto it = std::sregex_iterator(source.begin(), source.end(), namedConstant);
                 it != std::sregex_iterator(); ++it) {
                const std::string kind = (*it)[1].str();
                const std::string text = (*it)[2].str();
                // A Code constant holds a whole code and is taken as it is; a Prefix or Suffix has
                // to be a part that built knows.
                if (kind == "Code")
                    asked.codes.insert(text);
                else if (!built(text, kind == "Prefix"))
                    asked.unknownParts.push_back(where + text + "\"");
            }
            // The literals handed to a lookup: whole codes, or parts that must be known.
            for (auto call = std::sregex_iterator(source.begin(), source.end(), lookup); call != std::sregex_iterator();
                 ++call) {
                // The match ends just past the "(", so one less is its index, where Arguments
                // begins to count.
                const std::string arguments =
                    Arguments(source, static_cast<std::size_t>(call->position() + call->length()) - 1);
                for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), literal);
                     it != std::sregex_iterator(); ++it) {
                    const std::string text = (*it)[1].str();
                    const auto start = static_cast<std::size_t>(it->position());
                    const Joined joined = JoinedAt(arguments, start, start + static_cast<std::size_t>(it->length()));
                    // Every literal among the arguments counts, even one inside a nested call.
                    // Standing alone it is a whole code; next to a "+" it is a part.
                    if (!joined.before && !joined.after)
                        asked.codes.insert(text);
                    else if (!built(text, joined.after))
                        asked.unknownParts.push_back(where + text + "\"");
                }
            }
        }
    }
    return asked;
}

// Codes the scene's screens are given (labels, hints, captions): in the file before those screens ask.
const char* const sceneCodes[] = {
    "game title",
    "start game",
    "continue",
    "your score",
    "take bonus",
    "destroyed blocks",
    "stop title",
    "stop yes",
    "stop no",
    "stop score",
    "ad watch",
    "ad no",
    "next block",
    "score",
    "best score",
    "help",
    "help swipe",
    "help hold",
    "help line",
    "help bomb",
    "help tap",
    "perk simple",
    "perk bomb",
    "perk stone",
    "perk perimeter 1",
    "perk perimeter 2",
    "perk perimeter 3",
    "level",
    "store",
    "skin power cost",
    "choose skin",
    "your skin",
    "buy skin",
    "points",
    "total score",
    "back",
    "options",
    "sounds",
    "sounds on off",
    "sounds off on",
    "sounds on on",
    "sounds off off",
    "vibration",
    "watch record",
    "watch record details",
    "no scores",
    "developers",
    "tutorial",
    "tutorial canceled",
    "new record",
    "second chance",
    "locked",
    "word not enough crystals",
};

TEST_F(LocalizationManagerTest, ShippedFileHasEveryCodeTheGameAsksForInEveryLanguage)
{
    const AskedCodes asked = CodesAskedBySources();
    // Not fatal, so the codes that could be expanded are still checked against the file.
    EXPECT_TRUE(asked.unknownParts.empty())
        << "codes built from parts this test can not expand: " << testing::PrintToString(asked.unknownParts);
    // The scan itself must see the lookups it is meant to see.
    for (const char* seen : {"locked", "difficult up 12", "word good", "word labirint"})
        EXPECT_TRUE(asked.codes.contains(seen)) << seen;
    std::set<std::string> codes = asked.codes;
    // Added after the check on the scan, so that "locked", which is in this list too, has to be
    // found in the sources first.
    codes.insert(std::begin(sceneCodes), std::end(sceneCodes));
    // Every catalogue skin has its store name, description and power texts and its power banner.
    for (const std::string& name : SkinNames())
        for (const char* suffix : {" skin name", " skin description", " skin power", " skin power short"})
            codes.insert(name + suffix);

    const std::filesystem::path path =
        std::filesystem::path(QUARRION_TEST_ASSETS_DIR) / LocalizationManager::DefaultFilename;
    std::ifstream file(path);
    const nlohmann::json root = nlohmann::json::parse(file);
    const auto languages = root.at("supports").get<std::vector<std::string>>();
    // The order matters: the first language serves devices whose own isn't supported, and the
    // translation check in the next test compares against it.
    EXPECT_EQ(languages.front(), "English");
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        auto& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        manager.Load(path.string(), language);
        // Asks HasText because GetText answers a missing text with the code itself, which would
        // hide the gap.
        for (const std::string& code : codes)
            EXPECT_TRUE(manager.HasText(code)) << "\"" << code << "\"";
        GameObject::DestroyImmediate(&manager.gameObject());
    }
}

TEST_F(LocalizationManagerTest, ShippedFileHoldsOneTextPerLanguageInEveryEntry)
{
    std::ifstream file(std::filesystem::path(QUARRION_TEST_ASSETS_DIR) / LocalizationManager::DefaultFilename);
    const nlohmann::json root = nlohmann::json::parse(file);
    const auto languages = root.at("supports").get<std::vector<std::string>>();
    std::set<std::string> ids;
    for (const nlohmann::json& entry : root.at("ids")) {
        const std::string id = entry.at("id").get<std::string>();
        SCOPED_TRACE(id);
        // Insert reports false when the code is already there, which catches an entry added twice.
        EXPECT_TRUE(ids.insert(id).second) << "a second entry of the code";
        std::map<std::string, std::string> texts;
        // The manager quietly takes the first of two texts in one language, so a duplicate would
        // not show up in a lookup.
        for (const nlohmann::json& text : entry.at("languages"))
            EXPECT_TRUE(texts.emplace(text.at("language"), text.at("text")).second) << "two texts of one language";
        for (const std::string& language : languages) {
            // Fatal, because operator[] below would insert an empty text for a missing language.
            // Only the languages in "supports" are required; an extra one in an entry passes.
            ASSERT_TRUE(texts.contains(language)) << language;
            EXPECT_FALSE(texts[language].empty()) << language;
        }
        // A text left in English in another language is a forgotten translation (the title is a name).
        for (const std::string& language : languages) {
            // A text that is rightly the same as in English fails here unless its code is
            // excepted, as the title is.
            if (id != "game title" && language != languages.front()) {
                EXPECT_NE(texts[language], texts[languages.front()]) << language;
            }
        }
    }
}
}

namespace {
TEST_F(LocalizationManagerTest, AnUnusableShippedFileShowsTheCodes)
{
    std::vector<std::string> errors;
    const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error)
            errors.emplace_back(line);
    });
    // The folder and the file have to be in place before the manager exists, as the test never
    // calls Load: the manager finds the default file through the assets folder by itself.
    Folders::SetAssetsFolder(folder);
    // 1e400 is too large for a double, so the JSON library refuses the file although its brackets
    // and quotes are in order.
    Write(LocalizationManager::DefaultFilename, "{\"supports\": [\"English\"], \"ids\": 1e400}");
    auto& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    EXPECT_EQ(manager.GetText("word great"), "word great");
    Log::SetSink(previous);
    // Fatal, since front() on an empty vector is undefined. The sink is already restored by then,
    // so an early return leaves nothing behind.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find((folder / LocalizationManager::DefaultFilename).string()), std::string::npos)
        << errors.front();
}
}
