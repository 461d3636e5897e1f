#include <gtest/gtest.h>

#include <cmath>

#include "board/Cell.h"
#include "board/Platform.h"
#include "pieces/Bonus.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "tests/board/TestBoard.h"

TEST(BlockMove, PushedBlocksWaitForTheirGap)
{
    TestBoard board({".....", ".....", "Vb.b.", ".....", "....."});
    Block* near = board.BlockAt(-1, 0);
    Block* far = board.BlockAt(1, 0);
    const Platform::MoveStart move = board.Board().TryMove(Direction::Right, board.GetVoxel(), false, false);
    ASSERT_TRUE(move.allowed);
    while (move.move.IsRunning()) {
        board.GetEngine().Frame();
        const float mover = board.GetVoxel().transform().Position().x;
        if (mover > -2.0f) {
            EXPECT_FLOAT_EQ(near->transform().Position().x, mover + 1.0f);
        }
        if (mover <= -1.0f) {
            EXPECT_FLOAT_EQ(far->transform().Position().x, 1.0f);
        } else if (move.move.IsRunning()) {
            EXPECT_NEAR(far->transform().Position().x, mover + 2.0f, 1e-5f);
        }
    }
    EXPECT_EQ(near->transform().Position(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(far->transform().Position(), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(board.Drawn()[2], "..Vbb");
}

TEST(BlockMove, RaisesMovingAndMoved)
{
    TestBoard board({".....", ".....", "V....", ".....", "....."});
    int moving = 0;
    int moved = 0;
    board.GetVoxel().Moving.Add([&] { ++moving; });
    board.GetVoxel().Moved.Add([&] { ++moved; });
    const Platform::MoveStart move = board.Board().TryMove(Direction::Right, board.GetVoxel(), false, false);
    EXPECT_EQ(moving, 1);
    EXPECT_EQ(moved, 0);
    board.Settle(move.move);
    EXPECT_EQ(moved, 1);
}

TEST(BlockSweep, ClosedIntervalHalfACellBehind)
{
    TestBoard board({".....", ".....", "..b..", ".....", "V...."});
    Block& block = *board.BlockAt(0, 0);
    Bonus& behind = board.AddShard(0, 0);
    behind.transform().SetPosition(glm::vec3(-0.5f, 0.0f, 0.0f));
    Bonus& beyond = board.AddShard(0, 0);
    beyond.transform().SetPosition(glm::vec3(0.51f, 0.0f, 0.0f));
    block.StartCollectingBonuses({&behind, &beyond}, Axis::X, AxisSide::Greater);
    board.GetEngine().Frame();
    EXPECT_TRUE(behind.Collected());
    EXPECT_FALSE(beyond.Collected());
    block.StopCollectingBonuses();
    EXPECT_FALSE(beyond.Collected());
    // Another block loses the shard: nobody is credited.
    EXPECT_EQ(board.Picked(), 0);
}

TEST(BlockSweep, FastSlideStillCollectsWhatItJumpsOver)
{
    // A slide of four cells in 0.1 s covers more than a cell per frame.
    BoardLayout::Settings settings;
    settings.moveDuration = 0.1f;
    TestBoard board({".....", ".....", "V.*.*", ".....", "....."}, 1, settings);
    board.Swipe(Direction::Right);
    board.Advance(0.5f);
    EXPECT_EQ(board.Picked(), 2);
    EXPECT_TRUE(board.Board().Bonuses().empty());
}

TEST(BlockSweep, FreeSweepTakesShardsWithinReach)
{
    TestBoard board({".....", ".....", "V....", ".....", "....."});
    Bonus& near = board.AddShard(-2, 0);
    Bonus& away = board.AddShard(0, 0);
    board.GetVoxel().StartFreeCollectingBonuses();
    board.Advance(0.1f);
    board.GetVoxel().StopFreeCollectingBonuses();
    EXPECT_TRUE(near.Collected());
    EXPECT_FALSE(away.Collected());
    EXPECT_EQ(board.Picked(), 1);
}
