/*
 * Sends button, stick and plugging changes from virtual pads and reads the outcome through Input,
 * the key state that the rest of the game sees. StickDirection is also checked alone, as a
 * function of the two axes and the direction held so far. Input and Gamepads keep their state for
 * the whole process, so the fixture clears it around each test. Within a test, Input::EndFrame
 * separates one press or release from the next, while held keys stay held.
 */
#include "engine/input/Gamepads.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Input.h"
#include "tests/support/VirtualPad.h"

namespace {
using Key = Input::Key;

struct GamepadsTest : ::testing::Test {
    GamepadsTest() { Input::Reset(); }
    ~GamepadsTest() override
    {
        // The pads are closed first, so whatever that does to the keys is cleared by the reset.
        Gamepads::Close();
        Input::Reset();
    }
};
}

TEST_F(GamepadsTest, ButtonsGiveTheKeysTheKeyboardGives)
{
    VirtualPad pad;
    ASSERT_EQ(Gamepads::Connected(), 1);
    struct Case {
        SDL_GameControllerButton button;
        Key key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_A, Key::Space},
        {SDL_CONTROLLER_BUTTON_B, Key::Escape},
        {SDL_CONTROLLER_BUTTON_START, Key::Enter},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Previous},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Next},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        pad.Button(c.button, true);
        EXPECT_TRUE(Input::KeyPressed(c.key));
        EXPECT_TRUE(Input::KeyHeld(c.key));
        // Ends the frame of the press, so the next check sees a key that is held and not newly
        // pressed.
        Input::EndFrame();
        EXPECT_TRUE(Input::KeyHeld(c.key)) << "held across frames";
        pad.Button(c.button, false);
        EXPECT_TRUE(Input::KeyReleased(c.key));
        EXPECT_FALSE(Input::KeyHeld(c.key));
        Input::EndFrame();
    }
    // Buttons without a use give no key.
    pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    // No key at all may be held, so this also shows that the loop let go of each one.
    EXPECT_FALSE(Input::AnyKeyHeld());
}

TEST_F(GamepadsTest, TheStickPointsWithHysteresis)
{
    // Leaves room below the axis maximum of 32767: -Far - 2000 further down is -32000, still a
    // valid reading.
    constexpr int Far = 30000;
    // Halfway between the two thresholds: too weak to start a direction, strong enough to keep
    // one.
    constexpr int Between = (Gamepads::PressAxis + Gamepads::ReleaseAxis) / 2;
    struct Case {
        int x;
        int y;
        // The direction from the previous reading; the same axes can give different answers
        // depending on it.
        std::optional<Key> held;
        std::optional<Key> expected;
    };
    const Case cases[] = {
        {0, 0, std::nullopt, std::nullopt},
        {Far, 0, std::nullopt, Key::Right},
        {-Far, 0, std::nullopt, Key::Left},
        {0, -Far, std::nullopt, Key::Up},  // SDL's y grows downward
        {0, Far, std::nullopt, Key::Down},
        {Far, -Far / 2, std::nullopt, Key::Right},  // the stronger axis wins
        {Between, 0, std::nullopt, std::nullopt},   // not far enough to press
        {Between, 0, Key::Right, Key::Right},       // far enough to keep holding
        {Gamepads::ReleaseAxis - 1, 0, Key::Right, std::nullopt},
        {Between, -Between - 100, Key::Right, Key::Right},  // no flicker in the corner
        {0, -Far, Key::Right, Key::Up},                     // clearly elsewhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        // In the corner case y is 100 stronger than x, yet Right stays: a slight lead must not
        // take over from the held direction.
        EXPECT_EQ(Gamepads::StickDirection(c.x, c.y, c.held), c.expected);
    }

    VirtualPad pad;
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, Far);
    EXPECT_TRUE(Input::KeyPressed(Key::Right));
    Input::EndFrame();
    // x is still at 30000. y overtakes it at 32000, so the stick turns from Right to Up and must
    // release Right in the same step.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -Far - 2000);
    EXPECT_TRUE(Input::KeyPressed(Key::Up));
    EXPECT_FALSE(Input::KeyHeld(Key::Right));
    Input::EndFrame();
    // The d-pad and the stick share a key: it stays down while either holds it.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    // Centring the stick takes two events, one for each axis. The d-pad's hold on Up must outlast
    // both.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_TRUE(Input::KeyHeld(Key::Up));
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_FALSE(Input::KeyHeld(Key::Up));
}

TEST_F(GamepadsTest, PadsComeAndGoWhileTheGameRuns)
{
    // Kept in an optional so that the pad can be destroyed in the middle of the test, before
    // another is plugged in.
    std::optional<VirtualPad> first(std::in_place);
    EXPECT_EQ(Gamepads::Connected(), 1);
    first->Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
    {
        VirtualPad second;
        EXPECT_EQ(Gamepads::Connected(), 2);
        second.Button(SDL_CONTROLLER_BUTTON_A, true);
        // Space is down on both pads. Releasing it on one must not clear the key, so holds have to
        // be tracked per pad.
        first->Button(SDL_CONTROLLER_BUTTON_A, false);
        EXPECT_TRUE(Input::KeyHeld(Key::Space)) << "the other pad still holds it";
        second.Unplug();
        EXPECT_EQ(Gamepads::Connected(), 1);
        EXPECT_FALSE(Input::KeyHeld(Key::Space)) << "a pad pulled out lets go of what it held";
    }
    first->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // Pulled out with the d-pad still pressed. No release event comes from the button, so
    // unplugging itself has to let go of Left.
    first->Unplug();
    EXPECT_EQ(Gamepads::Connected(), 0);
    EXPECT_FALSE(Input::KeyHeld(Key::Left));
    first.reset();
    VirtualPad again;
    EXPECT_EQ(Gamepads::Connected(), 1) << "plugged in again";
}
