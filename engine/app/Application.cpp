#include "engine/app/Application.h"
#include "engine/app/StopSignal.h"
#include "engine/app/XErrorLog.h"

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdlib>
#include <exception>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/Engine.h"
#include "engine/app/Keyboard.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/web/Browser.h"
#endif

namespace {
void SetContextAttributes(int samples)
{
#ifdef __EMSCRIPTEN__
    // WebGL2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}
}

Application::Application(Options options) : _options(std::move(options)) {}

Application::~Application()
{
    // The GL objects go with the renderer, which goes with the engine, while the context still lives.
    if (_engine) {
        if (auto* renderer = _engine->FindService<Renderer>())
            renderer->AttachDevice(nullptr);
        _engine.reset();
    }
    if (_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window)
        SDL_DestroyWindow(_window);
    Gamepads::Close();
    if (_sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool Application::DisplayAvailable()
{
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

Application::Events& Application::Shared() { return Engine::State<Events>(); }

int Application::TargetFrameRate() { return Shared().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) { Shared().targetFrameRate = framesPerSecond; }

bool Application::Open()
{
    if (!DisplayAvailable()) {
        Log::Error("No display: run under a desktop session, under `xvfb-run -a`, with SDL_VIDEODRIVER=offscreen, "
                   "or with --headless");
        return false;
    }
    // One primary pointer: a mouse click must not come back as a touch too.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("The window can not open: ") + SDL_GetError());
        return false;
    }
    _sdlStarted = true;

    // A plain context first: it tells which renderer this is, and software ones keep it.
    bool created = CreateWindowAndContext(0);
    if (created) {
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
        const bool software = SoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        if (_options.multisampling.value_or(!software)) {
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
            SDL_DestroyWindow(_window);
            _context = nullptr;
            _window = nullptr;
            // Drivers without multisampling get a plain context again.
            created = CreateWindowAndContext(4) || CreateWindowAndContext(0);
        }
    }
    if (!created) {
        Log::Error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    XErrorLog::Install();
    const bool software = SoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
#ifndef __EMSCRIPTEN__
    // A page's frames come with the browser's animation frames.
    if (SDL_GL_SetSwapInterval(1) != 0)
        Log::Info("No vsync here: frames are paced by the game's own limiter");
#endif
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    auto clock = std::make_unique<RealClock>();
    _clock = clock.get();
    _engine = std::make_unique<Engine>(std::move(clock));
    Renderer& renderer = _engine->Service<Renderer>();
    try {
        auto device = std::make_unique<GlDevice>();
        GLint sampleBuffers = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
#ifdef __EMSCRIPTEN__
        // A page's canvas does not keep its picture between frames: every frame is drawn whole.
        const bool keepsBackBuffer = false;
        (void)software;
#else
        const bool keepsBackBuffer = software && sampleBuffers == 0;
#endif
        device->SetPartialRedraw(keepsBackBuffer);
        if (keepsBackBuffer)
            _subBufferCopy = std::make_unique<SubBufferCopy>(_window);
        renderer.AttachDevice(std::move(device));
    } catch (const std::exception& error) {
        Log::Error(std::string("The renderer can not start: ") + error.what());
        return false;
    }
    UiSystem& ui = _engine->Service<UiSystem>();
    renderer.SetUiSource([&ui] { return &ui.DrawList(); });
    UpdateDrawableSize();
    if (_options.openingColor) {
        const glm::vec4 color = *_options.openingColor;
        glClearColor(color.x, color.y, color.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(_window);
        Log::Info("The window shows its opening colour");
    }
    return true;
}

bool Application::SoftwareRenderer(const std::string& renderer)
{
    // Matches by substring, case-sensitively, because drivers add details such as versions around
    // the name.
    for (const char* name : {"llvmpipe", "softpipe", "SWR", "Software Rasterizer", "swrast"})
        if (renderer.find(name) != std::string::npos)
            return true;
    return false;
}

// Expects both pointers to be null on entry and leaves them null on failure, so that the caller
// can try again at once with another sample count.
bool Application::CreateWindowAndContext(int samples)
{
    SetContextAttributes(samples);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.size.x,
                               _options.size.y, flags);
    if (_window)
        _context = SDL_GL_CreateContext(_window);
    if (_context)
        return true;
    if (_window)
        SDL_DestroyWindow(_window);
    _window = nullptr;
    return false;
}

void Application::UpdateDrawableSize()
{
    SDL_GetWindowSize(_window, &_windowSize.x, &_windowSize.y);
    SDL_GL_GetDrawableSize(_window, &_drawableSize.x, &_drawableSize.y);
    _drawableSize = glm::max(_drawableSize, glm::ivec2(1));
    _windowSize = glm::max(_windowSize, glm::ivec2(1));
    Camera::SetScreenSize(glm::vec2(_drawableSize));
    _engine->Service<Renderer>().SetDrawableSize(_drawableSize);
    _engine->Service<UiSystem>().SetScreenSize(glm::vec2(_drawableSize));
    ScreenSizeChanged().Invoke(glm::vec2(_drawableSize));
}

glm::vec2 Application::ToScreen(float windowX, float windowY) const
{
    // Window points, y down from the top, to drawable pixels, y up from the bottom.
    const glm::vec2 scale = glm::vec2(_drawableSize) / glm::vec2(_windowSize);
    // For a 540x960 window with a 1080x1920 drawable the scale is 2, so window point (270, 240)
    // becomes (540, (960 - 240) * 2) = (540, 1440).
    return {windowX * scale.x, (static_cast<float>(_windowSize.y) - windowY) * scale.y};
}

void Application::SetPaused(bool paused)
{
    // A screenshot run is unattended: a window manager's focus games must not stop its clock.
    if (!_options.screenshotPath.empty())
        paused = _minimised;
    if (paused == _clock->Paused())
        return;
    _clock->SetPaused(paused);
    PauseChanged().Invoke(paused);
}

void Application::PumpEvents()
{
    if (StopSignal::Received())
        _quit = true;
#ifdef __EMSCRIPTEN__
    // The browser's back is the game's back, as Escape is on a desktop.
    for (int presses = Browser::TakeBackPresses(); presses > 0; --presses) {
        Input::InjectKey(Input::Key::Escape, true);
        Input::InjectKey(Input::Key::Escape, false);
    }
#endif
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateDrawableSize();
                _engine->Service<Renderer>().Invalidate();
                break;
            case SDL_WINDOWEVENT_EXPOSED: _engine->Service<Renderer>().Invalidate(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: _minimised = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: _minimised = false; break;
            default: break;
            }
            SetPaused(!_focused || _minimised);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                _primaryFinger < 0) {
                _mouseDown = true;
                Input::InjectPointerDown(
                    ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && _primaryFinger < 0)
                Input::InjectPointerMove(
                    ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                Input::InjectPointerUp(
                    ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
            if (_primaryFinger < 0 && !_mouseDown) {
                _primaryFinger = event.tfinger.fingerId;
                Input::InjectPointerDown(glm::vec2(event.tfinger.x, 1.0f - event.tfinger.y) * glm::vec2(_drawableSize));
            }
            break;
        case SDL_FINGERMOTION:
            if (event.tfinger.fingerId == _primaryFinger)
                Input::InjectPointerMove(glm::vec2(event.tfinger.x, 1.0f - event.tfinger.y) * glm::vec2(_drawableSize));
            break;
        case SDL_FINGERUP:
            if (event.tfinger.fingerId == _primaryFinger) {
                _primaryFinger = -1;
                Input::InjectPointerUp(glm::vec2(event.tfinger.x, 1.0f - event.tfinger.y) * glm::vec2(_drawableSize));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat == 0)
                Keyboard::Handle(event.key.keysym.sym, event.type == SDL_KEYDOWN, [this] { ToggleFullScreen(); });
            break;
        }
        default: Gamepads::HandleEvent(event); break;
        }
    }
}

void Application::SleepUntilInput(double seconds)
{
    using Clock = std::chrono::steady_clock;
    // An endless wait is never converted to a clock duration, which could overflow; its end time
    // is simply not used.
    const bool forever = seconds >= FramePacer::Forever;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(forever ? 0.0 : seconds));
    // In slices, so that a stop signal is seen within half a second however long the sleep.
    constexpr int SliceMs = 500;
    while (!StopSignal::Received()) {
        int slice = SliceMs;
        if (!forever) {
            // Rounded up: a wake a fraction of a millisecond early would find what it waited for not yet due.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0)
                return;
            // A sleep of 1.2 seconds runs as slices of about 500, 500 and 200 ms.
            slice = static_cast<int>(std::min<long long>(left, SliceMs));
        }
        // With a null event pointer SDL leaves the event in the queue, so the next PumpEvents
        // still handles it.
        if (SDL_WaitEventTimeout(nullptr, slice) != 0)
            return;
    }
}

void Application::ReturnFreedMemory()
{
#if defined(__GLIBC__)
    // What start-up and the busy stretch before a rest freed (the fonts' and pictures' working buffers,
    // the help's painting) stays resident in the allocator's free lists until it is handed back. Once a
    // rest begins, and not more than every half minute, it is.
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    if (_lastTrim != Clock::time_point{} && now - _lastTrim < std::chrono::seconds(30))
        return;
    _lastTrim = now;
    malloc_trim(0);
#endif
}

void Application::ToggleFullScreen()
{
    if (!_window)
        return;
    // The desktop's own mode: no change of video mode, so the switch is quick and the drawable size
    // simply changes (the resize event lays everything out again).
    const Uint32 mode = IsFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(_window, mode) != 0)
        Log::Error(std::string("Full screen could not be switched: ") + SDL_GetError());
    UpdateDrawableSize();
    _engine->Service<Renderer>().Invalidate();
}

bool Application::IsFullScreen() const
{
    // The desktop flag consists of several bits, one of them shared with ordinary full screen, so
    // the whole mask has to match.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Application::Iterate()
{
    PumpEvents();
    if (_quit)
        return false;
    FrameStarting().Invoke();
    _engine->Frame();
    ++_framesRun;

    if (!_options.screenshotPath.empty() &&
        Time::TimeAsDouble() + Time::Epsilon >= static_cast<double>(_options.screenshotAfter)) {
        glm::ivec2 size{0};
        const auto pixels = _engine->Service<Renderer>().CaptureNow(1, size);
        const bool saved = Png::Save(_options.screenshotPath, pixels, size);
        if (saved)
            Log::Info("Saved " + _options.screenshotPath + " after " + std::to_string(Time::time()) + " s");
        _screenshotResult = saved ? 0 : 1;
        return false;
    }
    if (_options.frames >= 0 && _framesRun >= _options.frames)
        return false;

    // An unchanged frame is neither drawn nor shown: the window keeps the last one.
    Renderer& renderer = _engine->Service<Renderer>();
    if (renderer.DrewLastFrame()) {
        GlDevice* device = renderer.Device();
        // The whole frame is swapped after a size change: a part is shown only of a frame drawn at the
        // window's current size.
        if (_subBufferCopy && _subBufferCopy->Available() && device && device->DrewInPart() &&
            _subBufferCopy->Copy(device->LastPart(), _drawableSize)) {
            device->ShownByCopy();
            ++_framesShownInPart;
        } else {
            SDL_GL_SwapWindow(_window);
            if (device && device->DrewInPart())
                renderer.Invalidate();
        }
        if (!_shownFirstFrame)
            Log::Info("First frame on screen");
        _shownFirstFrame = true;
    }
    return true;
}

int Application::ExitCode() const
{
    if (_screenshotResult)
        return *_screenshotResult;
    const int signal = StopSignal::Received();
    return signal ? StopSignal::ExitCode(signal) : 0;
}

int Application::Run()
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now();
    Renderer& renderer = _engine->Service<Renderer>();
    // A screenshot reads the back buffer after its frame, so that frame must have been drawn.
    renderer.SetSkipUnchanged(_options.screenshotPath.empty());
    // Pads plugged in now are announced as added by the first events; later ones when they come.
    if (_options.screenshotPath.empty())
        Gamepads::Open();
    while (Iterate()) {
        const int rate = TargetFrameRate() > 0 ? TargetFrameRate() : 60;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        // A scene in which nothing changes is not run at the frame rate. Runs of a set number of frames
        // and screenshot runs are measurements: they run every frame.
        if (const double idle = _pacer.NextFrameIn(*_engine, 1.0 / rate);
            _options.frames < 0 && _options.screenshotPath.empty() && !_minimised && idle > 1.0 / rate) {
            ReturnFreedMemory();
            SleepUntilInput(idle);
            _clock->AllowLongStep();
            deadline = Clock::now();
            continue;
        }
        // A minimised window draws nothing anyone sees: idle gently.
        deadline += _minimised ? period * 6 : period;
        const auto now = Clock::now();
        if (deadline < now - period) {
            deadline = now;
        } else {
            // Sleep until the next frame is due, waking at once for the player's input.
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
            if (wait > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) == 0)
                std::this_thread::sleep_until(deadline);
        }
    }
    Quitting().Invoke();
    return ExitCode();
}

