/*
 * Sends the back key and button presses to the whole game scene and checks which screen answers.
 * Two tables hold the cases as functions, and each parameterised test picks one row by its index.
 * The back-key rows leave 1.5 s before and after a single press, while most of the input-stack
 * rows press during a slide, a banner or the settlement and then play on to show that a game still
 * takes a swipe. The case functions stand outside the fixtures, so what they use is public there.
 */
#include "screens/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/Platform.h"
#include "devtools/AutoPlayer.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "progression/Scores.h"
#include "screens/GameCanvas.h"
#include "screens/HelpCanvas.h"
#include "screens/ServicesCanvas.h"
#include "tests/screens/HudTestScene.h"
#include "tests/support/InjectedSwipe.h"

namespace {
class ScreenBackKeyTest : public ::testing::TestWithParam<int>, protected HudTestScene {
public:
    // The key is down for one frame, and the time after its release lets the answering screen
    // finish closing or opening before the checks.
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
        // The tap only starts the game; swipes count from the moment the gestures are recognizing,
        // so cases must not go on before that.
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    }
    std::string Topmost()
    {
        // Takes the first shown screen whose root has a UiGroup and passes over those without one,
        // so the order of Screen::Shown decides the answer.
        for (const Screen* screen : Screen::Shown())
            if (screen->Root().GetComponent<UiGroup>())
                return screen->gameObject().Name();
        return "none";
    }
    // The scene comes in through a protected base, so the case functions need this way to it.
    GameScene::Objects& Scene() { return scene; }
};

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
         // The dialog and the gestures go together: while the question is open a swipe must not
         // move the voxel, and declining it turns the gestures back on.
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
         // Going back has to count as a refusal of the offer, not merely hide it.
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
    // A failed ASSERT in a case function leaves only that function, so the key press and the check
    // still run after it and may report further failures.
    c.arrange(*this);
    engine.Advance(1.5f);
    Escape();
    c.check(*this);
}

// Range leaves out its upper end, so the indices run from 0 to the last row, and a new row is
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenBackKeyTest, ::testing::Range(0, static_cast<int>(std::size(BackCases))));

// The moments at which the back key or a second press once reached a screen that was not on top.
class ScreenInputStackTest : public ::testing::TestWithParam<int>, protected HudTestScene {
public:
    using HudTestScene::RunUntil;
    // Unlike Escape above, this steps just two frames and leaves no time to settle, so a case can
    // press again in the middle of a transition.
    void Key(Input::Key key)
    {
        Input::InjectKey(key, true);
        engine.Frame();
        Input::InjectKey(key, false);
        engine.Frame();
    }
    void Play()
    {
        ASSERT_EQ(UiDriver::Tap("StartButton", 5.0f), "");
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    }
    // Whole stones on the four sides of the voxel: the first turn ends the game.
    void LockIn()
    {
        // Blocks all four neighbours of the centre cell before the game begins, so the voxel has
        // nowhere to go.
        for (const glm::ivec2 at : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)})
            scene.platform->SilientCreateBlock(BlockType::Stone, *scene.platform->GetCellByPosition(at.x, at.y));
        ASSERT_EQ(UiDriver::Tap("StartButton", 5.0f), "");
    }
    bool InMenu()
    {
        return RunUntil(
            [this] {
                // All four have to hold at once: the game may have stopped running while the
                // settlement goes on, the menu is still being prepared or the block canvas is
                // still up.
                return !scene.controller->IsGameRunning() && !scene.controller->IsStopping() &&
                       scene.hud->IsPreparedToMenu() && !scene.blockCanvas->ActiveSelf();
            },
            120.0f);
    }
    bool StopDialogOpen() const { return scene.hud->IsStopDialogOpen(); }
    // After it all the menu starts a game that takes a swipe.
    void ExpectAGameTakesASwipe()
    {
        // A dialog left open by the case would be counted here, before the new game starts.
        EXPECT_EQ(scene.hud->OpenDialogs(), 0);
        ASSERT_EQ(UiDriver::Tap("StartButton", 5.0f), "");
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
        ExpectASwipeMoves();
    }
    void ExpectASwipeMoves()
    {
        ASSERT_TRUE(scene.gestures->Enabled());
        AutoPlayer chooser(scene, {});
        const std::optional<GestureRecognizer::Gesture> swipe = chooser.ChooseSwipe();
        ASSERT_TRUE(swipe);
        // The count is read before the swipe goes in, so the wait below ends only for a turn made
        // after it, and only when the gestures are ready for another.
        const int turns = scene.controller->Turns();
        InjectSwipe(engine, *swipe);
        ASSERT_TRUE(
            RunUntil([this, turns] { return scene.controller->Turns() > turns && scene.gestures->Recognizing(); }));
    }
    GameScene::Objects& Scene() { return scene; }
    Engine& GetEngine() { return engine; }
};

struct StackCase {
    const char* name;
    std::function<void(ScreenInputStackTest&)> play;
};

