// The game's performance figures in one run, written as JSON (`make bench` writes bench/report.json):
// start-up and idle cost of the real executable, frame cost in a window, and the headless loop's frame
// times, allocations, routines and resident memory over a long session of the built-in player.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameIdentity.h"
#include "devtools/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "input/GestureRecognizer.h"
#include "options/OptionsCanvas.h"
#include "scene/GameScene.h"
#include "screens/GameCanvas.h"
#include "tutorial/Tutorial.h"

// Every heap allocation of this program counts while counting is on.
namespace {
// Off except while an AllocationCount is measuring, so building scenes and reports does not count.
// Both variables are atomic because operator new can run on several threads at once, such as the
// draining threads below.
std::atomic<bool> countAllocations{false};
std::atomic<long long> allocations{0};

// A request for 0 bytes becomes 1, since malloc(0) may return null and operator new may not.
void* Allocate(std::size_t size)
{
    if (countAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// These release what Allocate took from malloc, so the two sides must change together. The sized
// forms ignore the size.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {
using WallClock = std::chrono::steady_clock;
using json = nlohmann::json;

// Counts the allocations of all threads from its construction until Stop or its destruction. The
// counter is shared and the constructor resets it, so only one of these may be alive at a time.
struct AllocationCount {
    AllocationCount()
    {
        allocations = 0;
        countAllocations = true;
    }
    ~AllocationCount() { countAllocations = false; }
    long long Stop()
    {
        // Counting ends before the total is read, so whatever the caller does with the result is
        // not included. The destructor switching it off again changes nothing.
        countAllocations = false;
        return allocations.load();
    }
};

double Milliseconds(WallClock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Picks the nearest sample without interpolating, and takes a copy because it sorts. With 7 values
// and 0.5 the index is 0.5 * 6 + 0.5 = 3.5, cut to 3, the fourth smallest; 0.99 gives 6.44, cut to
// 6, the largest. No samples give 0.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double Mean(const std::vector<double>& values)
{
    double total = 0.0;
    for (double value : values)
        total += value;
    return values.empty() ? 0.0 : total / static_cast<double>(values.size());
}

// CPU time of the calling thread alone, so both readings of a difference must be taken on the same
// thread. Time spent sleeping or waiting does not count.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time of all the process's threads together, so a difference can exceed the wall time that
// passed.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds (user + system) a child has used so far.
double ChildCpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold spaces or parentheses, so
    // splitting starts after the last closing one. The file is empty if the process can not be
    // read, and the result is then 0.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0.0;
    std::vector<std::string> fields;
    // Skips the parenthesis and the space after it.
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos)
            break;
        at = space + 1;
    }
    // Fields after the name start at the state (field 3): utime and stime are fields 14 and 15.
    if (fields.size() < 13)
        return 0.0;
    // The list starts at field 3, so field 14 is at index 14 - 3 = 11 and field 15 at 12. Both are
    // in clock ticks, and sysconf tells how many make a second.
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A child process of the real game whose standard error is read line by line.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& arguments, const std::vector<std::string>& env)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> argStrings{program};
        argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : argStrings)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStrings;
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            const std::string name = entry.substr(0, entry.find('='));
            const bool replaced = std::any_of(env.begin(), env.end(),
                                              [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
            if (!replaced)
                envStrings.push_back(entry);
        }
        for (const std::string& entry : env)
            if (entry.back() != '=')
                envStrings.push_back(entry);
        std::vector<char*> envp;
        for (std::string& entry : envStrings)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        started = WallClock::now();
        if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        _stream = fdopen(pipeEnds[0], "r");
    }
    ~Child()
    {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            Wait();
        }
        if (_stream)
            std::fclose(_stream);
    }

    // Reads standard error until a line contains `last`, noting when a line first contains `earlier` on
    // the way: the wall times since the spawn, or nullopt for what never came.
    std::pair<std::optional<double>, std::optional<double>> WaitForLines(const std::string& earlier,
                                                                         const std::string& last)
    {
        std::optional<double> first;
        char line[4096];
        while (_stream && std::fgets(line, sizeof line, _stream)) {
            if (!first && std::strstr(line, earlier.c_str()))
                first = Milliseconds(WallClock::now() - started);
            if (std::strstr(line, last.c_str()))
                return {first, Milliseconds(WallClock::now() - started)};
        }
        return {first, std::nullopt};
    }
    // Reads standard error until a line contains the text; the wall time since the spawn, or nullopt.
    std::optional<double> WaitForLine(const std::string& text)
    {
        char line[4096];
        while (_stream && std::fgets(line, sizeof line, _stream))
            if (std::strstr(line, text.c_str()))
                return Milliseconds(WallClock::now() - started);
        return std::nullopt;
    }
    // Reads (and drops) whatever else the child writes, so it never blocks on a full pipe.
    void DrainInBackground()
    {
        FILE* stream = std::exchange(_stream, nullptr);
        std::thread([stream] {
            char line[4096];
            while (std::fgets(line, sizeof line, stream)) {
            }
            std::fclose(stream);
        }).detach();
    }
    pid_t Pid() const { return _pid; }
    int Wait()
    {
        int status = 0;
        if (_pid > 0)
            waitpid(_pid, &status, 0);
        _pid = -1;
        return status;
    }
    void Forget() { _pid = -1; }
    void Terminate()
    {
        if (_pid > 0)
            kill(_pid, SIGTERM);
    }

    WallClock::time_point started;

