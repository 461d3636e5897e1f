/*
 * Drives the application loop from SDL events to what a game can observe: pause and quit
 * notifications, game time, pointer, keys and full screen. A test opens an Application, queues
 * events and then calls Run, which handles them and returns after the set number of frames or when
 * the window closes. Run can be called again on the same application, and held input, pause and
 * full-screen state carry over between calls. A separate test checks how renderer names are
 * classified and needs no window.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

// A real window on Mesa's offscreen driver (no display needed). Platform events are pushed into SDL's
// queue, as the window system would deliver them, and the loop runs a few frames.
namespace {
class ApplicationTest : public ::testing::Test {
protected:
    // The video driver must be chosen before SDL starts its video system, so the environment is
    // set here, ahead of any Application. The size of 200 by 400 is what the pointer tests
    // calculate with.
    void SetUp() override
    {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        options.size = {200, 400};
        options.frames = 3;
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so only 1 will do. SDL copies the event, so passing a local is fine.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Window(SDL_WindowEventID id)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        return event;
    }
    // Serves both press and release, depending on type. Coordinates are SDL's, with y counted down
    // from the top of the window.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    Application::Options options;
};
}

TEST_F(ApplicationTest, LosingFocusPausesGameTime)
{
    Application application(options);
    ASSERT_TRUE(application.Open()) << "no GL context with SDL_VIDEODRIVER=offscreen";
    std::vector<bool> pauses;
    const auto id = Application::PauseChanged().Add([&](bool paused) { pauses.push_back(paused); });
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(application.Run(), 0);
    // The event was queued before Run, so the pause took hold before the first frame and three
    // frames added no time.
    EXPECT_EQ(Time::time(), 0.0f);
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    application.Run();
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    application.Run();
    // The notification is reached through a static call and the listener refers to a local vector,
    // so it has to be removed before the test returns.
    Application::PauseChanged().Remove(id);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true}));
}

TEST_F(ApplicationTest, MouseBecomesThePrimaryPointerWithYUp)
{
    Application application(options);
    ASSERT_TRUE(application.Open());
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 100));
    application.Run();
    // In pixels from the bottom left.
    EXPECT_TRUE(Input::PointerHeld());
    // The window is 400 high, so SDL's y of 100 from the top becomes 400 - 100 = 300 from the
    // bottom.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30, 300));

    // Mouse events SDL makes up from touches are not a second pointer.
    Push(Mouse(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID));
    application.Run();
    // The release carried SDL_TOUCH_MOUSEID and was ignored: the button pressed by the real mouse
    // is still down.
    EXPECT_TRUE(Input::PointerHeld());
    Push(Mouse(SDL_MOUSEBUTTONUP, 40, 0));
    application.Run();
    EXPECT_FALSE(Input::PointerHeld());
    // The release also moves the pointer: y 0, the top edge, becomes 400.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(40, 400));
}

TEST_F(ApplicationTest, KeysReachInput)
{
    Application application(options);
    ASSERT_TRUE(application.Open());
    for (SDL_Keycode code : {SDLK_p, SDLK_LEFT, SDLK_w, SDLK_RETURN}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = code;
        // All four keys are queued before a single Run, and none is released, so they must be held
        // together afterwards.
        Push(key);
    }
    application.Run();
    for (Input::Key key : {Input::Key::P, Input::Key::Left, Input::Key::W, Input::Key::Enter})
        EXPECT_TRUE(Input::KeyHeld(key));
    EXPECT_FALSE(Input::KeyHeld(Input::Key::Space));
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheLoop)
{
    // Without a frame count the loop runs until the window closes.
    options.frames = -1;
    Application application(options);
    ASSERT_TRUE(application.Open());
    int quitting = 0;
    const auto id = Application::Quitting().Add([&] { ++quitting; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(application.Run(), 0);
    Application::Quitting().Remove(id);
    EXPECT_EQ(quitting, 1);
}

TEST(ApplicationRenderer, SoftwareRasterisersAreRecognised)
{
    // The match has to work on part of the string, since drivers add versions and bit widths. The
    // third entry shows that the word Mesa alone does not mean software, as Mesa also drives real
    // hardware.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
    };
    for (const auto& [renderer, software] : cases)
        EXPECT_EQ(Application::SoftwareRenderer(renderer), software) << renderer;
}

namespace {
TEST_F(ApplicationTest, F11SwitchesFullScreenOnAndOff)
{
    Application application(options);
    ASSERT_TRUE(application.Open());
    ASSERT_FALSE(application.IsFullScreen());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    Push(key);
    application.Run();
    EXPECT_TRUE(application.IsFullScreen());
    // It is the window's business, not a key the game reads.
    EXPECT_FALSE(Input::KeyPressed(Input::Key::Escape));
    // The same key-down event is sent again with no key-up between, so the switch follows each
    // press event and not a change of the held state.
    Push(key);
    application.Run();
    EXPECT_FALSE(application.IsFullScreen());
}
}
