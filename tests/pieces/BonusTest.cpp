/*
 * Checks that a shard can be collected only once and that pulling it in ends at its resting
 * height, fully opaque.
 */
#include <gtest/gtest.h>

#include "pieces/Bonus.h"
#include "tests/board/TestBoard.h"

TEST(Bonus, CollectedOnce)
{
    TestBoard board({".....", ".....", "..V..", ".....", "..*.."});
    Bonus& shard = *board.Board().Bonuses().front();
    int popping = 0;
    shard.Popping.Add([&](Element&) { ++popping; });
    const WaitHandle first = shard.Collect();
    EXPECT_TRUE(first.IsRunning());
    // The shard leaves the board's list at once, while its own animation is still running, so a
    // second Collect() gets a finished handle and raises no Popping.
    EXPECT_TRUE(board.Board().Bonuses().empty());
    const WaitHandle second = shard.Collect();
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(popping, 1);
    board.Settle(first);
    board.GetEngine().Frame();
    EXPECT_TRUE(board.ShardCells().empty());
}

TEST(Bonus, PullFadesInToTheFloat)
{
    TestBoard board({".....", ".....", "..V..", ".....", "....."});
    Bonus& shard = board.AddShard(1, 1);
    // Starting three units up makes the final height of 0 proof that Pull() moved it.
    shard.transform().SetLocalPosition(glm::vec3(1.0f, 3.0f, 1.0f));
    board.Settle(shard.Pull());
    EXPECT_FLOAT_EQ(shard.transform().LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(shard.Alpha(), 1.0f);
}
