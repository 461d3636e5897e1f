/*
 * Checks the lookup of a key code by name, and what a key press and release do to Input and to the
 * full-screen toggle. Both tests walk a table, one row per key. Input is static state shared by
 * the rows, so the second test resets it before each row and once more at the end.
 */
#include "engine/app/Keyboard.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"

namespace {
TEST(Keyboard, NamesTheKeysTheGameHearsAsSdlDoes)
{
    struct Case {
        const char* name;
        std::optional<std::int32_t> key;
    };
    // Spelling and case must match exactly, so "Escape" is found and "escape" is not.
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE},
        {"Up", SDLK_UP},
        {"Down", SDLK_DOWN},
        {"Left", SDLK_LEFT},
        {"Right", SDLK_RIGHT},
        {"Space", SDLK_SPACE},
        {"F11", SDLK_F11},
        {"AC Back", SDLK_AC_BACK},
        {"W", SDLK_w},
        {"Return", SDLK_RETURN},
        // Names SDL does not give, and keys the game does not hear.
        {"escape", std::nullopt},
        {"", std::nullopt},
        {"F12", std::nullopt},
        {"Q", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Keyboard::Named(c.name), c.key);
    }
}

TEST(Keyboard, KeysReachInputAndF11TheWindow)
{
    struct Case {
        const char* name;
        std::int32_t key;
        // Empty when the press must leave no key held in Input, which includes F11 even though it
        // acts on the window.
        std::optional<Input::Key> heard;
        int fullScreenToggles;
    };
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, Input::Key::Escape, 0},
        {"the phone's back key is Escape", SDLK_AC_BACK, Input::Key::Escape, 0},
        {"an arrow", SDLK_LEFT, Input::Key::Left, 0},
        {"F11 switches the window once, on its way down", SDLK_F11, std::nullopt, 1},
        {"a key the game does not hear", SDLK_q, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        int toggles = 0;
        const auto toggle = [&toggles] { ++toggles; };
        Keyboard::Handle(c.key, true, toggle);
        if (c.heard) {
            EXPECT_TRUE(Input::KeyPressed(*c.heard));
            EXPECT_TRUE(Input::KeyHeld(*c.heard));
        } else {
            EXPECT_FALSE(Input::AnyKeyHeld());
        }
        // Closes the frame of the press, so that the release is seen in a frame of its own.
        Input::EndFrame();
        Keyboard::Handle(c.key, false, toggle);
        if (c.heard) {
            EXPECT_TRUE(Input::KeyReleased(*c.heard));
            EXPECT_FALSE(Input::KeyHeld(*c.heard));
        }
        // Counted after both press and release: a toggle on each would give 2 for F11.
        EXPECT_EQ(toggles, c.fullScreenToggles);
        // Without a window F11 does nothing at all.
        Keyboard::Handle(c.key, true, {});
        Keyboard::Handle(c.key, false, {});
    }
    Input::Reset();
}
}
