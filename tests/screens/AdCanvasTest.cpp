/*
 * Drives the ad dialog by simulated taps and keys, advancing the engine's clock by hand to check
 * when it takes presses and when its waits end. Show and Hide each return a wait that is also kept
 * as the last instruction, and WaitForSelecting closes the dialog itself once a choice is made.
 */
#include "screens/AdCanvas.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"
#include "tests/screens/HudTestScene.h"

namespace {
class AdCanvasTest : public ::testing::Test, protected HudTestScene {
protected:
    AdCanvas& Ad() { return AdCanvas::Instance(); }
};

TEST_F(AdCanvasTest, StartsHiddenAndTakesPressesOnlyOnceShown)
{
    EXPECT_FLOAT_EQ(Ad().Group().Alpha(), 0.0f);
    // Tap returns an empty string on success and otherwise the reason it failed.
    EXPECT_EQ(UiDriver::Tap("AdYesButton", 0.0f), "\"AdYesButton\" is hidden");
    const WaitHandle shown = Ad().Show();
    EXPECT_EQ(Ad().LastInstruction(), shown);
    engine.Advance(0.2f);
    // Halfway through the fade the dialog is visible but still lets presses through.
    EXPECT_FALSE(Ad().Group().BlocksRaycasts());
    engine.Advance(0.2f + 2.0f * Step());
    EXPECT_TRUE(shown.IsComplete());
    EXPECT_TRUE(Ad().Group().BlocksRaycasts());
    const WaitHandle hidden = Ad().Hide();
    EXPECT_EQ(Ad().LastInstruction(), hidden);
    // Presses stop at once on Hide, before the fade has run.
    EXPECT_FALSE(Ad().Group().BlocksRaycasts());
}

// Either button ends the wait in the frame after it was pressed and says which it was; so does Escape, as no.
TEST_F(AdCanvasTest, WaitForSelectingEndsTheFrameAfterAChoice)
{
    struct Case {
        const char* button;  // null: the back key
        AdCanvas::Result result;
    };
    // Each expected result differs from the one before, so a result left over from the previous
    // round can not pass.
    for (const Case& c : {Case{"AdYesButton", AdCanvas::Result::Yes}, Case{"AdNoButton", AdCanvas::Result::No},
                          Case{"AdYesButton", AdCanvas::Result::Yes}, Case{nullptr, AdCanvas::Result::No}}) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        Ad().Show();
        engine.Advance(0.5f);
        const WaitHandle chosen = Ad().WaitForSelecting();
        engine.Advance(1.0f);
        EXPECT_TRUE(chosen.IsRunning());
        if (c.button) {
            ASSERT_EQ(UiDriver::Tap(c.button, 1.0f), "");
        } else {
            Input::InjectKey(Input::Key::Escape, true);
            engine.Frame();
            Input::InjectKey(Input::Key::Escape, false);
        }
        // The press has been seen, but the wait needs one more frame to end.
        EXPECT_TRUE(chosen.IsRunning());
        engine.Frame();
        EXPECT_TRUE(chosen.IsComplete());
        EXPECT_EQ(Ad().LastSelectedResult(), c.result);
        EXPECT_FALSE(Ad().Group().BlocksRaycasts());
        engine.Advance(0.5f);
        EXPECT_FLOAT_EQ(Ad().Group().Alpha(), 0.0f);
    }
}
}
