#include "progression/Levels.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
    const std::string level = R"({"simple": 0, "bomb": 0, "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 10})";
    const std::pair<std::string, std::string> cases[] = {
        {"{", "t: not JSON"},
        {R"({"levels": 3})", "t: \"levels\" must be a list"},
        {R"({"levels": [)" + level + "]}", "t: the table needs at least two levels"},
        {R"({"levels": [)" + level + R"(, {"simple": 0}]})", "t: level 1: has no \"bomb\""},
        {R"({"levels": [)" + level + R"(, {"simple": 0, "bomb": "x", "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 1}]})",
         "t: level 1: \"bomb\" must be a number"},
        {R"({"levels": [)" + level + R"(, {"simple": 0, "bomb": 0, "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 0}]})",
         "t: level 1: \"blocks\" must be above 0"},
        {R"({"levels": [)" + level + R"(, {"simple": 0, "bomb": 0, "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0, "blocks": 2.5}]})",
         "t: level 1: \"blocks\" must be a whole number"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        try {
            Levels::Parse(json, "t");
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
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
