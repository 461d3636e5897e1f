/*
 * Drives a complete game scene with a virtual gamepad and checks where the focus ring goes: it
 * appears on the first arrow, follows the screen on top through menu, store and stop dialog, and
 * is absent after a pointer press and during play. The fixture builds the scene and waits for the
 * menu; Press turns a button into frames, WalkTo chains presses towards a named button, and Settle
 * waits for a condition. Screens change over several frames, so the tests settle before a press
 * that relies on the new screen.
 */
#include "screens/FocusRing.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "scene/GameScene.h"
#include "screens/GameCanvas.h"
#include "screens/Screen.h"
#include "store/SkinStoreCanvas.h"
#include "tests/support/TempPlayerFolder.h"
#include "tests/support/VirtualPad.h"

namespace {
class FocusRingTest : public ::testing::Test {
protected:
    FocusRingTest()
    {
        // The density query and the random seed are set before the scene is built, so that the
        // build already sees the same values on each run.
        Device::SetDpiQuery([] { return 254.0f; });
        Random::Seed(3);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
        // ASSERT macros return from the enclosing function and cannot be used in a constructor;
        // EXPECT records the failure and lets construction go on.
        EXPECT_TRUE(
            engine.RunUntil([this] { return scene.controller->IsStarted() && scene.hud->IsPreparedToMenu(); }, 10.0f));
        // The menu flag can already be true while the menu is still fading in, so the extra second
        // lets that finish before the first press.
        engine.Advance(1.0f);
    }
    ~FocusRingTest() override
    {
        // This body runs before the members are destroyed, so the gamepads are closed while the
        // virtual pad still exists. The state behind these static calls would otherwise carry over
        // into the next test of the process.
        Gamepads::Close();
        Input::Reset();
        Device::Reset();
    }

    // Down and up get a frame each, so the game can see both states; with both in one frame the
    // press could go unnoticed. Two calls in a row are therefore two separate presses.
    void Press(SDL_GameControllerButton button)
    {
        pad.Button(button, true);
        engine.Frame();
        pad.Button(button, false);
        engine.Frame();
    }
    // Copes with a null Focused(), so failure messages can stream the name at any moment.
    std::string FocusedName() const
    {
        const Button* focused = scene.focus->Focused();
        return focused ? focused->gameObject().Name() : "";
    }
    // Walks with the d-pad towards the named button, each step the arrow whose next button lies nearest
    // to it, as a player looking at the screen would; false when it is not reached in `steps`.
    bool WalkTo(const std::string& name, int steps = 12)
    {
        for (int step = 0; step < steps; ++step) {
            if (FocusedName() == name)
                return true;
            // Candidates and positions are read again on each step, because a press may scroll a
            // list and move the buttons.
            const std::vector<Button*> candidates = FocusRing::Candidates();
            const Button* target = nullptr;
            for (const Button* button : candidates)
                if (button->gameObject().Name() == name)
                    target = button;
            // The ring has to be visible already: without a focused button there is nothing to
            // step from, and the walk fails before it presses anything.
            if (!target || !scene.focus->Focused())
                return false;
            const glm::vec2 goal = UiDriver::ScreenCenter(target->gameObject().TransformAs<RectTransform>());
            struct Arrow {
                SDL_GameControllerButton button;
                glm::vec2 direction;
            };
            // Up is +1 in y, matching the screen centres that Next's results are compared by.
            const Arrow arrows[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 1}},
                                    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}},
                                    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}},
                                    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 0}}};
            const Arrow* best = nullptr;
            float nearest = std::numeric_limits<float>::max();
            // Arrows with no button in their direction are skipped. If up would land 300 from the
            // goal and down and right both 120, down is pressed: the comparison is strict, so the
            // earlier entry wins a tie. The choice looks one step ahead only, and the step limit
            // ends a walk that goes back and forth.
            for (const Arrow& arrow : arrows)
                if (const Button* next = FocusRing::Next(candidates, scene.focus->Focused(), arrow.direction)) {
                    const float distance =
                        glm::distance(UiDriver::ScreenCenter(next->gameObject().TransformAs<RectTransform>()), goal);
                    if (distance < nearest) {
                        nearest = distance;
                        best = &arrow;
                    }
                }
            if (!best)
                return false;
            Press(best->button);
        }
        // The loop checks the name before each press, so the last permitted press still needs this
        // check.
        return FocusedName() == name;
    }
    bool Settle(const std::function<bool()>& condition) { return engine.RunUntil(condition, 10.0f); }

    // Members are built in this order and destroyed in reverse: the player folder exists before
    // the engine and outlives it, and the pad is there before the constructor body builds the
    // scene.
    TempPlayerFolder folder;
    Engine engine;
    GameScene::Objects scene;
    VirtualPad pad;
};
}

