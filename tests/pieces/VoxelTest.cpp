#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/board/TestBoard.h"

namespace {
constexpr TestBoard::Rows VoxelAlone{".....", ".....", "..V..", ".....", "....."};

// A stand-in skin: the attempt only scales it.
GameObject& WearSkin(Voxel& voxel) { return GameObject::Create("Skin", *voxel.SkinOffset()); }
}

TEST(Voxel, HoldWithoutSkinEndsAfterItsWindow)
{
    TestBoard board(VoxelAlone);
    Voxel& voxel = board.GetVoxel();
    const WaitHandle attempt = voxel.UseSuperPower();
    EXPECT_FALSE(voxel.SuperPowerCompleted());
    EXPECT_TRUE(voxel.SuperPowerCanBeCancled());
    const float took = board.Settle(attempt);
    EXPECT_NEAR(took, 0.6f, 2.0f / 60.0f);
    EXPECT_TRUE(voxel.SuperPowerCompleted());
    EXPECT_FALSE(voxel.SuperPowerCanBeCancled());
    EXPECT_EQ(voxel.SuperpowerUsedTimes(), 1);
}

TEST(Voxel, CancelInsideTheWindowGrowsTheSkinBackAndCountsNothing)
{
    TestBoard board(VoxelAlone);
    Voxel& voxel = board.GetVoxel();
    GameObject& skin = WearSkin(voxel);
    const WaitHandle attempt = voxel.UseSuperPower();
    board.Advance(0.3f);
    EXPECT_LT(skin.transform().LocalScale().x, 1.0f);
    const float took = board.Settle(voxel.CancelSuperPowerUsing());
    EXPECT_NEAR(took, 0.4f, 2.0f / 60.0f);
    EXPECT_TRUE(voxel.SuperPowerCompleted());
    EXPECT_FLOAT_EQ(skin.transform().LocalScale().x, 1.0f);
    EXPECT_TRUE(attempt.IsStopped());
    board.Advance(1.0f);
    EXPECT_EQ(voxel.SuperpowerUsedTimes(), 0);
}

TEST(Voxel, CancelPastTheWindowDoesNothing)
{
    TestBoard board(VoxelAlone);
    Voxel& voxel = board.GetVoxel();
    GameObject& skin = WearSkin(voxel);
    const WaitHandle attempt = voxel.UseSuperPower();
    board.Advance(0.65f);
    EXPECT_FALSE(voxel.SuperPowerCanBeCancled());
    voxel.CancelSuperPowerUsing();
    EXPECT_FALSE(voxel.SuperPowerCompleted());
    board.Settle(attempt);
    EXPECT_TRUE(voxel.SuperPowerCompleted());
    EXPECT_EQ(voxel.SuperpowerUsedTimes(), 1);
    EXPECT_NEAR(skin.transform().LocalScale().x, 1.0f, 1e-4f);
}

TEST(Voxel, ShardOnThePathIsPickedOnce)
{
    TestBoard board({".....", ".....", "..V*.", ".....", "....."});
    int picked = 0;
    board.GetVoxel().BonusPicked.Add([&](Bonus&) { ++picked; });
    board.Swipe(Direction::Right);
    board.Advance(1.0f);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(board.Board().Bonuses().empty());
}
