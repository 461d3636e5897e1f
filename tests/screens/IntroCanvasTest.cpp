/*
 * Runs the intro screen's routines on a stepped clock and samples logo alpha, logo scale and
 * screen alpha at chosen moments. The wait handle a routine returns tells whether it is still
 * going. Where a finished routine is expected, two fixed steps of slack are added to the nominal
 * time.
 */
#include "screens/IntroCanvas.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace {
class IntroCanvasTest : public ::testing::Test {
protected:
    // The UI system is brought up before the screen is created, and one frame runs so that tests
    // begin on a screen that has been through an update.
    IntroCanvasTest()
    {
        engine.Service<UiSystem>();
        intro = &Screen::Create<IntroCanvas>("IntroCanvas", IntroCanvas::SortOrder);
        engine.Frame();
    }
    float Alpha(std::size_t logo) const { return intro->Logos()[logo]->Alpha(); }
    float Scale(std::size_t logo) const { return intro->Logos()[logo]->transform().LocalScale().x; }

    Engine engine;
    IntroCanvas* intro = nullptr;
};

TEST_F(IntroCanvasTest, StartsOpaqueWithBothLogosUnseenAndSmall)
{
    ASSERT_EQ(intro->Logos().size(), 2u);
    EXPECT_FLOAT_EQ(intro->Group().Alpha(), 1.0f);
    EXPECT_TRUE(intro->Group().BlocksRaycasts());
    for (std::size_t logo = 0; logo < 2; ++logo) {
        EXPECT_FLOAT_EQ(Alpha(logo), 0.0f);
        EXPECT_LT(Scale(logo), 1.0f);
    }
}

// With every duration 1 s: a pause, then each logo in 3 s (fade in, stay, fade out), so 1 + 3 + 3 = 7 s.
TEST_F(IntroCanvasTest, LogosShowOneAfterTheOtherAndTheWaitEndsAfterTheLast)
{
    const WaitHandle logos = intro->ShowLogos();
    struct Moment {
        float at;
        float studio;
        float game;
    };
    const Moment moments[] = {
        {0.5f, 0.0f, 0.0f},  // the pause
        {2.5f, 1.0f, 0.0f},  // the studio's mark stays
        {4.0f, 0.0f, 0.0f},  // between the two
        {5.5f, 1.0f, 1.0f},  // the game's name stays
    };
    float now = 0.0f;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.at);
        // The moments are absolute, so only the gap since the last one is stepped: 0.5, 2.0, 1.5
        // and 1.5 s. The table has to stay in ascending order.
        engine.Advance(moment.at - now);
        now = moment.at;
        EXPECT_NEAR(Alpha(0), moment.at < 4.0f ? moment.studio : 0.0f, 0.02f);
        EXPECT_NEAR(Alpha(1), moment.at > 4.0f ? moment.game : 0.0f, 0.02f);
        EXPECT_TRUE(logos.IsRunning());
    }
    // Each logo grows to full size over its own three seconds.
    EXPECT_NEAR(Scale(0), 1.0f, 1e-4f);
    // At 5.5 s the second logo is halfway through its run from 4 s to 7 s, so its scale lies
    // strictly between the two ends.
    EXPECT_GT(Scale(1), IntroCanvas::LogoStartScale);
    EXPECT_LT(Scale(1), 1.0f);
    engine.Advance(6.9f - now);
    EXPECT_TRUE(logos.IsRunning());
    engine.Advance(0.1f + 2.0f * engine.FixedStep());
    EXPECT_TRUE(logos.IsComplete());
    EXPECT_FLOAT_EQ(Alpha(1), 0.0f);
}

TEST_F(IntroCanvasTest, HideFadesTheScreenAndDeactivatesIt)
{
    intro->SetDurations(0.5f, 0.5f, 1.0f);
    const WaitHandle hidden = intro->Hide();
    engine.Advance(0.25f);
    EXPECT_GT(intro->Group().Alpha(), 0.0f);
    EXPECT_LT(intro->Group().Alpha(), 1.0f);
    // The object has to stay active while it fades; it is switched off only once the 0.5 s are
    // over.
    EXPECT_TRUE(intro->gameObject().ActiveSelf());
    engine.Advance(0.25f + 2.0f * engine.FixedStep());
    EXPECT_TRUE(hidden.IsComplete());
    EXPECT_FALSE(intro->gameObject().ActiveSelf());
}
}