private:
    pid_t _pid = -1;
    FILE* _stream = nullptr;
};

struct Display {
    std::string name;  // "offscreen" or "xvfb"
    // Entries of the form NAME=value for Child, where "NAME=" with nothing after it removes the
    // variable.
    std::vector<std::string> env;
};

// Puts the data folder in front of the given options, so that the measured games keep their files
// in the benchmark's folder and not in the real player's.
std::vector<std::string> GameArguments(const std::filesystem::path& dataDir, std::vector<std::string> more)
{
    std::vector<std::string> arguments{"--data-dir", dataDir.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// From the spawn: until the window shows its opening colour, and until the first frame of the scene.
struct StartUpTimes {
    json openingColour;
    json firstFrame;
};

// Starts the game seven times for three frames each and sums up both times. A run that never
// printed a line adds no sample, so "runs" tells how many times the figures rest on.
StartUpTimes MeasureStartUp(const std::string& game, const Display& display, const std::filesystem::path& dataDir)
{
    std::vector<double> opening;
    std::vector<double> first;
    for (int run = 0; run < 7; ++run) {
        Child child(game, GameArguments(dataDir, {"--frames", "3"}), display.env);
        const auto [colour, frame] = child.WaitForLines("The window shows its opening colour", "First frame on screen");
        // Draining has to start before the wait: a child that fills the pipe with nobody reading
        // would stop in its write, and Wait would never return.
        child.DrainInBackground();
        child.Wait();
        if (colour)
            opening.push_back(*colour);
        if (frame)
            first.push_back(*frame);
    }
    const auto summary = [](const std::vector<double>& times) -> json {
        return {{"median", Percentile(times, 0.5)}, {"min", Percentile(times, 0.0)}, {"runs", times.size()}};
    };
    return {summary(opening), summary(first)};
}

// A player's folder after one whole game, so that the game opens on the menu as it does for anyone who
// has played before (a new player's first start opens the tutorial).
std::filesystem::path ReturningPlayer(const std::string& game, const std::filesystem::path& dataDir)
{
    const std::filesystem::path folder = dataDir / "returning";
    std::filesystem::create_directories(folder);
    Child child(game,
                GameArguments(folder, {"--headless", "--autoplay", "--games", "1", "--seed", "1", "--report",
                                       (folder / "autoplay.json").string()}),
                {});
    child.DrainInBackground();
    child.Wait();
    return folder;
}

// The process's share of one core while a returning player's game sits in the menu, over ten wall
// seconds twice: once the intro (4.5 s) has gone, while the menu's looks play their last rounds (the
// level badge's swim, the skin's flourishes until the player has left the game alone for 15 s), and
// then resting, from 20 s on.
json MeasureIdleMenu(const std::string& game, const Display& display, const std::filesystem::path& playerDir)
{
    Child child(game, GameArguments(playerDir, {}), display.env);
    if (!child.WaitForLine("First frame on screen"))
        return nullptr;
    child.DrainInBackground();
    const auto share = [&] {
        const double cpuBefore = ChildCpuSeconds(child.Pid());
        const auto wallBefore = WallClock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double cpu = ChildCpuSeconds(child.Pid()) - cpuBefore;
        const double wall = Milliseconds(WallClock::now() - wallBefore) / 1000.0;
        return std::pair(cpu / wall, wall);
    };
    std::this_thread::sleep_for(std::chrono::seconds(8));
    const auto [settling, settlingSeconds] = share();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto [resting, restingSeconds] = share();
    child.Terminate();
    child.Wait();
    return {{"core_fraction", resting},
            {"seconds", restingSeconds},
            {"settling_core_fraction", settling},
            {"settling_seconds", settlingSeconds}};
}

// Resident and proportional set of a process, in megabytes, from /proc/PID/smaps_rollup, and of it the
// anonymous memory and the resident part of the brk heap (where most of malloc's blocks live).
json SetSizes(pid_t pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream rollup(proc + "/smaps_rollup");
    json sizes = json::object();
    std::string key;
    double kilobytes = 0.0;
    std::string unit;
    while (rollup >> key) {
        if (key == "Rss:" || key == "Pss:" || key == "Anonymous:") {
            rollup >> kilobytes >> unit;
            sizes[key == "Rss:" ? "rss_mb" : key == "Pss:" ? "pss_mb" : "anonymous_mb"] = kilobytes / 1024.0;
        }
    }
    std::ifstream maps(proc + "/smaps");
    std::string line;
    bool inHeap = false;
    double heap = 0.0;
    while (std::getline(maps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' '))
            inHeap = line.ends_with("[heap]");
        else if (inHeap && line.starts_with("Rss:"))
            heap += std::atof(line.c_str() + 4) / 1024.0;
    }
    sizes["heap_mb"] = heap;
    return sizes;
}

// The window's memory as it rests on a returning player's menu, and beside it the GTK 2048 game's
// (Debian's gnome-2048, when installed) on its board, each alone under the same X server.
json MeasureWindowMemory(const std::string& game, const Display& display, const std::filesystem::path& playerDir)
{
    json result = json::object();
    {
        Child child(game, GameArguments(playerDir, {}), display.env);
        if (child.WaitForLine("First frame on screen")) {
            child.DrainInBackground();
            std::this_thread::sleep_for(std::chrono::seconds(8));
            result["quarrion"] = SetSizes(child.Pid());
        }
        child.Terminate();
        child.Wait();
    }
    const std::string gtk = "/usr/games/gnome-2048";
    if (std::filesystem::exists(gtk)) {
        const std::filesystem::path home = playerDir / "gtk-home";
        std::filesystem::create_directories(home);
        std::vector<std::string> env = display.env;
        env.push_back("HOME=" + home.string());
        env.push_back("GSETTINGS_BACKEND=memory");
        Child child(gtk, {}, env);
        child.DrainInBackground();
        std::this_thread::sleep_for(std::chrono::seconds(8));
        result["gnome_2048"] = SetSizes(child.Pid());
        child.Terminate();
        child.Wait();
    }
    return result;
}

// Game seconds per wall second of the built-in player's headless games (the report's sim_speed).
json MeasureAutoplaySpeed(const std::string& game, const std::filesystem::path& dataDir)
{
    const std::filesystem::path report = dataDir / "speed.json";
    Child child(game, {"--headless", "--autoplay", "--games", "200", "--seed", "1", "--report", report.string()}, {});
    child.DrainInBackground();
    child.Wait();
    std::ifstream file(report);
    const json played = json::parse(file, nullptr, false);
    if (played.is_discarded())
        return nullptr;
    return {{"games", 200},
            {"sim_speed", played.value("sim_speed", 0.0)},
            {"wall_seconds", played.value("wall_seconds", 0.0)}};
}

// Peak resident memory of the headless game after that many games of the built-in player, in its
// own process (a process that drew with GL keeps megabytes of freed heap resident, hiding growth).
double HeadlessResidentMegabytes(const std::string& game, int games, const std::filesystem::path& dataDir)
{
    Child child(game,
                GameArguments(dataDir, {"--headless", "--autoplay", "--games", std::to_string(games), "--seed", "1",
                                        "--report", (dataDir / "autoplay.json").string()}),
                {});
    child.DrainInBackground();
    int status = 0;
    rusage usage{};
    const pid_t pid = child.Pid();
    wait4(pid, &status, 0, &usage);
    child.Forget();
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Starts a virtual X display and returns its process, which the caller must stop and reap. Returns
// nullopt if Xvfb can not be started, and the measurements then go without that display.
std::optional<pid_t> StartXvfb(const std::string& displayName)
{
    std::vector<std::string> arguments{"Xvfb", displayName, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return std::nullopt;
    // The server's socket shows that it has come up: ":124" leads to /tmp/.X11-unix/X124. The loop
    // looks every 50 ms, at most 100 times, so it sleeps for about 5 s at the longest.
    const std::string socket = "/tmp/.X11-unix/X" + displayName.substr(1);
    for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pid;
}

// The game in a window (offscreen GL) while the built-in player plays: CPU per frame of the main
// thread (update, submission and the swap) and of the whole process (with the rasteriser's threads).
json MeasureWindowFrames()
{
    // Set before the application opens, because SDL reads it when it starts its video part. It is
    // removed again at the end so that it does not outlast this measurement.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    constexpr long Frames = 600;
    Application::Options options;
    options.frames = Frames;
    Application application(options);
    if (!application.Open())
        return nullptr;
    Renderer& renderer = application.GetEngine().Service<Renderer>();
    const GameScene::Objects scene = GameScene::Build();
    AutoPlayer::Options playerOptions;
    // Far more games than 600 frames can hold, so the frame limit ends the run and not the player.
    playerOptions.games = 1000;
    AutoPlayer player(scene, playerOptions);
    long frames = 0;
    long drawCalls = 0;
    double threadStart = 0.0;
    double processStart = 0.0;
    std::vector<double> threadCpu;
    // The first seconds (shader compiles, the intro) are start-up, not frames.
    constexpr long Warmup = 120;
    const auto listener = Application::FrameStarting().Add([&] {
        // This runs at the start of a frame, so AfterFrame here closes the previous one. The first
        // call has no earlier frame to close.
        if (frames > 0)
            player.AfterFrame(0.0);
        if (frames > Warmup)
            drawCalls += renderer.LastFrame().drawCalls;
        const double threadNow = ThreadCpuSeconds();
        // The frame numbered 120 only sets the starting points. From the next call on, the
        // thread's CPU time since the previous call is one sample, covering a whole frame from
        // start to start.
        if (frames == Warmup) {
            processStart = ProcessCpuSeconds();
        } else if (frames > Warmup) {
            threadCpu.push_back((threadNow - threadStart) * 1000.0);
        }
        threadStart = threadNow;
        ++frames;
        player.BeforeFrame();
    });
    application.Run();
    // The listener refers to local variables, so it must be gone before this function returns.
    Application::FrameStarting().Remove(listener);
    const double processMs = (ProcessCpuSeconds() - processStart) * 1000.0;
    // The number of samples, used as the divisor: 600 calls leave 600 - 120 - 1 = 479. The lower
    // bound of 1 avoids dividing by zero or a negative number after a run that ended early.
    const auto measured = static_cast<double>(std::max<long>(1, frames - Warmup - 1));
    unsetenv("SDL_VIDEODRIVER");
    return {{"main_thread_cpu_ms_median", Percentile(threadCpu, 0.5)},
            {"main_thread_cpu_ms_mean", Mean(threadCpu)},
            {"process_cpu_ms_per_frame", processMs / measured},
            {"draw_calls_per_frame", static_cast<double>(drawCalls) / measured},
            {"frames", static_cast<long>(measured)}};
}

// Frames of the real headless loop (the game's scene, UI and renderer without GL) in the menu and
// in a game waiting for a gesture: allocations per frame once everything has settled.
json MeasureIdleAllocations()
{
    Random::Seed(1);
    Engine engine;
    UiSystem& ui = engine.Service<UiSystem>();
    engine.Service<Renderer>().SetUiSource([&ui] { return &ui.DrawList(); });
    const GameScene::Objects scene = GameScene::Build();
    constexpr int Frames = 600;
    // All frames, and those in which no routine or tween started (the idle animations start some).
    const auto measure = [&engine] {
        auto& tweens = engine.Service<TweenManager>();
        long long all = 0;
        long long quiet = 0;
        int quietFrames = 0;
        for (int i = 0; i < Frames; ++i) {
            // The totals of routines and tweens started so far. If neither has changed after the
            // frame, nothing began in it and it counts as quiet.
            const auto routines = engine.Routines().StartedCount();
            const auto made = tweens.AddedCount();
            // Created after the totals are read and stopped right after the frame, so only the
            // frame's own allocations are counted.
            AllocationCount count;
            engine.Frame();
            const long long made_now = count.Stop();
            all += made_now;
            if (routines == engine.Routines().StartedCount() && made == tweens.AddedCount()) {
                quiet += made_now;
                ++quietFrames;
            }
        }
        return json{{"all_frames", static_cast<double>(all) / Frames},
                    {"quiet_frames", quietFrames > 0 ? static_cast<double>(quiet) / quietFrames : 0.0},
                    {"quiet_frame_count", quietFrames}};
    };
    engine.RunUntil([&] { return scene.hud->IsPreparedToMenu(); }, 60.0f);
    // Five more seconds of game time let the effects of arriving here die down before measuring;
    // the same is done after the game has started.
    engine.Advance(5.0f);
    const json menu = measure();
    UiDriver::Click("StartButton");
    engine.RunUntil([&] { return scene.gestures->Recognizing(); }, 60.0f);
    engine.Advance(5.0f);
    return {{"menu", menu}, {"play_waiting_for_gesture", measure()}};
}

// The resting screens a player leaves the game on, each reached from a returning player's menu the way a
// finger reaches it (the tutorial's first panel from a new player's first run).
struct RestingScreen {
    const char* name;
    GameScene::Options::TutorialStart tutorial;
    std::function<bool(Engine&, const GameScene::Objects&)> reach;
};

bool Tapped(const std::string& name) { return UiDriver::Tap(name, 30.0f).empty(); }

std::vector<RestingScreen> RestingScreens()
{
    using Start = GameScene::Options::TutorialStart;
    const auto play = [](Engine& engine, const GameScene::Objects& scene) {
        return Tapped("StartButton") && engine.RunUntil([&] { return scene.gestures->Recognizing(); }, 60.0f);
    };
    return {
        {"menu", Start::Never, [](Engine&, const GameScene::Objects&) { return true; }},
        {"tutorial_panel", Start::Always,
         [](Engine& engine, const GameScene::Objects& scene) {
             return engine.RunUntil([&] { return scene.tutorial->IsOpen(); }, 30.0f);
         }},
        {"store_grid", Start::Never, [](Engine&, const GameScene::Objects&) { return Tapped("SkinButton"); }},
        {"store_skin", Start::Never,
         [](Engine&, const GameScene::Objects&) { return Tapped("SkinButton") && Tapped("Content/battery"); }},
        {"options", Start::Never, [](Engine&, const GameScene::Objects&) { return Tapped("SettingsButton"); }},
        {"help", Start::Never, [](Engine&, const GameScene::Objects&) { return Tapped("HelpButton"); }},
        {"stop_dialog", Start::Never,
         [play](Engine& engine, const GameScene::Objects& scene) {
             return play(engine, scene) && Tapped("StopButton");
         }},
        {"ad_offer", Start::Never,
         [play](Engine& engine, const GameScene::Objects& scene) {
             if (!play(engine, scene))
                 return false;
             scene.hud->OpenAdDialog(false);
             return true;
         }},
    };
}

// The window process's share of one core while it rests on each screen: the screen is reached on the
// fixed step, given time to finish what it plays on arrival, and then the window loop runs as it does
// for a player (paced, sleeping when nothing changes) for some wall seconds, with the sound card open.
json MeasureIdleScreens(const Display& display, const std::filesystem::path& dataDir)
{
    for (const std::string& entry : display.env) {
        const std::size_t equals = entry.find('=');
        if (equals + 1 == entry.size())
            unsetenv(entry.substr(0, equals).c_str());
        else
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    constexpr double SettleSeconds = 2.0;
    constexpr double MeasureSeconds = 6.0;
    json table = json::object();
    for (const RestingScreen& screen : RestingScreens()) {
        const std::filesystem::path folder = dataDir / ("idle-" + std::string(screen.name));
        std::filesystem::remove_all(folder);
        Folders::SetPersistentFolder(folder);
        Random::Seed(1);
        Application::Options options;
        Application application(options);
        if (!application.Open())
            return nullptr;
        Engine& engine = application.GetEngine();
        engine.Service<AudioSystem>().OpenDeviceInBackground();
        const GameScene::Objects scene = GameScene::Build({.intro = false, .tutorial = screen.tutorial});
        engine.RunUntil([&] { return scene.hud->IsPreparedToMenu(); }, 60.0f);
        engine.Advance(2.0f);
        if (!screen.reach(engine, scene)) {
            table[screen.name] = nullptr;
            continue;
        }
        // Arrival animations (the help's pictures, the store's tiles) play out before the rest begins.
        engine.Advance(10.0f);
        std::atomic<bool> done{false};
        long frames = 0;
        long framesThen = 0;
        double cpu = 0.0;
        double wall = 0.0;
        std::thread watcher([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(SettleSeconds));
            const double cpuBefore = ProcessCpuSeconds();
            framesThen = frames;
            const auto wallBefore = WallClock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(MeasureSeconds));
            cpu = ProcessCpuSeconds() - cpuBefore;
            wall = Milliseconds(WallClock::now() - wallBefore) / 1000.0;
            done = true;
            // Wakes a loop that sleeps until input.
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        });
        const auto listener = Application::FrameStarting().Add([&] {
            ++frames;
            if (done)
                application.RequestQuit();
        });
        application.Run();
        watcher.join();
        Application::FrameStarting().Remove(listener);
        table[screen.name] = {{"core_fraction", wall > 0.0 ? cpu / wall : 0.0},
                              {"frames_per_second", wall > 0.0 ? static_cast<double>(frames - framesThen) / wall : 0.0},
                              {"seconds", wall}};
        std::cerr << "  " << screen.name << ": " << table[screen.name].dump() << "\n";
    }
    return table;
}

// A board of that many players, the signed-in one ("me") in the middle.
void WriteBoard(const std::filesystem::path& cloud, int players)
{
    std::filesystem::create_directories(cloud / "leaderboards");
    json board = json::object();
    json users = json::object();
    for (int i = 1; i <= players; ++i) {
        const std::string id = "p" + std::to_string(i);
        board[id] = 2 * (players - i) + 1;
        users[id] = {{"name", "Player number " + std::to_string(i)}};
    }
    board["me"] = players;
    users["me"] = {{"name", "Me"}};
    std::ofstream(cloud / "leaderboards" / "Scores.json") << board.dump();
    std::ofstream(cloud / "users.json") << users.dump();
    std::ofstream(cloud / "account.json") << R"({"id": "me", "name": "Me"})";
}

// Opening the ratings over boards of 20, 3,000 and 100,000 players, headless: wall time from the press
// on the ratings button until the list shows its rows (at most two minutes), and a frame's time once it
// stands (the list scrolled, so the rows in view change).
json MeasureRatings(const std::filesystem::path& dataDir)
{
    json result = json::object();
    for (const int players : {20, 3000, 100000}) {
        const std::filesystem::path cloud = dataDir / ("ratings-" + std::to_string(players));
        std::filesystem::remove_all(cloud);
        WriteBoard(cloud, players);
        Folders::SetPersistentFolder(dataDir / ("ratings-player-" + std::to_string(players)));
        Random::Seed(1);
        Engine engine;
        UiSystem& ui = engine.Service<UiSystem>();
        engine.Service<Renderer>().SetUiSource([&ui] { return &ui.DrawList(); });
        engine.Service<PlatformServices>().SetServices(
            std::make_unique<LocalGameServices>(cloud, PlatformServices::SavedGameMagic()));
        const GameScene::Objects scene = GameScene::Build();
        engine.RunUntil([&] { return scene.hud->IsPreparedToMenu(); }, 60.0f);
        engine.Advance(2.0f);
        if (!Tapped("SettingsButton"))
            return nullptr;
        engine.Advance(2.0f);
        const auto began = WallClock::now();
        UiDriver::Click("RatingButton");
        bool shown = false;
        while (!shown && Milliseconds(WallClock::now() - began) < 120000.0) {
            engine.Frame();
            shown = !scene.options->Records().empty();
        }
        const double openMs = Milliseconds(WallClock::now() - began);
        json figures = {{"open_ms", shown ? json(openMs) : json(nullptr)}, {"shown", shown}};
        if (shown) {
            engine.Advance(2.0f);
            std::vector<double> frames;
            for (int i = 0; i < 120; ++i) {
                const auto start = WallClock::now();
                engine.Frame();
                frames.push_back(std::chrono::duration<double, std::micro>(WallClock::now() - start).count());
            }
            figures["frame_us_median"] = Percentile(frames, 0.5);
        }
        result[std::to_string(players)] = figures;
        std::cerr << "  ratings over " << players << " players: " << figures.dump() << "\n";
    }
    return result;
}

// A long session of the built-in player on the fixed-step clock.
json MeasureLongSession(int games)
{
    Random::Seed(1);
    Engine engine;
    engine.Service<UiSystem>();
    const GameScene::Objects scene = GameScene::Build();
    AutoPlayer::Options playerOptions;
    playerOptions.games = games + 10;
    AutoPlayer player(scene, playerOptions);
    std::vector<double> early;
    std::vector<double> late;
    json result;
    long long turnsBefore = 0;
    AllocationCount* counting = nullptr;
    std::optional<AllocationCount> count;
    int seen = 0;
    while (!player.Finished()) {
        player.BeforeFrame();
        const auto began = WallClock::now();
        engine.Frame();
        const double us = std::chrono::duration<double, std::micro>(WallClock::now() - began).count();
        player.AfterFrame(us);
        const int played = player.GamesPlayed();
        if (played < 10)
            early.push_back(us);
        else if (played >= games)
            late.push_back(us);
        if (played == seen)
            continue;
        seen = played;
        if (played == 10) {
            turnsBefore = player.Report(0.0, 0.0)["turns"].get<long long>();
            count.emplace();
            counting = &*count;
        } else if (played == 20 && counting) {
            const long long made = counting->Stop();
            const long long turns = player.Report(0.0, 0.0)["turns"].get<long long>() - turnsBefore;
            result["allocations_per_turn"] = turns > 0 ? static_cast<double>(made) / static_cast<double>(turns) : 0.0;
            counting = nullptr;
            count.reset();
        } else if (played == games) {
            result["running_routines_after_1000_games"] = engine.Routines().RunningCount();
        } else if (played % 100 == 0) {
            std::cerr << "  " << played << " games\n";
        }
    }
    result["games"] = games;
    result["frame_us_first_10_games"] = {{"median", Percentile(early, 0.5)},
                                         {"p99", Percentile(early, 0.99)},
                                         {"mean", Mean(early)}};
    result["frame_us_after_1000_games"] = {{"median", Percentile(late, 0.5)},
                                           {"p99", Percentile(late, 0.99)},
                                           {"mean", Mean(late)}};
    return result;
}
}

int main(int argc, char** argv)
{
    std::string out = "bench/report.json";
    std::string gameOverride;
    bool childrenOnly = false;
    // Only the resting screens' table, printed (a quick look while working on one of them).
    bool idleScreensOnly = false;
    bool ratingsOnly = false;
    bool memoryOnly = false;
    int games = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--children-only")
            childrenOnly = true;
        else if (option == "--idle-screens-only")
            idleScreensOnly = true;
        else if (option == "--ratings-only")
            ratingsOnly = true;
        else if (option == "--memory-only")
            memoryOnly = true;
        else if (i + 1 >= argc)
            break;
        else if (option == "--out")
            out = argv[++i];
        else if (option == "--games")
            games = std::atoi(argv[++i]);
        else if (option == "--game")
            gameOverride = argv[++i];
    }
    char* base = SDL_GetBasePath();
    const std::filesystem::path benchDir = base ? std::filesystem::path(base) : std::filesystem::current_path();
    SDL_free(base);
    const std::filesystem::path buildDir = benchDir.parent_path().parent_path();
    GameIdentity::Apply();
    setenv(GameIdentity::AssetsVariable, (buildDir / "assets").c_str(), 0);
    // --game measures another build of the executable (an older one, for before-and-after figures).
    const std::string game = gameOverride.empty() ? (buildDir / "quarrion").string() : gameOverride;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("quarrion-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    Log::SetQuiet(true);

    if (ratingsOnly) {
        const json ratings = MeasureRatings(dataDir);
        std::filesystem::remove_all(dataDir);
        std::cout << ratings.dump(2) << "\n";
        return 0;
    }
    json report;
    std::vector<Display> displays{{"offscreen", {"SDL_VIDEODRIVER=offscreen", "DISPLAY="}}};
    const std::string xDisplay = ":" + std::to_string(90 + getpid() % 400);
    const std::optional<pid_t> xvfb = StartXvfb(xDisplay);
    if (xvfb)
        displays.push_back({"xvfb", {"DISPLAY=" + xDisplay, "SDL_VIDEODRIVER="}});
    if (idleScreensOnly) {
        const json table = xvfb ? MeasureIdleScreens(displays.back(), dataDir) : json(nullptr);
        unsetenv("DISPLAY");
        if (xvfb) {
            kill(*xvfb, SIGTERM);
            waitpid(*xvfb, nullptr, 0);
        }
        std::filesystem::remove_all(dataDir);
        std::cout << table.dump(2) << "\n";
        return table.is_null() ? 1 : 0;
    }
    const std::filesystem::path returning = ReturningPlayer(game, dataDir);
    if (memoryOnly) {
        const json memory = xvfb ? MeasureWindowMemory(game, displays.back(), returning) : json(nullptr);
        unsetenv("DISPLAY");
        if (xvfb) {
            kill(*xvfb, SIGTERM);
            waitpid(*xvfb, nullptr, 0);
        }
        std::filesystem::remove_all(dataDir);
        std::cout << memory.dump(2) << "\n";
        return memory.is_null() ? 1 : 0;
    }
    for (const Display& display : displays) {
        std::cerr << "start-up and idle menu, " << display.name << "\n";
        const StartUpTimes times = MeasureStartUp(game, display, dataDir);
        report["start_to_opening_colour_ms"][display.name] = times.openingColour;
        report["start_to_first_frame_ms"][display.name] = times.firstFrame;
        report["idle_menu"][display.name] = MeasureIdleMenu(game, display, returning);
    }
    if (xvfb) {
        std::cerr << "window memory on the menu, xvfb\n";
        report["window_memory_menu_xvfb"] = MeasureWindowMemory(game, displays.back(), returning);
    }
    std::cerr << "autoplay speed, headless\n";
    report["headless_autoplay"] = MeasureAutoplaySpeed(game, dataDir);
    std::cerr << "resident memory, headless\n";
    report["resident_mb_after_10_games"] = HeadlessResidentMegabytes(game, 10, dataDir);
    report["resident_mb_after_1000_games"] = HeadlessResidentMegabytes(game, games, dataDir);
    report["resident_mb_growth"] =
        report["resident_mb_after_1000_games"].get<double>() - report["resident_mb_after_10_games"].get<double>();
    // In this process, after the children whose peak memory is read: a child's peak counts its parent's
    // memory at the spawn, and the windows opened here make this process large.
    if (xvfb && !childrenOnly) {
        std::cerr << "resting screens, xvfb\n";
        report["idle_screens_xvfb"] = MeasureIdleScreens(displays.back(), dataDir);
    }
    if (xvfb) {
        unsetenv("DISPLAY");
        kill(*xvfb, SIGTERM);
        waitpid(*xvfb, nullptr, 0);
    }
    if (childrenOnly) {
        std::cout << report.dump(2) << "\n";
        return 0;
    }
    std::cerr << "frames in a window (offscreen GL)\n";
    report["window_frame"] = MeasureWindowFrames();
    std::cerr << "idle frames, headless\n";
    report["allocations_per_idle_frame"] = MeasureIdleAllocations();
    std::cerr << "ratings, headless\n";
    report["ratings_open"] = MeasureRatings(dataDir);
    std::cerr << "long session, headless\n";
    report["headless_session"] = MeasureLongSession(games);
    std::filesystem::remove_all(dataDir);

    std::ofstream file(out);
    file << report.dump(2) << "\n";
    std::cout << report.dump(2) << "\n";
    return file ? 0 : 1;
}
