/*
 * Checks what one press of the Escape key does from seven starting situations. A table pairs a
 * function that brings the game into a situation with one that checks the result; the single
 * parameterized test runs a row by its index: arrange, let things settle, press Escape, check. The
 * functions stand outside the fixture and reach the game through its public helpers. The scene,
 * the engine and the waiting come from the shared HUD scene the fixture inherits.
 */
#include "screens/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "screens/GameCanvas.h"
#include "screens/HelpCanvas.h"
#include "screens/ServicesCanvas.h"
#include "tests/screens/HudTestScene.h"

namespace {
class ScreenBackKeyTest : public ::testing::TestWithParam<int>, protected HudTestScene {
public:
    // The key is down for one frame and then let go, so it counts as one press. The 1.5 s after it
    // let a closing screen or an opening dialog finish before the checks read it.
    void Escape()
    {
        Input::InjectKey(Input::Key::Escape, true);
        engine.Frame();
        Input::InjectKey(Input::Key::Escape, false);
        engine.Advance(1.5f);
    }
    void Play()
    {
        ASSERT_EQ(UiDriver::Tap("StartButton", 5.0f), "");
        // The tap alone is not enough: the rows need a game in which gestures are already being
        // read, so this waits for that state.
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    }
    std::string Topmost()
    {
        // Takes the first shown screen whose root has a UiGroup; screens without one are passed
        // over, and "none" comes back when no screen qualifies.
        for (const Screen* screen : Screen::Shown())
            if (screen->Root().GetComponent<UiGroup>())
                return screen->gameObject().Name();
        return "none";
    }
    // The scene is a protected member of the base, so the table's functions get it through this
    // public accessor.
    GameScene::Objects& Scene() { return scene; }
};

// A failed ASSERT inside arrange leaves only that function; the key press and the check still run
// after it.
struct BackCase {
    const char* name;
    std::function<void(ScreenBackKeyTest&)> arrange;
    std::function<void(ScreenBackKeyTest&)> check;
};

// The back key closes the topmost screen or dialog there is; in play it asks whether to stop.
const BackCase BackCases[] = {
    {"menu: nothing to go back from", [](ScreenBackKeyTest&) {},
     [](ScreenBackKeyTest& t) {
         EXPECT_FALSE(t.Scene().controller->IsGameRunning());
         EXPECT_EQ(t.Topmost(), "GameCanvas");
     }},
    {"help: closes", [](ScreenBackKeyTest&) { ASSERT_EQ(UiDriver::Tap("HelpButton", 5.0f), ""); },
     [](ScreenBackKeyTest& t) {
         EXPECT_FALSE(t.Scene().help->IsOpen());
         EXPECT_EQ(t.Topmost(), "GameCanvas");
     }},
    {"play: asks whether to stop", [](ScreenBackKeyTest& t) { t.Play(); },
     [](ScreenBackKeyTest& t) {
         EXPECT_TRUE(t.Scene().hud->IsStopDialogOpen());
         EXPECT_FALSE(t.Scene().gestures->Enabled());
     }},
    {"stop dialog: no, and the game goes on",
     [](ScreenBackKeyTest& t) {
         t.Play();
         ASSERT_EQ(UiDriver::Tap("StopButton", 5.0f), "");
     },
     [](ScreenBackKeyTest& t) {
         EXPECT_FALSE(t.Scene().hud->IsStopDialogOpen());
         EXPECT_TRUE(t.Scene().controller->IsGameRunning());
         EXPECT_TRUE(t.Scene().gestures->Enabled());
     }},
    {"advertisement offer: no", [](ScreenBackKeyTest& t) { t.Scene().hud->OpenAdDialog(false); },
     [](ScreenBackKeyTest& t) {
         EXPECT_FALSE(t.Scene().hud->IsAdDialogOpen());
         EXPECT_FALSE(t.Scene().hud->LastAdSelectedResult());
     }},
    {"services: skip", [](ScreenBackKeyTest&) { ServicesCanvas::Instance().ShowAndWait(); },
     [](ScreenBackKeyTest&) { EXPECT_FALSE(ServicesCanvas::Instance().Group().BlocksRaycasts()); }},
    // One press goes to the topmost screen only: the help over a game closes, and nothing asks to stop.
    {"help over play: only the help closes",
     [](ScreenBackKeyTest& t) {
         t.Play();
         t.Scene().help->Open();
     },
     [](ScreenBackKeyTest& t) {
         EXPECT_FALSE(t.Scene().help->IsOpen());
         EXPECT_FALSE(t.Scene().hud->IsStopDialogOpen());
     }},
};

TEST_P(ScreenBackKeyTest, EscapeClosesTheTopmostScreenOrAsksToStopDuringPlay)
{
    const BackCase& c = BackCases[GetParam()];
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    engine.Advance(1.5f);
    Escape();
    c.check(*this);
}

// Range excludes its upper end, so seven rows give the indices 0 to 6, and a row added to the
// table becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenBackKeyTest, ::testing::Range(0, static_cast<int>(std::size(BackCases))));
}
