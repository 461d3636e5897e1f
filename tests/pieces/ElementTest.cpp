/*
 * Tests what blocks and the voxel share: a clamped alpha and the pop animation. A pop announces
 * itself at once through Popping, fades and lifts the piece over the following frames, and raises
 * Popped by the time its handle settles. The flag given to Pop decides whether the object goes
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "tests/board/TestBoard.h"

namespace {
constexpr TestBoard::Rows OneBlock{".....", ".....", "..Vb.", ".....", "....."};
}

TEST(Element, AlphaIsClamped)
{
    TestBoard board(OneBlock);
    Block& block = *board.BlockAt(1, 0);
    const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}};
    for (const auto& [given, stored] : cases) {
        block.SetAlpha(given);
        EXPECT_FLOAT_EQ(block.Alpha(), stored);
    }
}

TEST(Element, PopFadesFromOpaqueWhateverTheAlpha)
{
    TestBoard board(OneBlock);
    Block& block = *board.BlockAt(1, 0);
    block.SetAlpha(0.3f);
    int popping = 0;
    int popped = 0;
    block.Popping.Add([&](Element&) { ++popping; });
    block.Popped.Add([&](Element&) { ++popped; });
    const WaitHandle pop = block.Pop(true);
    EXPECT_EQ(popping, 1);
    board.GetEngine().Frame();
    // One frame into a fade from 1 alpha is still above 0.8; a fade from the stored 0.3 could not
    // be.
    EXPECT_GT(block.Alpha(), 0.8f);
    EXPECT_GT(block.transform().Position().y, 0.0f);
    board.Settle(pop);
    EXPECT_EQ(popped, 1);
    // The cell is read one frame after the pop has settled, not straight away.
    board.GetEngine().Frame();
    EXPECT_TRUE(board.Board().GetCellByPosition(1, 0)->IsEmpty());
}

TEST(Element, PopWithoutDestroyKeepsTheObject)
{
    TestBoard board(OneBlock);
    Voxel& voxel = board.GetVoxel();
    int popped = 0;
    voxel.Popped.Add([&](Element&) { ++popped; });
    // The voxel's own animations take 0.2 s.
    const float took = board.Settle(voxel.Pop(false));
    // Two frames at 60 per second are allowed, so about 0.167 to 0.233 s passes.
    EXPECT_NEAR(took, 0.2f, 2.0f / 60.0f);
    board.Advance(0.1f);
    EXPECT_EQ(popped, 1);
    EXPECT_FALSE(voxel.gameObject().IsDestroying());
    EXPECT_FLOAT_EQ(voxel.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(voxel.transform().Position().y, 5.0f);
}
