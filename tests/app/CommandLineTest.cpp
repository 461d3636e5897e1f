#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/RunCommand.h"

TEST(CommandLine, ReadsOptions)
{
    const auto result = CommandLine::Parse({"--size", "1080x1920", "--seed", "42", "--frames", "10", "--screenshot",
                                            "out.png", "--after", "2.5"});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.options.size, glm::ivec2(1080, 1920));
    EXPECT_EQ(result.options.seed, 42u);
    EXPECT_EQ(result.options.frames, 10);
    EXPECT_EQ(result.options.screenshotPath, "out.png");
    EXPECT_FLOAT_EQ(result.options.screenshotAfter.value(), 2.5f);
    EXPECT_TRUE(CommandLine::Parse({"--headless"}).options.headless);
    EXPECT_TRUE(CommandLine::Parse({"-h"}).options.help);

    const auto play = CommandLine::Parse({"--headless", "--autoplay", "--games", "200", "--check-invariants", "--report",
                                          "-", "--language", "Russian", "--data-dir", "/tmp/q", "--skin", "dice"});
    ASSERT_TRUE(play.Ok()) << play.error;
    EXPECT_TRUE(play.options.autoplay);
    EXPECT_EQ(play.options.games, 200);
    EXPECT_TRUE(play.options.checkInvariants);
    EXPECT_EQ(play.options.reportPath, "-");
    EXPECT_EQ(play.options.language, "Russian");
    EXPECT_FALSE(play.options.multisampling.has_value());
    EXPECT_EQ(CommandLine::Parse({"--multisampling", "off"}).options.multisampling, false);
    EXPECT_EQ(play.options.dataDir, "/tmp/q");
    EXPECT_EQ(play.options.skin, "dice");
    EXPECT_EQ(CommandLine::Parse({"--headless", "--scenario", "s.json"}).options.scenarioPath, "s.json");
    EXPECT_EQ(CommandLine::Parse({"--services-url", "https://scores.example:8470"}).options.servicesUrl, "https://scores.example:8470");
}

TEST(CommandLine, RejectsBadCommandLines)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window and a GPU picture; it can not be used with --headless"},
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(CommandLine::Parse(c.arguments).error, c.error);
    }
}

TEST(CommandLine, HeadlessScreenshotExitsWithCodeTwo)
{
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
    const auto parsed = CommandLine::Parse(CommandLine::ArgumentsFromQuery("autoplay&games=1&seed=1&report=-"));
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.autoplay);
    EXPECT_EQ(parsed.options.games, 1);
    EXPECT_EQ(parsed.options.reportPath, "-");
}
