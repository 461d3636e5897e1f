/*
 * Exercises the command-line parser from three sides: argument lists handed straight to Parse, the
 * built game run as a process, and page queries turned into arguments first. A good line is judged
 * by the fields of its options, a bad one by the exact text of its error, so rewording a message
 * means changing the table here too. The usage text is also held against the manual page, which
 * ties Parse's documentation to dist/quarrion.6. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/RunCommand.h"

TEST(CommandLine, ReadsOptions)
{
    const auto result = CommandLine::Parse(
        {"--size", "1080x1920", "--seed", "42", "--frames", "10", "--screenshot", "out.png", "--after", "2.5"});
    // Stops here on a failed parse, with the parser's own message, since the fields below mean
    // nothing without a good result.
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.options.size, glm::ivec2(1080, 1920));
    EXPECT_EQ(result.options.seed, 42u);
    EXPECT_EQ(result.options.frames, 10);
    EXPECT_EQ(result.options.screenshotPath, "out.png");
    // The delay is optional: value() throws when it was not set, which fails the test as well.
    EXPECT_FLOAT_EQ(result.options.screenshotAfter.value(), 2.5f);
    EXPECT_TRUE(CommandLine::Parse({"--headless"}).options.headless);
    EXPECT_TRUE(CommandLine::Parse({"-h"}).options.help);

    // The lone dash after --report must be taken as its value, not as the start of another option.
    const auto play =
        CommandLine::Parse({"--headless", "--autoplay", "--games", "200", "--check-invariants", "--report", "-",
                            "--language", "Russian", "--data-dir", "/tmp/q", "--skin", "dice"});
    ASSERT_TRUE(play.Ok()) << play.error;
    EXPECT_TRUE(play.options.autoplay);
    EXPECT_EQ(play.options.games, 200);
    EXPECT_TRUE(play.options.checkInvariants);
    EXPECT_EQ(play.options.reportPath, "-");
    EXPECT_EQ(play.options.language, "Russian");
    // Multisampling has three states: not given, on and off. An empty optional does not equal
    // false, so the next check passes only if "off" was really read.
    EXPECT_FALSE(play.options.multisampling.has_value());
    EXPECT_EQ(CommandLine::Parse({"--multisampling", "off"}).options.multisampling, false);
    EXPECT_EQ(play.options.dataDir, "/tmp/q");
    EXPECT_EQ(play.options.skin, "dice");
    EXPECT_EQ(CommandLine::Parse({"--headless", "--scenario", "s.json"}).options.scenarioPath, "s.json");
    EXPECT_EQ(CommandLine::Parse({"--services-url", "https://scores.example:8470"}).options.servicesUrl,
              "https://scores.example:8470");
    // This option takes two values, a size and a file. The --seed behind them shows that parsing
    // goes on after both; with only one consumed, icon.png would be left over as an argument of
    // its own.
    const auto icon = CommandLine::Parse({"--icon", "48", "icon.png", "--seed", "1"});
    ASSERT_TRUE(icon.Ok()) << icon.error;
    EXPECT_EQ(icon.options.iconSize, 48);
    EXPECT_EQ(icon.options.iconPath, "icon.png");
}

// The manual page lists every option the game takes, with the values it asks for.
TEST(CommandLine, TheManualPageNamesEveryOption)
{
    std::ifstream file(std::string(QUARRION_SOURCE_DIR) + "/dist/quarrion.6");
    ASSERT_TRUE(file) << "dist/quarrion.6";
    std::string page((std::istreambuf_iterator<char>(file)), {});
    // roff writes a hyphen of an option as \-.
    for (std::size_t at = 0; (at = page.find("\\-", at)) != std::string::npos;)
        page.replace(at, 2, "-");
    // The options the page names: the first word of each bold line (.B, .BI, .BR).
    std::set<std::string> named;
    // Only the first word after the macro is kept. A line ".BI --size WIDTH" gives the macro ".BI"
    // and the name "--size"; a second option on the same line would not be noted, so each needs a
    // bold line of its own.
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string macro;
        std::string word;
        if (words >> macro >> word && (macro == ".B" || macro == ".BI" || macro == ".BR"))
            named.insert(word);
    }
    std::istringstream usage(CommandLine::Usage());
    std::string line;
    std::getline(usage, line);  // "Usage: ..."
    // Counted so that a usage text with nothing below its heading fails, instead of passing
    // because the loop never ran.
    int options = 0;
    while (std::getline(usage, line)) {
        std::istringstream words(line);
        std::string option;
        words >> option;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the word begins with "--". Each usage line must therefore hold an option: a blank line
        // or a description wrapped onto a second line stops the test.
        ASSERT_EQ(option.rfind("--", 0), 0u) << line;
        ++options;
        EXPECT_TRUE(named.count(option)) << option << " is missing from the manual page";
    }
    EXPECT_GT(options, 0);
}

TEST(CommandLine, RejectsBadCommandLines)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Each case must get past the other checks to reach its own message. "--games 0" comes with
    // --autoplay, or the complaint about the missing --autoplay could answer first. In "--after
    // -1" and "--seed -3" the word with a dash is still taken as the value, so the message can
    // quote it. The icon sizes 0 and 2048 lie on either side of the range 1 to 1024.
    const Case cases[] = {
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a window and a GPU picture; it can not be used with --headless"},
        {{"--after", "2"}, "--after only goes with --screenshot FILE"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after needs a number of seconds, 0 or more, not -1"},
        {{"--screenshot", "a.png", "--after", "soon"}, "--after needs a number of seconds, 0 or more, not soon"},
        {{"--screenshot"}, "--screenshot needs FILE"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT in pixels, such as 540x960, not 540"},
        {{"--size", "0x960"}, "--size needs WIDTHxHEIGHT in pixels, such as 540x960, not 0x960"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not ten"},
        {{"--seed", "-3"}, "--seed needs a whole number, not -3"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--scenario", "s.json"}, "--scenario runs headless: add --headless"},
        {{"--headless", "--scenario", "s.json", "--autoplay"}, "--scenario and --autoplay can not be used together"},
        {{"--games", "1"}, "--games, --report and --check-invariants only go with --autoplay"},
        {{"--check-invariants"}, "--games, --report and --check-invariants only go with --autoplay"},
        {{"--autoplay", "--games", "0"}, "--games needs a whole number above 0, not 0"},
        {{"--multisampling", "4"}, "--multisampling needs on or off, not 4"},
        {{"--skin", "dice"}, "--skin only goes with --autoplay"},
        {{"--autoplay", "--skin"}, "--skin needs NAME"},
        {{"--services-url", "scores.example:8470"}, "--services-url must begin with http:// or https://"},
        {{"--icon", "64"}, "--icon needs SIZE FILE"},
        {{"--icon", "0", "icon.png"}, "--icon needs a size in pixels from 1 to 1024, not 0"},
        {{"--icon", "2048", "icon.png"}, "--icon needs a size in pixels from 1 to 1024, not 2048"},
        {{"--headless", "--icon", "64", "icon.png"}, "--icon renders with the GPU; it can not be used with --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Compares the whole message, not a part of it.
        EXPECT_EQ(CommandLine::Parse(c.arguments).error, c.error);
    }
}

TEST(CommandLine, HeadlessScreenshotExitsWithCodeTwo)
{
    // The redirection joins the error stream to the output, so the message is found whichever of
    // the two the game writes it to.
    const std::string command = std::string(QUARRION_BINARY) + " --headless --screenshot /tmp/never.png --after 1 2>&1";
    const CommandResult run = RunCommand(command);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("can not be used with --headless"), std::string::npos) << run.output;
}

TEST(CommandLine, ReadsAPageQuery)
{
    using Arguments = std::vector<std::string>;
    struct Case {
        const char* query;
        Arguments arguments;
    };
    // A name gains "--" and its value follows as a separate argument; "check-invariants=" has an
    // empty value and gives the name alone. "%2Fplayer%20one" becomes "/player one", and a plus
    // becomes a space. Broken escapes such as "%zz%4" stay as written. Empty pieces between
    // ampersands are skipped, and "=1", having no name, is dropped with its value.
    const Case cases[] = {
        {"", {}},
        {"seed=1&language=Russian", {"--seed", "1", "--language", "Russian"}},
        {"autoplay&games=1&seed=1&report=-", {"--autoplay", "--games", "1", "--seed", "1", "--report", "-"}},
        {"check-invariants=&autoplay", {"--check-invariants", "--autoplay"}},
        {"data-dir=%2Fplayer%20one&language=Ru+ssian", {"--data-dir", "/player one", "--language", "Ru ssian"}},
        {"&&seed=2&", {"--seed", "2"}},
        {"skin=%zz%4", {"--skin", "%zz%4"}},
        {"=1&frames=3", {"--frames", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(CommandLine::ArgumentsFromQuery(c.query), c.arguments);
    }
    // Runs the two steps together, to show that the arguments made from a query are ones Parse
    // accepts.
    const auto parsed = CommandLine::Parse(CommandLine::ArgumentsFromQuery("autoplay&games=1&seed=1&report=-"));
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.autoplay);
    EXPECT_EQ(parsed.options.games, 1);
    EXPECT_EQ(parsed.options.reportPath, "-");
}
