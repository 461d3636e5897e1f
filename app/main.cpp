#include <iostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "scene/FirstLookScene.h"

namespace {
constexpr long HeadlessDefaultFrames = 600;

int RunHeadless(const CommandLine& options)
{
    Engine engine;
    // The same services as with a window, minus GL: the renderer still builds its frames.
    UiSystem& ui = engine.Service<UiSystem>();
    engine.Service<Renderer>().SetUiSource([&ui] { return &ui.DrawList(); });
    FirstLookScene::Build();
    const long count = options.frames < 0 ? HeadlessDefaultFrames : options.frames;
    for (long i = 0; i < count; ++i)
        engine.Frame();
    Log::Info("Ran " + std::to_string(count) + " frames");
    return 0;
}
}

int main(int argc, char** argv)
{
    const CommandLine::Result parsed = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Ok()) {
        std::cerr << "quarrion: " << parsed.error << "\n" << CommandLine::Usage();
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (options.seed)
        Random::Seed(*options.seed);
    if (options.headless)
        return RunHeadless(options);

    if (!Application::DisplayAvailable()) {
        std::cerr << "quarrion: no display to open the window on. Run it in a desktop session, or:\n"
                     "  xvfb-run -a -s '-screen 0 1280x1024x24' quarrion         (a virtual X display)\n"
                     "  SDL_VIDEODRIVER=offscreen quarrion --screenshot out.png  (GL with no display)\n"
                     "  quarrion --headless --frames 600                         (no window at all)\n";
        return 1;
    }
    Application::Options window;
    window.size = options.size;
    window.frames = options.frames;
    window.screenshotPath = options.screenshotPath;
    window.screenshotAfter = options.screenshotAfter.value_or(0.0f);
    Application application(window);
    if (!application.Open())
        return 1;
    FirstLookScene::Build();
    return application.Run();
}
