/*
 * Raises banner requests on the events of the board, the counters and the power HUD, and checks
 * what the message canvas reports as shown. The fixture subscribes to the canvas's MessageShown
 * and copies each report into a list, so the tests judge the canvas's answer and not the request.
 * The other two tests raise a request once the canvas is destroyed, and look up the text of a
 * power shortfall on the HUD.
 */
#include "scene/HudWiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "powers/PowerHud.h"
#include "progression/Scores.h"
#include "screens/GameCanvas.h"
#include "screens/MessageCanvas.h"
#include "tests/screens/HudTestScene.h"

namespace {
struct Shown {
    Banner::MessageType type;
    Banner::ColorScheme scheme;
    std::string text;
};

class HudWiringTest : public ::testing::Test, protected HudTestScene {
protected:
    HudWiringTest()
    {
        // The base class is constructed before this body runs, so the scene is already there to
        // subscribe to.
        scene.messages->MessageShown.Add(
            [this](Banner::MessageType type, Banner::ColorScheme scheme, const std::string& text) {
                shown.push_back({type, scheme, text});
            });
    }
    std::vector<Shown> shown;
};

TEST_F(HudWiringTest, BannersOfTheBoardTheCountersAndThePowersReachTheMessageCanvas)
{
    struct SourceCase {
        const char* name;
        // Looked up per case, since the power HUD is a singleton and not one of the scene's
        // objects. The lambdas spell out a reference as their return type; without it they would
        // return a copy of the event.
        std::function<Event<const Banner&>&(GameScene::Objects&)> requests;
        Banner banner;
    };
    const SourceCase cases[] = {
        {"board",
         [](GameScene::Objects& s) -> Event<const Banner&>& { return s.platform->BannerRequested; },
         {Banner::MessageType::Level, Banner::ColorScheme::Orange, 1.0f, "harder"}},
        {"counters",
         [](GameScene::Objects& s) -> Event<const Banner&>& { return s.scores->BannerRequested; },
         {Banner::MessageType::Level, Banner::ColorScheme::LightBlue, 1.0f, "record"}},
        {"powers",
         [](GameScene::Objects&) -> Event<const Banner&>& { return PowerHud::Instance().BannerRequested; },
         {Banner::MessageType::Skill, Banner::ColorScheme::Gray128, 1.0f, "short"}},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list grows for the fixture's whole life, so it is emptied to count this source's
        // banner alone.
        shown.clear();
        c.requests(scene)(c.banner);
        // An assertion that stops the test, because the lines below index the first entry.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, c.banner.type);
        EXPECT_EQ(shown[0].scheme, c.banner.scheme);
        EXPECT_EQ(shown[0].text, c.banner.text);
        // Let it play out, so that the next one is not declined by rank.
        engine.Advance(c.banner.delay + 2.0f * scene.messages->Duration() + 2.0f * Step());
    }
}

TEST_F(HudWiringTest, ABannerAfterTheMessageCanvasIsGoneIsDropped)
{
    GameObject::Destroy(&scene.messages->gameObject());
    engine.Frame();
    scene.platform->BannerRequested(Banner{Banner::MessageType::Regular, Banner::ColorScheme::Green, 1.0f, "late"});
    EXPECT_TRUE(shown.empty());
}

TEST_F(HudWiringTest, APowerShortfallShowsOnTheHud)
{
    PowerHud::Instance().ShowPowerMessage(4);
    GameObject* badge = UiDriver::Find("PowerMessage");
    ASSERT_NE(badge, nullptr);
    const Text* message = badge->GetComponentInChildren<Text>(true);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->String(), "+4");
}
}