#ifdef __EMSCRIPTEN__
void Application::RunInPage(std::function<void(int)> finished)
{
    _finished = std::move(finished);
    _engine->Service<Renderer>().SetSkipUnchanged(_options.screenshotPath.empty());
    if (_options.screenshotPath.empty())
        Gamepads::Open();
    emscripten_set_main_loop_arg([](void* application) { static_cast<Application*>(application)->PageFrame(); }, this,
                                 0, false);
}

void Application::PageFrame()
{
    const double now = emscripten_get_now() / 1000.0;
    const int rate = TargetFrameRate() > 0 ? TargetFrameRate() : 60;
    const double period = 1.0 / rate;
    const bool measuring = _options.frames >= 0 || !_options.screenshotPath.empty();
    const bool input = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || Browser::BackPressesWaiting();
    // A hidden tab shows nothing: no frame runs until it is shown again (its event is input).
    if (_minimised && !input && !measuring)
        return;
    if (!measuring) {
        // While the pacer lets the loop sleep, only input or the end of the sleep runs the next frame;
        // otherwise frames come at the target rate on faster screens too (a little early rather than
        // a whole screen refresh late).
        if (_idleWait && !input && now < _nextFrameAt)
            return;
        if (!_idleWait && now < _nextFrameAt - period * 0.25)
            return;
    }
    if (_idleWait)
        _clock->AllowLongStep();
    if (!Iterate()) {
        emscripten_cancel_main_loop();
        Quitting().Invoke();
        if (auto finished = std::move(_finished))
            finished(ExitCode());
        return;
    }
    const double idle = _pacer.NextFrameIn(*_engine, period);
    _idleWait = !measuring && idle > period;
    _nextFrameAt = now + (_idleWait ? idle : period);
}
#endif
