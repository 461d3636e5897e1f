/*
 * Tests the showing of a frame in part, first the clamping arithmetic and then a real window under
 * X11. The window test starts a private X server, points SDL at it through the environment, and
 * plays the game scene while a frame listener turns the window and swipes. It passes if the count
 * of X errors has not grown. It then provokes one error on purpose, which shows that errors are in
 * fact counted. The server and the environment must be ready before the application opens its
 * window.
 */
#include "engine/app/SubBufferCopy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/XErrorLog.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDriver.h"
#include "input/GestureRecognizer.h"
#include "scene/GameScene.h"
#include "tests/support/TempPlayerFolder.h"

TEST(SubBufferCopyClamp, KeepsTheBoxInsideTheWindow)
{
    struct Case {
        const char* name;
        glm::ivec4 box;
        glm::ivec2 size;
        glm::ivec4 clamped;
    };
    // Boxes are x, y, width, height. Clamping cuts off what sticks out and does not shift the
    // rest: from y 400, a height of 500 in a window 540 high becomes 140, and a width of 20 from x
    // -5 becomes 15 from x 0.
    const Case cases[] = {
        {"inside", {10, 20, 30, 40}, {200, 300}, {10, 20, 30, 40}},
        {"past the top of a window that became landscape", {0, 400, 540, 500}, {960, 540}, {0, 400, 540, 140}},
        {"past the right", {150, 0, 100, 10}, {200, 300}, {150, 0, 50, 10}},
        {"below and left of the origin", {-5, -8, 20, 20}, {200, 300}, {0, 0, 15, 12}},
        {"wholly outside", {500, 500, 10, 10}, {200, 300}, {200, 300, 0, 0}},
        {"negative size", {10, 10, -4, 5}, {200, 300}, {10, 10, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubBufferCopy::Clamp(c.box, c.size), c.clamped);
    }
}

namespace {
// An X server of the test's own, on a display number it picks itself.
class Xvfb {
public:
    // A failed pipe, a failed spawn or a server that exits without writing a number leaves
    // `display` empty, which is how the caller learns of it.
    Xvfb()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        // The server writes the number it picked to this descriptor, which the child inherits
        // because pipe() does not mark it close-on-exec.
        const std::string fd = std::to_string(pipeEnds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        if (posix_spawnp(&_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go before the reading starts. Otherwise a
        // server that died silently would never produce an end of file, and read would block for
        // good.
        close(pipeEnds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        // Reads up to the newline, so "99\n" gives the display ":99".
        while (_pid > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~Xvfb()
    {
        // The guard matters: kill with -1 would signal every process the user may signal. The wait
        // afterwards reaps the child.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    std::string display;

private:
    pid_t _pid = -1;
};
}

// The fault this guards against: a window resized while frames are shown in part died of an X error
// (BadValue from the copy) because the copy's box was that of the old size.
TEST(SubBufferCopyWindow, FortyTurnsBetweenPortraitAndLandscapeWithSwipesBetweenEndNothing)
{
    // Declared first and so destroyed last, after the application that is connected to it.
    const Xvfb server;
    ASSERT_FALSE(server.display.empty()) << "Xvfb could not start";
    const TempPlayerFolder folder;
    ::setenv("DISPLAY", server.display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    Device::SetDpiQuery([] { return 254.0f; });

    constexpr int Turns = 40;
    constexpr int FramesPerTurn = 16;
    Application::Options options;
    options.size = {270, 480};
    options.multisampling = false;
    // 40 turns of 16 frames are 640, and the 60 extra make 700. That range holds 43 multiples of
    // 16, so all the turns still fit if the start costs the first three.
    options.frames = Turns * FramesPerTurn + 60;
    Application application(options);
    ASSERT_TRUE(application.Open());
    ASSERT_TRUE(application.ShowsInPart()) << "the partial copy is not available on this display";
    // Taken after the window is open, so only errors from the run itself are compared.
    const long errorsBefore = XErrorLog::Count();
    GameScene::Build();
    Application::SetTargetFrameRate(1000);

    SDL_Window* window = SDL_GL_GetCurrentWindow();
    long frame = 0;
    int turns = 0;
    bool started = false;
    // Kept outside the listener because the press, the move and the release happen in three
    // successive frames.
    glm::vec2 swipeTo{0.0f};
    const auto listener = Application::FrameStarting().Add([&] {
        ++frame;
        // The click is tried again each frame until it succeeds; the frames spent on it still
        // count in `frame`.
        if (!started) {
            started = UiDriver::Click("StartButton");
            return;
        }
        // Position within a turn: the resize comes at 0 and the swipe at 4 to 6, and the remaining
        // frames let its effects run on towards the next resize.
        const long step = frame % FramesPerTurn;
        if (step == 0 && turns < Turns) {
            // Portrait and landscape in turn, in the middle of whatever the last swipe set moving.
            ++turns;
            if (turns % 2)
                SDL_SetWindowSize(window, 480, 270);
            else
                SDL_SetWindowSize(window, 270, 480);
        } else if (step == 4) {
            // Worked out anew for each swipe, since the centre moves with every turn.
            const glm::vec2 from = Camera::ScreenSize() * 0.5f;
            const glm::vec2 diagonals[] = {{-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
            swipeTo = from + diagonals[turns % 4] * 150.0f;
            Input::InjectPointerDown(from);
        } else if (step == 5) {
            Input::InjectPointerMove(swipeTo);
        } else if (step == 6) {
            Input::InjectPointerUp(swipeTo);
        }
    });
    EXPECT_EQ(application.Run(), 0);
    // The listener captures this function's locals by reference, so it must not stay registered
    // after they are gone.
    Application::FrameStarting().Remove(listener);
    EXPECT_EQ(turns, Turns);
    // Without this check, the test could pass with no partial copy ever made.
    EXPECT_GT(application.FramesShownInPart(), 0);
    EXPECT_EQ(XErrorLog::Count(), errorsBefore) << XErrorLog::Last();

    // An error the server does report (the size of a window that does not exist) is logged, and the
    // process goes on.
    // Xlib through SDL's loader, on a connection of the test's own: the handler serves every connection.
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Geometry =
        int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    void* xlib = SDL_LoadObject("libX11.so.6");
    ASSERT_NE(xlib, nullptr);
    const auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(xlib, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(xlib, "XCloseDisplay"));
    const auto geometry = reinterpret_cast<Geometry>(SDL_LoadFunction(xlib, "XGetGeometry"));
    ASSERT_TRUE(open && close && geometry);
    void* display = open(server.display.c_str());
    ASSERT_NE(display, nullptr);
    unsigned long root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // This request waits for the server's reply, so the error has been handled by the time the
    // call returns and no separate sync is needed.
    geometry(display, 0x3fffffff, &root, &x, &y, &width, &height, &border, &depth);
    close(display);
    EXPECT_EQ(XErrorLog::Count(), errorsBefore + 1);
    EXPECT_NE(XErrorLog::Last().find("X error"), std::string::npos) << XErrorLog::Last();
    ::unsetenv("DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
}
