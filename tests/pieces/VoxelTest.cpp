/*
 * Follows the voxel through holding for a super power, picking a shard and changing skins. A power
 * attempt opens a cancel window: left to finish it counts one use, while a cancel within the
 * window scales the skin back and counts none. A skin change names the new skin at once, then
 * animates the mount and the alpha, so the final look is read after its wait has settled. Cost
 * follows the worn skin's power, and availability compares it with the score.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "powers/SuperPower.h"
#include "tests/board/TestBoard.h"
#include "tests/powers/SkinnedBoard.h"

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
    // With no skin there is nothing to scale, yet the attempt runs for its 0.6 s and counts as a
    // use.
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
    // Half of the 0.6 s window has passed, so the skin is already smaller and the attempt can
    // still be cancelled.
    board.Advance(0.3f);
    EXPECT_LT(skin.transform().LocalScale().x, 1.0f);
    const float took = board.Settle(voxel.CancelSuperPowerUsing());
    EXPECT_NEAR(took, 0.4f, 2.0f / 60.0f);
    EXPECT_TRUE(voxel.SuperPowerCompleted());
    EXPECT_FLOAT_EQ(skin.transform().LocalScale().x, 1.0f);
    EXPECT_TRUE(attempt.IsStopped());
    // Running well past the end of the original window shows that the stopped attempt does not
    // count a use later.
    board.Advance(1.0f);
    EXPECT_EQ(voxel.SuperpowerUsedTimes(), 0);
}

TEST(Voxel, CancelPastTheWindowDoesNothing)
{
    TestBoard board(VoxelAlone);
    Voxel& voxel = board.GetVoxel();
    GameObject& skin = WearSkin(voxel);
    const WaitHandle attempt = voxel.UseSuperPower();
    // 0.65 s is just past the 0.6 s window: a cancel has no effect any more, and the attempt still
    // has to finish by itself.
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
    // The swipe carries the voxel right, across the shard in the next cell; the counter would show
    // a second event for the same shard.
    board.Swipe(Direction::Right);
    board.Advance(1.0f);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(board.Board().Bonuses().empty());
}

namespace {
// One skin change with the time and pop sounds expected of it: a first skin needs one 0.2 s
// animation, a replacement needs two, 0.2 + 0.2 = 0.4 s.
struct SkinChangeCase {
    const char* name;
    const char* oldSkin;  // null: the voxel wears nothing yet
    float duration;
    int pops;
};
}

TEST(Voxel, ChangeSkinTakesOneOrTwoAnimationsAndNamesTheSkinAtOnce)
{
    const SkinChangeCase cases[] = {
        {"first skin", nullptr, 0.2f, 0},
        {"replacing a skin", "ice", 0.4f, 1},
    };
    for (const SkinChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(VoxelAlone);
        Voxel& voxel = board.GetVoxel();
        SuperPower* old = nullptr;
        if (c.oldSkin) {
            board.Wear(c.oldSkin);
            old = voxel.SkinOffset()->GetComponentInChildren<SuperPower>();
            // Whatever the old power's cost had become, the new one starts at its own penalty.
            old->SetSuperPowerCost(99);
        }
        // Sounds are compared with these starting counts, so dressing the voxel in the old skin
        // does not add to the result.
        const int pulls = board.Sounds("pull");
        const int pops = board.Sounds("pop");

        const WaitHandle change = voxel.ChangeSkin(SkinnedBoard::Skin("voxel"));
        EXPECT_EQ(voxel.CurrentSkinName(), "voxel");
        const float took = board.Settle(change);
        EXPECT_NEAR(took, c.duration, 2.0f / 60.0f);
        board.Advance(0.1f);

        EXPECT_EQ(board.Sounds("pull") - pulls, 1);
        EXPECT_EQ(board.Sounds("pop") - pops, c.pops);
        EXPECT_EQ(voxel.SkinOffset()->ChildCount(), 1u);
        EXPECT_EQ(voxel.SuperPowerCurrentCost(), 10);
        EXPECT_NEAR(voxel.SkinOffset()->transform().LocalPosition().y, 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(voxel.Alpha(), 1.0f);
        auto* power = voxel.SkinOffset()->GetComponentInChildren<SuperPower>();
        ASSERT_NE(power, nullptr);
        // The old power may be gone by now: its address is compared but not dereferenced.
        EXPECT_NE(power, old);
        EXPECT_EQ(power->Voxel(), &voxel);
    }
}

TEST(Voxel, ChangeSkinLiftsTheOldSkinAndDropsTheNewOneWhileFading)
{
    SkinnedBoard board(VoxelAlone);
    board.Wear("ice");
    Voxel& voxel = board.GetVoxel();
    const Transform& mount = voxel.SkinOffset()->transform();
    voxel.ChangeSkin(SkinnedBoard::Skin("voxel"));

    // Halfway up the old skin has nearly faded; just past the top the new one is in and fading in.
    board.Advance(0.1f);
    EXPECT_GT(mount.LocalPosition().y, 2.0f);
    EXPECT_GT(voxel.Alpha(), 0.0f);
    EXPECT_LT(voxel.Alpha(), 0.5f);
    // At 0.22 s the first 0.2 s animation is over and the second has begun.
    board.Advance(0.12f);
    EXPECT_EQ(voxel.SkinOffset()->ChildCount(), 1u);
    EXPECT_LT(voxel.Alpha(), 0.9f);
    board.Advance(0.2f);
    EXPECT_NEAR(mount.LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(voxel.Alpha(), 1.0f);
}

TEST(Voxel, AWornSkinIsTheVoxelsWholeLook)
{
    // However the skin moves (the die hops at every move), the voxel's own cube never shows under it.
    for (const char* skin : {"voxel", "dice", "ice", "wheel"}) {
        SCOPED_TRACE(skin);
        SkinnedBoard board(VoxelAlone);
        Voxel& voxel = board.GetVoxel();
        const GameObject* body = voxel.gameObject().Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->ActiveInHierarchy()) << "no skin yet: the cube is the voxel";
        board.Settle(voxel.ChangeSkin(SkinnedBoard::Skin(skin)));
        EXPECT_FALSE(body->ActiveInHierarchy());
    }
}

TEST(Voxel, SecondChangeRightAfterTheFirstWearsOneSkin)
{
    SkinnedBoard board(VoxelAlone);
    Voxel& voxel = board.GetVoxel();
    voxel.ChangeSkin(SkinnedBoard::Skin("ice"));
    // The first change has run no frame when the second starts, yet the second takes the 0.4 s of
    // a replacement and a single skin remains.
    const float took = board.Settle(voxel.ChangeSkin(SkinnedBoard::Skin("voxel")));
    EXPECT_NEAR(took, 0.4f, 2.0f / 60.0f);
    board.Advance(0.1f);
    EXPECT_EQ(voxel.SkinOffset()->ChildCount(), 1u);
    EXPECT_EQ(voxel.CurrentSkinName(), "voxel");
    EXPECT_EQ(voxel.SuperPowerCurrentCost(), 10);
    EXPECT_FLOAT_EQ(voxel.Alpha(), 1.0f);
}

TEST(Voxel, PowerAvailabilityFollowsTheScoreAndABoardClearKeepsThePenalty)
{
    SkinnedBoard board(VoxelAlone);
    Voxel& voxel = board.GetVoxel();
    EXPECT_FALSE(voxel.SuperPowerAvailable());
    board.Wear("ice");
    board.SetScore(11);
    // The ice skin's power costs 12: a score of 11 is one short, and 12 is already enough.
    EXPECT_FALSE(voxel.SuperPowerAvailable());
    board.SetScore(12);
    EXPECT_TRUE(voxel.SuperPowerAvailable());
    board.Settle(board.Board().Clear(true, true));
    EXPECT_EQ(voxel.SuperPowerCurrentCost(), 12);
}
