/*
 * Follows a stone through its two hits and keeps its health apart from its look. Real damage moves
 * the health from Whole to Damaged to Broken, while saturation and the alpha of the counter
 * material show the crack. DestructImmediate and Mend can change that look with the health left as
 * it was, which the next hit then reveals.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "pieces/StoneBlock.h"
#include "tests/board/TestBoard.h"

namespace {
constexpr TestBoard::Rows OneStone{".....", ".....", "..VS.", ".....", "....."};

// The cast is unchecked, so the board must be drawn with a stone at (1, 0), as OneStone is.
StoneBlock& Stone(TestBoard& board) { return static_cast<StoneBlock&>(*board.BlockAt(1, 0)); }
}

TEST(StoneBlock, FirstHitCracksForOneSecondSecondBreaks)
{
    TestBoard board(OneStone);
    StoneBlock& stone = Stone(board);
    const float took = board.Settle(stone.TakeDamage());
    EXPECT_EQ(stone.Health(), StoneBlock::State::Damaged);
    EXPECT_NEAR(took, 1.0f, 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(stone.Saturation(), 1.0f);
    EXPECT_NEAR(stone.CounterMaterial()->Color().w, 0.125f, 1e-4f);
    EXPECT_FALSE(board.Board().GetCellByPosition(1, 0)->IsEmpty());

    int popping = 0;
    stone.Popping.Add([&](Element&) { ++popping; });
    // The handle is not settled here: health and Popping must both have changed by the time the
    // call returns.
    stone.TakeDamage();
    EXPECT_EQ(stone.Health(), StoneBlock::State::Broken);
    EXPECT_EQ(popping, 1);
}

TEST(StoneBlock, MendChangesOnlyTheLook)
{
    struct MendCase {
        const char* name;
        bool takeDamage;
        StoneBlock::State afterNextHit;
    };
    const MendCase cases[] = {
        {"looks damaged, then mended: the next hit only cracks it", false, StoneBlock::State::Damaged},
        {"damaged for real: the next hit breaks it", true, StoneBlock::State::Broken},
    };
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(OneStone);
        StoneBlock& stone = Stone(board);
        // With false the stone looks cracked but stays Whole; with true the health drops as well.
        stone.DestructImmediate(c.takeDamage);
        EXPECT_FLOAT_EQ(stone.Saturation(), 1.0f);
        if (!c.takeDamage) {
            EXPECT_EQ(stone.Health(), StoneBlock::State::Whole);
            board.Settle(stone.Mend(1.0f));
            EXPECT_FLOAT_EQ(stone.Saturation(), 0.0f);
            EXPECT_NEAR(stone.CounterMaterial()->Color().w, 1.0f, 1e-4f);
            EXPECT_EQ(stone.Health(), StoneBlock::State::Whole);
        }
        // The hit tells the cases apart: Whole goes to Damaged, Damaged goes to Broken.
        stone.TakeDamage();
        EXPECT_EQ(stone.Health(), c.afterNextHit);
    }
}

TEST(StoneBlock, AlphaFadesTheBodyAndTheDimmedMark)
{
    TestBoard board(OneStone);
    StoneBlock& stone = Stone(board);
    stone.DestructImmediate(false);
    stone.SetAlpha(0.5f);
    // The mark of a cracked stone has alpha 0.125, and the body's 0.5 multiplies it: 0.125 * 0.5 =
    // 0.0625.
    EXPECT_NEAR(stone.CounterMaterial()->Color().w, 0.0625f, 1e-4f);
}