const StackCase StackCases[] = {
    {"Escape while the voxel slides: the press blocker takes it",
     [](ScreenInputStackTest& t) {
         t.Play();
         AutoPlayer chooser(t.Scene(), {});
         InjectSwipe(t.GetEngine(), *chooser.ChooseSwipe());
         // Makes sure the slide is really under way; otherwise the key would reach the idle game
         // and open the stop dialog.
         ASSERT_TRUE(t.Scene().blockCanvas->ActiveSelf());
         t.Key(Input::Key::Escape);
         ASSERT_TRUE(t.RunUntil([&t] { return t.Scene().gestures->Recognizing(); }));
         EXPECT_FALSE(t.StopDialogOpen());
         t.ExpectASwipeMoves();
     }},
    {"Escape during the game-over banner",
     [](ScreenInputStackTest& t) {
         t.LockIn();
         ASSERT_TRUE(t.RunUntil([&t] { return t.Scene().controller->IsStopping(); }));
         // Half a second in, the game is stopping, and Escape must not ask whether to stop.
         t.GetEngine().Advance(0.5f);
         t.Key(Input::Key::Escape);
         EXPECT_FALSE(t.StopDialogOpen());
         // The offer of a second chance, if one is made, is the only dialog, and the back key declines it.
         ASSERT_TRUE(
             t.RunUntil([&t] { return t.Scene().hud->IsAdDialogOpen() || !t.Scene().controller->IsStopping(); }));
         // Gives the offer time to slide open, so that the key declines it. If no offer came,
         // Escape meets a game that has already stopped, and again no stop dialog may open.
         t.GetEngine().Advance(1.0f);
         t.Key(Input::Key::Escape);
         EXPECT_FALSE(t.StopDialogOpen());
         ASSERT_TRUE(t.InMenu());
         t.ExpectAGameTakesASwipe();
     }},
    {"Escape during the settlement",
     [](ScreenInputStackTest& t) {
         t.Play();
         t.Scene().scores->IncreaseScores(12);
         ASSERT_EQ(UiDriver::Tap("StopButton", 5.0f), "");
         ASSERT_EQ(UiDriver::Tap("StopDialog/Area/Footer/YesButton", 5.0f), "");
         ASSERT_TRUE(t.RunUntil([&t] { return t.Scene().controller->IsStopping(); }));
         // Four presses 0.4 s apart spread over more than a second and a half, so several points
         // of the settlement are tried and not just its start.
         for (int i = 0; i < 4; ++i) {
             t.GetEngine().Advance(0.4f);
             t.Key(Input::Key::Escape);
             EXPECT_FALSE(t.StopDialogOpen());
         }
         ASSERT_TRUE(t.InMenu());
         t.ExpectAGameTakesASwipe();
     }},
    {"Stop again while keep playing slides shut",
     [](ScreenInputStackTest& t) {
         t.Play();
         ASSERT_EQ(UiDriver::Tap("StopButton", 5.0f), "");
         ASSERT_EQ(UiDriver::Tap("StopDialog/Area/BackButton", 5.0f), "");
         // Only a tenth of a second after the dialog was told to close, so the second stop arrives
         // while it is still moving. The end of the first closing must not shut the dialog that
         // was opened again.
         t.GetEngine().Advance(0.1f);
         ASSERT_TRUE(UiDriver::Click("StopButton"));
         t.GetEngine().Advance(1.0f);
         EXPECT_TRUE(t.StopDialogOpen()) << "the second stop opens the dialog again, and it stays";
         EXPECT_FALSE(t.Scene().gestures->Enabled());
         ASSERT_EQ(UiDriver::Tap("StopDialog/Area/BackButton", 5.0f), "");
         t.GetEngine().Advance(1.0f);
         EXPECT_FALSE(t.StopDialogOpen());
         t.ExpectASwipeMoves();
     }},
    {"Escape twice: the dialog opens, then closes",
     [](ScreenInputStackTest& t) {
         t.Play();
         t.Key(Input::Key::Escape);
         t.GetEngine().Advance(1.0f);
         EXPECT_TRUE(t.StopDialogOpen());
         // The same key now finds the dialog on top and closes it, which resumes the game as the
         // back button does.
         t.Key(Input::Key::Escape);
         t.GetEngine().Advance(1.0f);
         EXPECT_FALSE(t.StopDialogOpen());
         t.ExpectASwipeMoves();
     }},
    {"Stop while the advertisement offer slides shut",
     [](ScreenInputStackTest& t) {
         t.LockIn();
         ASSERT_TRUE(
             t.RunUntil([&t] { return t.Scene().hud->IsAdDialogOpen() || !t.Scene().controller->IsGameRunning(); }));
         // The offer depends on an advertisement being ready. Without one there is nothing to
         // slide shut, and the skip returns from this function, which is the last thing the test
         // runs.
         if (!t.Scene().hud->IsAdDialogOpen())
             GTEST_SKIP() << "no advertisement was ready";
         ASSERT_EQ(UiDriver::Tap("AdDialog/Area/BackButton", 5.0f), "");
         t.GetEngine().Advance(0.1f);
         UiDriver::Click("StopButton");
         // The closing offer still counts as open, so a count of 1 means the stop press added no
         // second dialog.
         EXPECT_EQ(t.Scene().hud->OpenDialogs(), 1);
         ASSERT_TRUE(t.InMenu());
         EXPECT_FALSE(t.StopDialogOpen());
         t.ExpectAGameTakesASwipe();
     }},
};

TEST_P(ScreenInputStackTest, AKeyOrAPressReachesOnlyTheTopmostScreenThatTakesIt)
{
    const StackCase& c = StackCases[GetParam()];
    SCOPED_TRACE(c.name);
    c.play(*this);
}

// Tied to the size of the table in the same way, so each row runs as a test of its own with a
// fresh scene.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenInputStackTest, ::testing::Range(0, static_cast<int>(std::size(StackCases))));
}
