/*
 * Tests the teleporting skin through the voxel itself, from the start of a hold to the landing,
 * along with the idle motion of its arrows. The voxel's UseSuperPower opens a window in which the
 * hold can still be cancelled; payment or refusal comes only after it. The tests therefore either
 * settle the whole use or advance the clock to a moment inside the window. Boards with one free
 * cell, several or none fix where the voxel may land.
 */
#include "powers/VoxelPower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "pieces/Cell.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
// Every cell but two is taken: the voxel's and the one it can teleport to, which holds a shard; a shard
// also lies under the stone at (2, 2).
constexpr TestBoard::Rows OneWayOut{"SSSSS", "SSSSS", "SSVSS", "SSS*S", "SSSSS"};

// The skin must be worn first, since the component found is dereferenced at once.
VoxelPower& Power(Voxel& voxel) { return *voxel.SkinOffset()->GetComponentInChildren<VoxelPower>(true); }

// Drops the height and keeps x and z, with (0, 0) at the centre of the board.
glm::ivec2 VoxelCell(const TestBoard& board)
{
    const glm::ivec3 at = board.GetVoxel().GetCell()->Position();
    return {at.x, at.z};
}
}

TEST(VoxelPower, PaidHoldTeleportsTheVoxelAndSettlesTheShards)
{
    SkinnedBoard board(OneWayOut);
    // Cell (2, 2) is the top right corner of the drawing, which holds a stone.
    board.AddShard(2, 2);
    board.Wear("voxel");
    board.SetScore(12);
    Voxel& voxel = board.GetVoxel();

    board.Settle(voxel.UseSuperPower());
    EXPECT_TRUE(voxel.SuperPowerCompleted());
    EXPECT_EQ(voxel.SuperpowerUsedTimes(), 1);
    board.Advance(1.0f);

    EXPECT_EQ(VoxelCell(board), glm::ivec2(1, -1));
    EXPECT_EQ(board.BlockAt(1, -1), &voxel);
    EXPECT_EQ(board.BlockAt(0, 0), nullptr);
    // The height and the opacity must be back at their resting values, or the voxel would stay
    // lifted or faded after the jump.
    EXPECT_NEAR(voxel.transform().Position().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(voxel.Alpha(), 1.0f);
    EXPECT_EQ(board.Inconsistencies(), "");
    // 12 paid down by 10, then the shard under the landing cell is picked up; the one under the stone is lost.
    EXPECT_EQ(board.Score(), 3);
    EXPECT_EQ(board.Picked(), 1);
    EXPECT_TRUE(board.ShardCells().empty());
    EXPECT_EQ(board.Sounds("move"), 1);
    ASSERT_EQ(board.Banners().size(), 1u);
    EXPECT_EQ(board.Banners()[0].code, "voxel skin power short");
}

TEST(VoxelPower, TeleportLandsOnAnEmptyCellOtherThanItsOwn)
{
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board({"b....", "..S..", "..V..", ".B...", "....s"}, seed);
        board.Wear("voxel");
        board.SetScore(10);
        board.Settle(board.GetVoxel().UseSuperPower());
        board.Advance(1.0f);
        const glm::ivec2 at = VoxelCell(board);
        EXPECT_NE(at, glm::ivec2(0, 0));
        // Rows are drawn from the top while z grows upwards, so the row is 2 - z and the column x
        // + 2: cell (1, -1) is row 3, column 3.
        EXPECT_EQ(board.Drawn()[static_cast<std::size_t>(2 - at.y)][static_cast<std::size_t>(at.x + 2)], 'V');
        EXPECT_EQ(board.Inconsistencies(), "");
        EXPECT_EQ(board.Score(), 0);
    }
}

