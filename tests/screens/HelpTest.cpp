/*
 * Checks how the help button swaps its tap and swipe icons and fades out while the voxel moves,
 * using the whole game scene run headless. Tests call the component or click through the UI, step
 * game time, then read the alphas and raycast flags of the UI groups. Order matters: a move hides
 * the button after the switch to the swipe icon, and stops doing so after the switch back to the
 * tap icon.
 */
#include "screens/Help.h"

#include <gtest/gtest.h>

#include "engine/ui/UiDriver.h"
#include "input/GestureRecognizer.h"
#include "pieces/Voxel.h"
#include "screens/GameCanvas.h"
#include "tests/screens/HudTestScene.h"

namespace {
class HelpTest : public ::testing::Test, protected HudTestScene {
protected:
    Help& HelpButton() { return *UiDriver::Find<Help>("HelpButton"); }
    UiGroup& Group(const char* name) { return *UiDriver::Find<UiGroup>(name); }
};

TEST_F(HelpTest, HidesWhileTheVoxelMovesAndReturnsThreeSecondsAfterTheLastMove)
{
    UiGroup& button = Group("HelpButton");
    WaitHandle swiped = HelpButton().ChangeIconToSwipe();
    engine.Advance(0.3f + Step());
    // The icon fade lasts 0.3 s, and one step of margin may not reach the frame that completes the
    // handle. The right-hand side runs one more frame only when the first check fails.
    EXPECT_TRUE(swiped.IsComplete() || (engine.Frame(), swiped.IsComplete()));
    EXPECT_FLOAT_EQ(Group("SwipeIcon").Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Group("TapIcon").Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(button.Alpha(), 1.0f);

    HelpButton().Voxel_Moved();
    engine.Advance(0.3f + 2 * Step());
    EXPECT_FLOAT_EQ(button.Alpha(), 0.0f);
    EXPECT_FALSE(button.BlocksRaycasts());
    // A further move while hidden pushes the return later.
    engine.Advance(2.0f);
    HelpButton().Voxel_Moved();
    // This is 2.9 s after the second move but over 5 s after the first, so a return timed from the
    // first move would already show. The next advance passes 3.3 s: the 3 s wait plus the 0.3 s
    // fade in.
    engine.Advance(2.9f);
    EXPECT_FLOAT_EQ(button.Alpha(), 0.0f);
    engine.Advance(0.1f + 0.3f + 2 * Step());
    EXPECT_FLOAT_EQ(button.Alpha(), 1.0f);
    EXPECT_TRUE(button.BlocksRaycasts());
    int clicked = 0;
    HelpButton().Clicked.Add([&] { ++clicked; });
    ASSERT_TRUE(UiDriver::Click("HelpButton"));
    EXPECT_EQ(clicked, 1);
}

TEST_F(HelpTest, BackInTheMenuTheTapIconShowsAndMovesNoLongerHideIt)
{
    HelpButton().ChangeIconToSwipe();
    HelpButton().Voxel_Moved();
    engine.Advance(0.1f);
    // The switch comes 0.1 s into the hiding fade, so it has to undo a hide in progress as well as
    // swap the icons.
    const WaitHandle tapped = HelpButton().ChangeIconToTap();
    EXPECT_TRUE(tapped.IsRunning());
    engine.Advance(0.3f + 2 * Step());
    EXPECT_TRUE(tapped.IsComplete());
    EXPECT_FLOAT_EQ(Group("HelpButton").Alpha(), 1.0f);
    EXPECT_TRUE(Group("HelpButton").BlocksRaycasts());
    EXPECT_FLOAT_EQ(Group("TapIcon").Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Group("SwipeIcon").Alpha(), 0.0f);
    HelpButton().Voxel_Moved();
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(Group("HelpButton").Alpha(), 1.0f);
}

TEST_F(HelpTest, TapIconBeforeAnyPlayDoesNothing)
{
    // With no swipe icon to switch from, the returned handle is neither running nor stopped.
    const WaitHandle none = HelpButton().ChangeIconToTap();
    EXPECT_FALSE(none.IsRunning());
    EXPECT_FALSE(none.IsStopped());
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(Group("TapIcon").Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Group("SwipeIcon").Alpha(), 0.0f);
    EXPECT_FALSE(HelpButton().IsHidingWhileMoving());
}

TEST_F(HelpTest, DuringAGameTheVoxelsMovesHideTheButton)
{
    ASSERT_TRUE(UiDriver::Click("StartButton"));
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_TRUE(HelpButton().IsHidingWhileMoving());
    EXPECT_FALSE(Group("HelpButton").Interactable());
    // The voxel's own Moved event reaches the button through the scene.
    scene.voxel->Moved.Invoke();
    engine.Advance(0.3f + 2 * Step());
    EXPECT_FLOAT_EQ(Group("HelpButton").Alpha(), 0.0f);
}
}
