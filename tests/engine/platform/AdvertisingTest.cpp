/*
 * Runs the built-in advertisement through its outcomes: watched to the end, skipped, not ready, or
 * taken away early. The fixture records each completed or skipped answer in a list, so the tests
 * can check its kind and that it comes exactly once. Game time moves the countdown, and the skip
 * button is pressed through the interface driver.
 */
#include "engine/platform/Advertising.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"

namespace {
class AdvertisingTest : public ::testing::Test {
protected:
    AdvertisingTest()
    {
        engine.Service<UiSystem>();
        ads.Completed().Add([this] { outcomes.push_back("completed"); });
        ads.Skipped().Add([this] { outcomes.push_back("skipped"); });
        // Gives the overlay a child that the tests can find by name, which shows that the builder
        // was used.
        ads.SetArtBuilder([](GameObject& art) { GameObject::Create("Poster", art, GameObject::TransformKind::Rect); });
    }

    Engine engine;
    Advertising& ads = engine.Service<Advertising>();
    std::vector<std::string> outcomes;
};

TEST_F(AdvertisingTest, WatchedToTheEndOfTheCountdownItCompletes)
{
    EXPECT_FALSE(ads.IsReady());
    ads.Initialize();
    ASSERT_TRUE(ads.IsReady());
    ads.Show();
    EXPECT_FALSE(ads.IsReady());
    ASSERT_NE(ads.Overlay(), nullptr);
    EXPECT_NE(ads.Overlay()->Find("Poster"), nullptr);
    EXPECT_EQ(ads.CountdownText()->String(), "5");
    engine.Advance(1.5f);
    // About 3.5 s are left, shown as 4: the fraction is not cut off.
    EXPECT_EQ(ads.CountdownText()->String(), "4");
    // The button exists from the start but stays inactive until its time comes.
    EXPECT_FALSE(ads.SkipButton()->gameObject().ActiveSelf());
    engine.Advance(Advertising::DefaultDuration - 1.5f);
    EXPECT_EQ(outcomes, std::vector<std::string>{"completed"});
    EXPECT_EQ(ads.Overlay(), nullptr);
    EXPECT_TRUE(ads.IsReady());
}

TEST_F(AdvertisingTest, TheSkipButtonComesAfterAMomentAndSkips)
{
    ads.Initialize();
    ads.Show();
    engine.Advance(Advertising::DefaultSkipAfter + 0.1f);
    ASSERT_TRUE(ads.SkipButton()->gameObject().ActiveSelf());
    ASSERT_TRUE(UiDriver::Click("SkipButton"));
    engine.Frame();
    EXPECT_EQ(outcomes, std::vector<std::string>{"skipped"});
    EXPECT_FALSE(ads.IsShowing());
    // Runs past the countdown's end: a skipped advertisement must not complete as well.
    engine.Advance(Advertising::DefaultDuration);
    EXPECT_EQ(outcomes, std::vector<std::string>{"skipped"});
}

TEST_F(AdvertisingTest, EveryShowIsAnsweredOnce)
{
    // Not initialised: none is ready, and the answer still comes, in the next frame.
    ads.Show();
    // The answer must not come from inside Show, so a caller can finish its own work first.
    EXPECT_TRUE(outcomes.empty());
    engine.Frame();
    EXPECT_EQ(outcomes, std::vector<std::string>{"skipped"});

    // An overlay taken away with its scene before the end was not watched.
    outcomes.clear();
    ads.Initialize();
    ads.Show();
    GameObject::Destroy(ads.Overlay());
    // Two frames leave room for the overlay to be destroyed and for the loss to be answered.
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(outcomes, std::vector<std::string>{"skipped"});
    EXPECT_TRUE(ads.IsReady());
}
}