TEST(VoxelPower, HoldWithTooLittleScoreIsRefusedAfterTheWindow)
{
    SkinnedBoard board(OneWayOut);
    board.Wear("voxel");
    board.SetScore(7);
    Voxel& voxel = board.GetVoxel();
    GameObject& skin = Power(voxel).gameObject();

    // The handle is kept instead of settled, so the test can look at the voxel halfway through the
    // hold.
    const WaitHandle attempt = voxel.UseSuperPower();
    board.Advance(0.5f);
    EXPECT_EQ(board.Sounds("not allowed"), 0);
    EXPECT_LT(skin.transform().LocalScale().x, 0.85f);
    // The refusal ends with the 0.4 s grow that starts at 0.6 s.
    const float took = 0.5f + board.Settle(attempt);
    // Settle counts only the time that was left, which is why the half second already spent was
    // added.
    EXPECT_NEAR(took, Voxel::CancelWindow + Voxel::GrowDuration, 4.0f / 60.0f);
    EXPECT_EQ(board.Sounds("not allowed"), 1);
    // A refused hold still counts as a use, unlike one cancelled inside the window, which leaves
    // the counter at 0.
    EXPECT_EQ(voxel.SuperpowerUsedTimes(), 1);
    EXPECT_NEAR(skin.transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(VoxelCell(board), glm::ivec2(0, 0));
    EXPECT_EQ(board.Score(), 7);
    // The message tells how much is missing: 10 - 7 = 3.
    EXPECT_EQ(board.PowerMessages(), std::vector<int>{3});
    ASSERT_EQ(board.Banners().size(), 1u);
    EXPECT_EQ(board.Banners()[0].code, "word not enough crystals");
    EXPECT_EQ(board.Banners()[0].scheme, MessageCanvas::ColorScheme::Gray128);
}

TEST(VoxelPower, HoldLiftedInsideTheWindowPaysNothing)
{
    SkinnedBoard board(OneWayOut);
    board.Wear("voxel");
    board.SetScore(12);
    Voxel& voxel = board.GetVoxel();
    GameObject& skin = Power(voxel).gameObject();

    voxel.UseSuperPower();
    board.Advance(0.3f);
    ASSERT_TRUE(voxel.SuperPowerCanBeCancled());
    board.Settle(voxel.CancelSuperPowerUsing());
    // Runs well past the end of the window, so a hold that went on in spite of the cancel would be
    // seen paying.
    board.Advance(1.0f);
    EXPECT_EQ(voxel.SuperpowerUsedTimes(), 0);
    EXPECT_NEAR(skin.transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(VoxelCell(board), glm::ivec2(0, 0));
    EXPECT_EQ(board.Score(), 12);
    EXPECT_EQ(board.Sounds("super power"), 0);
    EXPECT_TRUE(board.Banners().empty());
}

TEST(VoxelPower, WithoutAnEmptyCellTheVoxelStays)
{
    SkinnedBoard board({"SSSSS", "SSSSS", "SSVSS", "SSSSS", "SSSSS"});
    board.Wear("voxel");
    board.SetScore(10);
    board.Settle(board.GetVoxel().UseSuperPower());
    board.Advance(1.0f);
    EXPECT_EQ(VoxelCell(board), glm::ivec2(0, 0));
    // The cost is taken even though there is nowhere to go: 10 - 10 = 0.
    EXPECT_EQ(board.Score(), 0);
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(VoxelPower, ArrowsPushOutAndBackNowAndThen)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    board.Wear("voxel");
    const VoxelPower& power = Power(board.GetVoxel());
    const Transform& left = power.ArrowLeft()->transform();
    const Transform& right = power.ArrowRight()->transform();
    EXPECT_FLOAT_EQ(left.LocalPosition().x, -VoxelPower::ArrowRestX);
    EXPECT_FLOAT_EQ(right.LocalPosition().x, VoxelPower::ArrowRestX);

    // The first push starts within 6 s and is over a second later.
    float farthest = 0.0f;
    float firstMove = -1.0f;
    // Steps frame by frame, because the peak of the push and the moment it starts would be missed
    // by one long advance.
    for (float t = 0.0f; t < 7.0f; t += 1.0f / 60.0f) {
        board.GetEngine().Frame();
        const float x = left.LocalPosition().x;
        farthest = std::min(farthest, x);
        // The left arrow rests at -ArrowRestX, so the sum is its distance from rest. A negative
        // firstMove means no motion has been seen yet, and only the first one is recorded.
        if (firstMove < 0.0f && std::abs(x + VoxelPower::ArrowRestX) > 1e-4f)
            firstMove = t;
        EXPECT_NEAR(right.LocalPosition().x, -x, 1e-4f);
    }
    EXPECT_GE(firstMove, VoxelPower::IdleWaitMin - 0.1f);
    EXPECT_LE(firstMove, VoxelPower::IdleWaitMax + 0.1f);
    // The left arrow moves towards negative x, so its farthest point is the minimum.
    EXPECT_NEAR(farthest, -VoxelPower::ArrowPushX, 0.01f);
}
