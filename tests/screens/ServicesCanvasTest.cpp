#include "screens/ServicesCanvas.h"

#include <gtest/gtest.h>

#include "engine/ui/UiDriver.h"
#include "tests/screens/HudTestScene.h"

namespace {
class ServicesCanvasTest : public ::testing::Test, protected HudTestScene {
protected:
    ServicesCanvas& Services() { return ServicesCanvas::Instance(); }
};

TEST_F(ServicesCanvasTest, ShowAndWaitLastsUntilTheSkipButtonAndThenHides)
{
    int otherClicks = 0;
    Services().SkipButton().OnClick().Add([&] { ++otherClicks; });
    const WaitHandle waited = Services().ShowAndWait();
    // Presses are caught at once, but skip answers only once the screen has fully faded in.
    EXPECT_TRUE(Services().Group().BlocksRaycasts());
    engine.Advance(0.5f);
    EXPECT_EQ(UiDriver::WhyNotPressable(Services().SkipButton().gameObject()), "not interactable: it is switched off");
    engine.Advance(0.5f + 2.0f * Step());
    EXPECT_TRUE(Services().SkipButton().IsInteractable());
    engine.Advance(5.0f);
    EXPECT_TRUE(waited.IsRunning());

    ASSERT_EQ(UiDriver::Tap("ServicesSkipButton", 1.0f), "");
    EXPECT_FALSE(Services().SkipButton().IsInteractable());
    EXPECT_TRUE(waited.IsRunning());
    engine.Advance(1.0f + 2.0f * Step());
    EXPECT_TRUE(waited.IsComplete());
    EXPECT_FLOAT_EQ(Services().Group().Alpha(), 0.0f);
    EXPECT_FALSE(Services().Group().BlocksRaycasts());
    // The wait took its own listener away and left the others.
    EXPECT_EQ(otherClicks, 1);
    Services().SkipButton().OnClick().Invoke();
    EXPECT_EQ(otherClicks, 2);
}
}
