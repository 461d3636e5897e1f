/*
 * Uses the cactus power on small layouts and reads which neighbours were hit. The effect depends
 * on the block: a simple one is destroyed, a stone cracks and a bomb detonates. Seeds vary the
 * number of hits, the bomb test settles the power's own wait, and the last test follows the idle
 * scaling of the skin.
 */
#include "powers/CactusPower.h"

#include <gtest/gtest.h>

#include "pieces/Voxel.h"
#include "tests/powers/GameSkins.h"
#include "tests/powers/SkinnedBoard.h"

TEST(CactusPower, HitsTheFirstNeighboursInFrontBackLeftRightOrder)
{
    // Two to four are hit, never a random pick: the front and back blocks go every time, the left one
    // only when the count reaches three.
    bool leftKept = false;
    bool leftHit = false;
    // One seed gives one outcome for the left block, so it takes several boards to set both flags.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board({".....", "..b..", ".bV..", "..b..", "....."}, seed);
        GameSkins::Wear(board, "cactus");
        GameSkins::Use(board);
        EXPECT_EQ(board.BlockAt(0, 1), nullptr);
        EXPECT_EQ(board.BlockAt(0, -1), nullptr);
        (board.BlockAt(-1, 0) ? leftKept : leftHit) = true;
        EXPECT_EQ(board.Inconsistencies(), "");
    }
    EXPECT_TRUE(leftKept);
    EXPECT_TRUE(leftHit);
}

TEST(CactusPower, FewNeighbours)
{
    struct Case {
        const char* name;
        TestBoard::Rows before;
        TestBoard::Rows after;
    };
    // A destroyed simple block leaves a shard (*), a cracked stone turns from S to s, and blocks
    // away from the voxel stay as they were.
    const Case cases[] = {
        {"one neighbour", {".....", ".....", "..Vb.", ".....", "b...."}, {".....", ".....", "..V*.", ".....", "b...."}},
        {"a stone only cracks",
         {".....", ".....", "..VS.", ".....", "....."},
         {".....", ".....", "..Vs.", ".....", "....."}},
        {"none", {"b....", ".....", "..V..", ".....", "....S"}, {"b....", ".....", "..V..", ".....", "....S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(c.before);
        GameSkins::Wear(board, "cactus");
        GameSkins::Use(board);
        const std::array<std::string, 5> drawn = board.Drawn();
        for (std::size_t row = 0; row < 5; ++row)
            EXPECT_EQ(drawn[row], c.after[row]);
    }
}

TEST(CactusPower, WaitsForTheWholeDetonationOfANeighbouringBomb)
{
    // The blast from the bomb behind the voxel runs up the column and reaches the far stone last.
    SkinnedBoard board({"..S..", ".....", ".....", "..B..", "..V.."});
    GameSkins::Wear(board, "cactus");
    board.SetScore(board.GetVoxel().SuperPowerCurrentCost());
    // The board is read directly after the power's own wait, so a wait ending before the blast
    // reached the far stone would still show S.
    board.Settle(GameSkins::Worn(board).UseSuperPower());
    EXPECT_EQ(board.Drawn()[0][2], 's');
    EXPECT_EQ(board.BlockAt(0, -1), nullptr);
}

TEST(CactusPower, TheCactusBreathes)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    GameSkins::Wear(board, "cactus");
    const auto& power = static_cast<CactusPower&>(GameSkins::Worn(board));
    const Transform& origin = power.Origin()->transform();
    // One duration takes the scale to its stretched end and a second one brings y back to 1.
    board.Advance(power.Duration());
    EXPECT_NEAR(origin.LocalScale().y, CactusPower::BreathScaleY, 0.02f);
    EXPECT_NEAR(origin.LocalScale().x, 1.0f, 0.02f);
    board.Advance(power.Duration());
    EXPECT_NEAR(origin.LocalScale().y, 1.0f, 0.02f);
}