TEST_F(FocusRingTest, TheFirstArrowShowsTheRingOnAButtonOfTheTopmostScreen)
{
    EXPECT_EQ(scene.focus->Focused(), nullptr) << "no ring before a key is used";
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const Button* focused = scene.focus->Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(Screen::Of(focused->gameObject()), Screen::Shown().front());
    // The ring is four bars around the button, drawn over it and taking no presses.
    const GameObject* ring = focused->gameObject().Find("FocusRing");
    ASSERT_NE(ring, nullptr);
    std::vector<Image*> sides;
    ring->GetComponentsInChildren(sides);
    EXPECT_EQ(sides.size(), 4u);
    for (const Image* side : sides)
        EXPECT_FALSE(side->RaycastTarget());
    EXPECT_EQ(UiDriver::WhyNotPressable(focused->gameObject()), "") << "the ring does not cover its button";

    // A press of the pointer puts it away.
    Input::InjectPointerDown({5.0f, 5.0f});
    engine.Frame();
    Input::InjectPointerUp({5.0f, 5.0f});
    engine.Frame();
    EXPECT_EQ(scene.focus->Focused(), nullptr);
}

TEST_F(FocusRingTest, APadWalksIntoTheStoreTurnsItsSkinsAndComesBack)
{
    // This arrow brings up the ring, which WalkTo needs as its starting point.
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_TRUE(WalkTo("SkinButton")) << FocusedName();
    Press(SDL_CONTROLLER_BUTTON_A);
    // The emptiness check comes first and short-circuits, so the screens are compared only when
    // something can take the focus.
    ASSERT_TRUE(Settle([this] {
        return !FocusRing::Candidates().empty() && Screen::Shown().front() == Screen::Of(scene.store->gameObject());
    }));
    ASSERT_TRUE(Settle([this] { return !scene.store->IsShielded() && scene.focus->Focused() != nullptr; }))
        << "the ring follows onto the store";
    EXPECT_EQ(Screen::Of(scene.focus->Focused()->gameObject()), Screen::Of(scene.store->gameObject()));

    // A tile of the grid, then its skin's own view.
    ASSERT_TRUE(WalkTo("voxel")) << FocusedName();
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Settle([this] { return scene.store->IsConcreteMode() && !scene.store->IsShielded(); }));
    EXPECT_EQ(scene.store->ConcreteOriginalName(), "voxel");

    // The shoulder buttons turn the skins; before the first one nothing happens.
    const std::string first = scene.store->ConcreteOriginalName();
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(scene.store->ConcreteOriginalName(), first);
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    const std::string second = scene.store->ConcreteOriginalName();
    EXPECT_NE(second, first);
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(scene.store->ConcreteOriginalName(), first);

    // B: back to the grid. The last tile lies below the list's bottom edge: walking to it scrolls it in.
    Press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(Settle([this] { return !scene.store->IsConcreteMode() && !scene.store->IsShielded(); }));
    // The parent in the path narrows the search to the grid, and requiring one match makes sure
    // that `last` is the tile itself.
    const std::vector<GameObject*> tiles = UiDriver::FindAll("Content/burger");
    ASSERT_EQ(tiles.size(), 1u);
    const GameObject* last = tiles.front();
    EXPECT_NE(UiDriver::WhyNotPressable(*last), "") << "out of view before the walk";
    ASSERT_TRUE(Settle([this] { return scene.focus->Focused() != nullptr; })) << "the ring comes back to the grid";
    // The way down the grid gets 20 steps instead of the default 12.
    ASSERT_TRUE(WalkTo("burger", 20)) << FocusedName();
    EXPECT_EQ(UiDriver::WhyNotPressable(*last), "");
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Settle([this] { return scene.store->IsConcreteMode() && !scene.store->IsShielded(); }));
    EXPECT_EQ(scene.store->ConcreteOriginalName(), "burger");
    Press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(Settle([this] { return !scene.store->IsConcreteMode() && !scene.store->IsShielded(); }));

    // Out of the store to the menu, where the shoulders do nothing.
    Press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(Settle([this] { return Screen::Shown().front() == Screen::Of(scene.hud->gameObject()); }));
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    // The store keeps the name of the skin viewed last, so a shoulder press that still turned
    // skins from the menu would show up here.
    EXPECT_EQ(scene.store->ConcreteOriginalName(), "burger");
    EXPECT_FALSE(scene.controller->IsGameRunning());
}

TEST_F(FocusRingTest, DuringPlayTheArrowsAreSwipesAndNoRingShows)
{
    Press(SDL_CONTROLLER_BUTTON_START);
    // Waits for play to accept gestures, so that the next arrow arrives during play and not during
    // the change to it.
    ASSERT_TRUE(Settle([this] { return scene.gestures->Recognizing(); }));
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(scene.focus->Focused(), nullptr);
    // The stop dialog is walked: its two buttons, and A answers.
    Press(SDL_CONTROLLER_BUTTON_START);
    // An open dialog is not enough: its button can be pressed only when the groups above it let
    // raycasts through.
    ASSERT_TRUE(Settle([this] { return UiGroup::AllowsRaycasts(scene.hud->StopNoButton()->gameObject()); }));
    // The pieces of the last move may still hold the press blocker over it for a frame or two.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_TRUE(Settle([this] { return scene.focus->Focused() != nullptr; }));
    ASSERT_TRUE(WalkTo("BackButton")) << FocusedName();
    // BackButton is the "no" answer, so the dialog closes and the game must still be running.
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Settle([this] { return !scene.hud->IsStopDialogOpen(); }));
    EXPECT_TRUE(scene.controller->IsGameRunning());
    ASSERT_TRUE(Settle([this] { return scene.gestures->Recognizing(); }));
    engine.Frame();  // the dialog went in the middle of the last frame
    EXPECT_EQ(scene.focus->Focused(), nullptr) << "back in play, the ring is gone: " << FocusedName();
}
