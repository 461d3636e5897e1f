/*
 * Loads level tables by file, by JSON text and by direct construction, and checks what comes out:
 * entries, error texts, bounded indices and the fallback. A table that fails to parse is expected
 * to throw, while one that fails to load through LoadOrPlain is logged and replaced. The last test
 * swaps the log sink and has to put it back.
 */
#include "progression/Levels.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

TEST(Levels, TheShippedTableCoversTwentyLevelsWithPositiveCounts)
{
    const Levels levels = Levels::Load();
    ASSERT_EQ(levels.Count(), 20);
    for (const LevelData& level : levels.LevelsDatas())
        EXPECT_GT(level.BlocksCount(), 0);
    EXPECT_EQ(levels.LevelsDatas().front(), LevelData(0, 0, 0, 0, 0, 0, 30));
    EXPECT_EQ(levels.LevelsDatas().back(), LevelData(5, 10, -7.5f, -20, 10, 10, 1000));
}

TEST(Levels, MalformedTablesNameTheirProblem)
{
    // One valid entry, placed first in the cases that test a single entry, so the fault sits in
    // the second one. The messages call that one "level 1" because they count from zero.
    const std::string level =
        R"({"simple": 0, "bomb": 0, "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 10})";
    const std::pair<std::string, std::string> cases[] = {
        {"{", "t: not valid JSON"},
        {std::string(40, '[') + std::string(40, ']'), "t: nested deeper than 32 levels"},
        {R"({"levels": [)" + level + R"(, {"simple": 1e999}]})", "t: not valid JSON"},
        {R"({"levels": 3})", "t: \"levels\" must be a list"},
        {R"({"levels": [)" + level + "]}", "t: the table needs at least two levels"},
        {R"({"levels": [)" + level + R"(, {"simple": 0}]})", "t: level 1: has no \"bomb\""},
        {R"({"levels": [)" + level +
             R"(, {"simple": 0, "bomb": "x", "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 1}]})",
         "t: level 1: \"bomb\" must be a number"},
        {R"({"levels": [)" + level +
             R"(, {"simple": 0, "bomb": 0, "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 0}]})",
         "t: level 1: \"blocks\" must be above 0"},
        {R"({"levels": [)" + level +
             R"(, {"simple": 0, "bomb": 0, "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 2.5}]})",
         "t: level 1: \"blocks\" must be a whole number"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        try {
            // The second argument is the name that opens each message, hence the "t: " prefix.
            // Reaching the next line means nothing was thrown.
            Levels::Parse(json, "t");
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& error) {
            // The reader's own words follow the parser's, where it has any.
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message);
        }
    }
}

TEST(Levels, AStoredLevelIsBroughtInsideTheTable)
{
    const Levels levels({{0, 0, 0, 0, 0, 0, 10}, {1, 1, 1, 1, 1, 1, 20}, {2, 2, 2, 2, 2, 2, 30}});
    EXPECT_EQ(levels.Clamp(-1), 0);
    EXPECT_EQ(levels.Clamp(1), 1);
    EXPECT_EQ(levels.Clamp(99), 2);
}

TEST(Levels, ATableThatCanNotBeReadGivesWayToAPlainOneAndSaysWhy)
{
    std::vector<std::string> errors;
    // The sink writes into a local vector by reference, so the previous one is put back before any
    // ASSERT can leave the test and destroy that vector.
    Log::Sink previous = Log::SetSink([&errors](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error)
            errors.emplace_back(line);
    });
    const Levels levels = Levels::LoadOrPlain("no-such-levels.json");
    Log::SetSink(std::move(previous));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no-such-levels.json"), std::string::npos) << errors[0];
    // As many levels as the shipped table, none with a bonus, each with blocks to fill.
    EXPECT_EQ(levels.Count(), Levels::Load().Count());
    for (const LevelData& level : levels.LevelsDatas()) {
        // Comparing with an entry built from the level's own block count leaves that count free
        // and pins the six other values to zero.
        EXPECT_EQ(level, LevelData(0, 0, 0, 0, 0, 0, level.BlocksCount()));
        EXPECT_GT(level.BlocksCount(), 0);
    }
}
