#include "powers/RainbowPower.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

TEST(RainbowPower, CarriesTheNearestWholeStonesToTheFarthestCellsThatWereEmpty)
{
    struct Case {
        const char* name;
        TestBoard::Rows rows;
        std::array<std::string, 5> expected;
    };
    const Case cases[] = {
        // Two free cells, both on the border: the first two stones of ring 1 go there, and the cells they
        // leave are never targets.
        {"fewer targets than stones",
         {"bbbb.", "bSSSb", "bSVSb", "bSSSb", ".bbbb"},
         {"bbbbS", "bSSSb", "bSVSb", "b..Sb", "Sbbbb"}},
        // Damaged stones stay; with no whole stone within reach nothing happens.
        {"only damaged stones",
         {"s....", ".....", "..V..", ".s...", "....."},
         {"s....", ".....", "..V..", ".s...", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(seed);
            SkinnedBoard board(c.rows, seed);
            board.Wear("rainbow");
            board.Use();
            board.Advance(1.0f);
            EXPECT_EQ(board.Drawn(), c.expected);
            EXPECT_EQ(board.Inconsistencies(), "");
        }
    }
}

TEST(RainbowPower, FarthestRingFirst)
{
    // One stone next to the voxel; free cells on ring 1 and on the border. It goes to the border.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board({"bbbbb", "b...b", "bSV.b", "b...b", "bbbb."}, seed);
        board.Wear("rainbow");
        board.Use();
        board.Advance(1.0f);
        EXPECT_EQ(board.Drawn(), (std::array<std::string, 5>{"bbbbb", "b...b", "b.V.b", "b...b", "bbbbS"}));
    }
}
