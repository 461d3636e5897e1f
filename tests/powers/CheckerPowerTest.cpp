#include "powers/CheckerPower.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
using Drawing = std::array<std::string, 5>;

// The drawing with the shards left out: which of them a detonation leaves is not the point here.
Drawing Pieces(const TestBoard& board)
{
    Drawing drawn = board.Drawn();
    for (std::string& row : drawn)
        for (char& cell : row)
            if (cell == '*')
                cell = '.';
    return drawn;
}
}

TEST(CheckerPower, JumpsDiagonallyForAsLongAsItCan)
{
    struct Case {
        const char* name;
        TestBoard::Rows rows;
        Drawing expected;
    };
    const Case cases[] = {
        {"every landing cell is taken",
         {"b...b", ".b.b.", "..V..", ".b.b.", "b...b"},
         {"b...b", ".b.b.", "..V..", ".b.b.", "b...b"}},
        // Two jumps in a row; the second one pops the simple block.
        {"a chain of two jumps",
         {".....", "...b.", ".....", ".b...", "V...."},
         {"....V", ".....", ".....", ".....", "....."}},
        // The first jump cracks the whole stone; jumping back over it breaks it.
        {"a stone takes two jumps",
         {".....", ".....", ".....", ".S...", "V...."},
         {".....", ".....", ".....", ".....", "V...."}},
        // The bomb's wave runs up its column and pops the block at (-1, 1) before the next pass looks,
        // so there is nothing left to jump over.
        {"the next pass waits for the detonation",
         {".....", ".b...", ".....", ".B...", "V...."},
         {".....", ".....", "..V..", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(c.rows);
        board.Wear("checker");
        board.Use();
        board.Advance(1.0f);
        EXPECT_EQ(Pieces(board), c.expected);
        EXPECT_EQ(board.Inconsistencies(), "");
        EXPECT_NEAR(board.GetVoxel().transform().Position().y, 0.0f, 1e-3f);
    }
}

TEST(CheckerPower, AJumpPlaysTheFallAndLeavesTheVoxelOnNoCellInTheAir)
{
    SkinnedBoard board({".....", ".....", ".....", ".b...", "V...."});
    board.Wear("checker");
    Voxel& voxel = board.GetVoxel();
    board.SetScore(board.Power().SuperPowerCost());
    const WaitHandle use = board.Power().UseSuperPower();
    board.Advance(0.3f);
    EXPECT_EQ(voxel.GetCell(), nullptr);
    EXPECT_EQ(board.BlockAt(-2, -2), nullptr);
    EXPECT_GT(voxel.transform().Position().y, 0.1f);
    board.Settle(use);
    EXPECT_EQ(board.BlockAt(0, 0), &voxel);
    EXPECT_EQ(board.Sounds("fall"), 1);
}
