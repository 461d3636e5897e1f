#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/FramePacer.h"
#include "engine/app/SubBufferCopy.h"
#include "engine/core/Event.h"

class Engine;
class RealClock;
struct SDL_Window;

// The desktop window and its main loop: an SDL window with a GL 3.3 core context, the engine on the
// real-time clock, platform events turned into Input calls, and frames paced at the target frame
// rate (vsync where the driver gives it, our own limiter always, since Xvfb never throttles). When
// nothing on screen would change, the loop sleeps until input or the next moment something can (see
// FramePacer), so an idle menu costs next to nothing.
// Losing focus or being minimised pauses game time; closing the window ends the loop.
class Application {
public:
    struct Options {
        std::string title;  // the window's caption
        glm::ivec2 size{540, 960};
        long frames = -1;            // stop after this many frames; -1 runs until closed
        std::string screenshotPath;  // save the frame once `screenshotAfter` seconds of game time passed
        float screenshotAfter = 0.0f;
        // 4x multisampling; unset takes the renderer's default: off on software rasterisers (llvmpipe),
        // where it doubles the cost of a frame, on for real GPUs.
        std::optional<bool> multisampling;
        // Shown the moment the window and its context are open, before the scene is built: the colour
        // the game's first frame opens on, so the window never shows an empty or black picture first.
        std::optional<glm::vec4> openingColor;
    };

    // Whether a GL_RENDERER string names a software rasteriser.
    static bool SoftwareRenderer(const std::string& renderer);

    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window and the GL context and makes the engine. False, with the reason in the log,
    // when there is no display or no GL.
    bool Open();
    Engine& GetEngine() { return *_engine; }
    // Runs frames until the window closes, the frame count runs out or the screenshot is saved;
    // returns the process's exit code.
    int Run();
#ifdef __EMSCRIPTEN__
    // In a browser page the loop can not block: frames run from the page's animation frames after
    // this returns, and `finished` receives the exit code when the loop ends. Frames a desktop window
    // would sleep through are skipped, and so is every frame of a hidden tab.
    void RunInPage(std::function<void(int)> finished);
#endif
    void RequestQuit() { _quit = true; }
    // Frames drawn in part are shown in part (software GL on X11 with GLX_MESA_copy_sub_buffer).
    bool ShowsInPart() const { return _subBufferCopy && _subBufferCopy->Available(); }
    // Frames shown so far by copying only their changed part.
    long FramesShownInPart() const { return _framesShownInPart; }
    // F11 does the same: the window fills the screen, or returns to its own size and place.
    void ToggleFullScreen();
    bool IsFullScreen() const;

    // Frames per second the loop aims at (CameraController sets 60).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // True when the game pauses (focus lost or minimised), false when it resumes: the sound owner
    // silences itself on it.
    static Event<bool>& PauseChanged() { return Shared().pauseChanged; }
    // Raised once when the application is about to quit, while the engine still runs.
    static Event<>& Quitting() { return Shared().quitting; }
    // Raised before every frame, after the platform's events became input: scripted players inject theirs.
    static Event<>& FrameStarting() { return Shared().frameStarting; }
    // The drawable size in pixels, at start and on every resize (the UI canvas listens).
    static Event<glm::vec2>& ScreenSizeChanged() { return Shared().screenSizeChanged; }

    // Whether a window can be opened: an X or Wayland display, or a video driver named explicitly
    // (SDL_VIDEODRIVER=offscreen renders with no display at all).
    static bool DisplayAvailable();

private:
    bool CreateWindowAndContext(int samples);
    // One pass of the loop: the platform's events, a frame, the screenshot or the frame count, and the
    // frame shown. False when the loop ends.
    bool Iterate();
    int ExitCode() const;
#ifdef __EMSCRIPTEN__
    void PageFrame();
#endif
    void PumpEvents();
    void UpdateDrawableSize();
    void SetPaused(bool paused);
    void SleepUntilInput(double seconds);
    void ReturnFreedMemory();
    glm::vec2 ToScreen(float windowX, float windowY) const;

    Options _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<Engine> _engine;
    RealClock* _clock = nullptr;
    FramePacer _pacer;
    std::unique_ptr<SubBufferCopy> _subBufferCopy;  // software GL on X11: partial frames are shown in part
    glm::ivec2 _windowSize{0};
    glm::ivec2 _drawableSize{0};
    long long _primaryFinger = -1;  // the touch that drives the pointer, -1 when none
    bool _mouseDown = false;
    bool _focused = true;
    bool _minimised = false;
    bool _quit = false;
    bool _shownFirstFrame = false;
    long _framesShownInPart = 0;
    std::chrono::steady_clock::time_point _lastTrim{};
    long _framesRun = 0;
    std::optional<int> _screenshotResult;  // the exit code of a screenshot run, once it was taken
#ifdef __EMSCRIPTEN__
    std::function<void(int)> _finished;
    double _nextFrameAt = 0.0;  // page time in seconds before which no frame is due
    bool _idleWait = false;     // the pacer let the loop sleep until _nextFrameAt or input
#endif
    bool _sdlStarted = false;

    // The running engine's: listeners and the rate go with the engine they were set on.
    struct Events {
        int targetFrameRate = 60;
        Event<bool> pauseChanged;
        Event<> quitting;
        Event<> frameStarting;
        Event<glm::vec2> screenSizeChanged;
    };
    static Events& Shared();
};
