#include "screens/HelpCanvas.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDriver.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "screens/GameCanvas.h"
#include "tests/screens/HudTestScene.h"

namespace {
class HelpCanvasTest : public ::testing::Test, protected HudTestScene {
protected:
    HelpCanvas& Help() { return *scene.help; }
    // The panel and the help button where the player sees them, in screen pixels.
    RectTransform::Rect Panel() { return ScreenRect("HelpCanvas/Help/Plane"); }
    RectTransform::Rect Button() { return ScreenRect("HelpButton"); }
    RectTransform::Rect Window() { return {glm::vec2(0.0f), engine.Service<UiSystem>().ScreenSize()}; }
    RectTransform::Rect ScreenRect(const char* path)
    {
        GameObject& object = *UiDriver::Find(path);
        engine.Service<UiSystem>().Layout();
        return Canvas::Of(object)->ScreenRect(object.TransformAs<RectTransform>());
    }
    static void ExpectSame(const RectTransform::Rect& a, const RectTransform::Rect& b, float slack)
    {
        EXPECT_NEAR(a.min.x, b.min.x, slack);
        EXPECT_NEAR(a.min.y, b.min.y, slack);
        EXPECT_NEAR(a.size.x, b.size.x, slack);
        EXPECT_NEAR(a.size.y, b.size.y, slack);
    }
    int Playing()
    {
        int playing = 0;
        for (const auto& gif : Help().Gifs())
            playing += gif->IsPlaying() ? 1 : 0;
        return playing;
    }
    void Open()
    {
        ASSERT_EQ(UiDriver::Tap("HelpButton", 5.0f), "");
        engine.Advance(HelpCanvas::Duration + 2.0f * Step());
    }
};

TEST_F(HelpCanvasTest, TheHelpButtonGrowsThePanelOverTheWindowWithItsAnimationsPlaying)
{
    ExpectSame(Panel(), Button(), 0.5f);
    EXPECT_EQ(UiDriver::WhyNotPressable(*UiDriver::Find("HelpCloseButton")), "hidden");
    scene.gestures->SetEnabled(true);

    Open();
    EXPECT_TRUE(Help().IsOpen());
    EXPECT_FALSE(scene.gestures->Enabled());
    ExpectSame(Panel(), Window(), 0.5f);
    EXPECT_EQ(Playing(), 4);
    for (const auto& gif : Help().Gifs())
        EXPECT_EQ(gif->Sprites().size(), 10u);
    // The panel takes every press: the menu under it can not be reached.
    EXPECT_NE(UiDriver::WhyNotPressable(*UiDriver::Find("StartButton")).find("covered"), std::string::npos);

    ASSERT_EQ(UiDriver::Tap("HelpCloseButton", 5.0f), "");
    engine.Advance(HelpCanvas::Duration + 2.0f * Step());
    EXPECT_FALSE(Help().IsOpen());
    ExpectSame(Panel(), Button(), 0.5f);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(UiDriver::Tap("StartButton", 1.0f), "");
}

// Closed halfway through its opening, the panel turns back from where it stands, without a jump. (Each
// step closes in on the target from where the panel is, so it is most of the way there early on.)
TEST_F(HelpCanvasTest, ClosingHalfwayReversesFromWhereThePanelStands)
{
    Help().Open();
    engine.RunFrames(4);
    const RectTransform::Rect halfway = Panel();
    EXPECT_GT(halfway.size.x, Button().size.x * 2.0f);
    EXPECT_LT(halfway.size.x, Window().size.x - 1.0f);
    const float alpha = UiDriver::Find<UiGroup>("HelpCanvas/Help/Plane")->Alpha();

    Help().Close();
    engine.Frame();
    const RectTransform::Rect next = Panel();
    EXPECT_LE(next.size.x, halfway.size.x);
    EXPECT_GT(next.size.x, halfway.size.x * 0.8f);
    EXPECT_LE(UiDriver::Find<UiGroup>("HelpCanvas/Help/Plane")->Alpha(), alpha);
    engine.Advance(HelpCanvas::Duration + Step());
    ExpectSame(Panel(), Button(), 0.5f);
    EXPECT_EQ(Playing(), 0);
    EXPECT_FALSE(Help().IsOpen());
}

// Opened twice, the screen still stops every animation when it closes.
TEST_F(HelpCanvasTest, OpenedTwiceItsAnimationsStillStopOnClosing)
{
    Help().Open();
    engine.Advance(0.2f);
    Help().Open();
    engine.Advance(HelpCanvas::Duration + Step());
    ExpectSame(Panel(), Window(), 0.5f);
    Help().Close();
    engine.Advance(HelpCanvas::Duration + Step());
    EXPECT_EQ(Playing(), 0);
    const Image& picture = *Help().Gifs().front()->GetImage();
    const UiSprite shown = picture.Sprite();
    engine.Advance(3.0f);
    EXPECT_EQ(picture.Sprite(), shown);
}

// The close button gives the gestures back only to a game in progress.
TEST_F(HelpCanvasTest, ClosingGivesGesturesBackOnlyDuringAGame)
{
    Open();
    ASSERT_EQ(UiDriver::Tap("HelpCloseButton", 5.0f), "");
    EXPECT_FALSE(scene.gestures->Enabled());

    ASSERT_EQ(UiDriver::Tap("StartButton", 5.0f), "");
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    Help().Open();
    engine.Advance(HelpCanvas::Duration + Step());
    EXPECT_FALSE(scene.gestures->Enabled());
    ASSERT_EQ(UiDriver::Tap("HelpCloseButton", 5.0f), "");
    engine.Advance(HelpCanvas::Duration + Step());
    EXPECT_TRUE(scene.gestures->Enabled());
}
}
