#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameIdentity.h"
#include "devtools/AutoPlayer.h"
#include "devtools/ScenarioRunner.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/LimitSignals.h"
#include "engine/app/StopSignal.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaveData.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "feedback/GameSounds.h"
#include "feedback/SoundManager.h"
#include "powers/SkinsData.h"
#include "scene/GameScene.h"
#include "scene/SkinPictures.h"
#include "screens/HudSprites.h"
#include "screens/IntroCanvas.h"
#include "util/Screenshoter.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/Browser.h"
#endif

namespace {
constexpr long HeadlessDefaultFrames = 600;
constexpr const char* PlayerFolderLock = "quarrion.lock";

AutoPlayer::Options PlayerOptions(const CommandLine& options)
{
    AutoPlayer::Options player;
    player.games = options.games.value_or(1);
    player.seed = options.seed.value_or(1);
    player.checkInvariants = options.checkInvariants;
    player.skin = options.skin;
    player.settlesIntoRecord = !options.dataDir.empty();
    player.quitAfterTurns = options.quitAfterTurns;
    player.continueSaved = options.continueSaved;
    player.tutorial = options.tutorial;
    return player;
}

GameScene::Options::TutorialStart TutorialStart(const CommandLine& options)
{
    return options.tutorial ? GameScene::Options::TutorialStart::Always : GameScene::Options::TutorialStart::FirstRun;
}

int RunHeadless(const CommandLine& options)
{
    if (!options.scenarioPath.empty())
        return ScenarioRunner::RunFile(options.scenarioPath, std::cout, std::cerr, !options.dataDir.empty());
    if (options.autoplay)
        return AutoPlayer::RunHeadless(PlayerOptions(options), options.reportPath.value_or("-"));
    Engine engine;
    // The same services as with a window, minus GL: the renderer still builds its frames.
    UiSystem& ui = engine.Service<UiSystem>();
    engine.Service<Renderer>().SetUiSource([&ui] { return &ui.DrawList(); });
    GameScene::Build({.intro = true, .tutorial = TutorialStart(options)});
    const long count = options.frames < 0 ? HeadlessDefaultFrames : options.frames;
    for (long i = 0; i < count; ++i)
        engine.Frame();
    Application::Quitting().Invoke();
    Log::Info("Ran " + std::to_string(count) + " frames");
    return 0;
}
}

namespace {
int SaveSkinPictures(const SkinsData& skins, const std::string& path)
{
    glm::ivec2 size{0};
    const std::vector<std::uint8_t> sheet = SkinPictures::ContactSheet(skins, 6, size);
    if (!Png::Save(path, sheet, size)) {
        std::cerr << "quarrion: could not write " << path << "\n";
        return 1;
    }
    return 0;
}

// The application's icon: the voxel in the starting skin, shot as the store shoots its pictures.
int SaveIcon(const SkinsData& skins, int size, const std::string& path)
{
    const SkinData* voxel = skins.Find(SkinsData::StartingSkinName);
    const std::vector<std::uint8_t> pixels = voxel ? SkinPictures::Icon(*voxel, size) : std::vector<std::uint8_t>();
    if (pixels.empty()) {
        std::cerr << "quarrion: could not render the icon\n";
        return 1;
    }
    if (!Png::Save(path, pixels, {size, size})) {
        std::cerr << "quarrion: could not write " << path << "\n";
        return 1;
    }
    return 0;
}

// What a windowed run keeps while its frames run: on a desktop for the blocking loop, in a browser
// page for the page's life, since the page's frames run after main has returned.
struct WindowedRun {
    WindowedRun(CommandLine commandLine, Application::Options window)
        : options(std::move(commandLine)), application(std::move(window))
    {
    }
    CommandLine options;
    Application application;
    std::unique_ptr<AutoPlayer> player;
    bool started = false;
    std::chrono::steady_clock::time_point began;
};

// The loop has ended with this code: the built-in player's report, if it played.
int FinishWindowedRun(WindowedRun& run, int code)
{
    if (!run.player)
        return code;
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.began).count();
    return AutoPlayer::WriteReport(run.player->Report(wallSeconds, Time::TimeAsDouble()),
                                   run.options.reportPath.value_or("-"))
               ? code
               : 1;
}

int RunGame(const std::vector<std::string>& arguments)
{
    LimitSignals::Ignore();
    GameIdentity::Apply();
    const CommandLine::Result parsed = CommandLine::Parse(arguments);
    if (!parsed.Ok()) {
        std::cerr << "quarrion: " << parsed.error << "\n" << CommandLine::Usage();
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    StopSignal::Install(options.headless ? StopSignal::Mode::ExitAtOnce : StopSignal::Mode::Request);
    if (options.seed)
        Random::Seed(*options.seed);
    if (!options.language.empty())
        Device::SetLanguage(options.language);
    if (!options.dataDir.empty())
        Folders::SetPersistentFolder(options.dataDir);
#ifdef __EMSCRIPTEN__
    else
        Folders::SetPersistentFolder(Browser::PlayerFolder);
    SaveData::SetAfterWrite(&Browser::PersistPlayerFolder);
#endif
    // One player, one writer: two games on one player's folder would overwrite each other's record.
    // Runs given no player's folder take the lock only when a player plays them (the window with no
    // frame count, screenshot or pictures to take): timed runs in tests share the default folder.
    const bool playerRun = !options.headless && options.frames < 0 && options.screenshotPath.empty() &&
                           options.skinPicturesPath.empty() && options.iconPath.empty();
    std::optional<FolderLock> playerLock;
#ifdef __EMSCRIPTEN__
    // A page's folder is the tab's own copy in memory, and the run outlives main: no lock to hold.
    const bool locks = false;
    (void)playerRun;
#else
    const bool locks = !options.dataDir.empty() || playerRun;
#endif
    if (locks) {
        std::string error;
        playerLock = FolderLock::Acquire(Folders::PersistentFolder(), PlayerFolderLock, &error);
        if (!playerLock) {
            std::cerr << "quarrion: the player's folder " << Folders::PersistentFolder().string()
                      << " is in use by another Quarrion (" << error << "); close that one first\n";
            return 3;
        }
    }
    PlatformServices::SetCloudFolder(options.cloudDir.empty() ? PlatformServices::CloudFolderSetting()
                                                              : std::filesystem::path(options.cloudDir));
    PlatformServices::SetServicesUrl(options.servicesUrl.empty() ? PlatformServices::ServicesUrlSetting()
                                                                 : options.servicesUrl);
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
    window.title = GameIdentity::Title;
    window.size = options.size;
    window.frames = options.frames;
    window.screenshotPath = options.screenshotPath;
    window.screenshotAfter = options.screenshotAfter.value_or(0.0f);
    window.multisampling = options.multisampling;
    // The intro opens on its sheet: the window shows that colour while the scene is built.
    const bool picturesOnly = !options.skinPicturesPath.empty() || !options.iconPath.empty();
    if (!picturesOnly)
        window.openingColor = IntroCanvas::OpeningColor();
    // The sounds and the HUD's pictures are made in code and the fonts read from their files, none of
    // which needs the window or the engine: they are made while the window and its GL context open
    // (in a page, which has one thread, before).
    auto makeContent = [] {
        GameSounds::Shared();
        HudSprites::PaintAll();
        Font::Default(false);
        Font::Default(true);
    };
#ifdef __EMSCRIPTEN__
    makeContent();
#else
    std::thread content(makeContent);
#endif
    auto run = std::make_unique<WindowedRun>(options, window);
    Application& application = run->application;
    const bool opened = application.Open();
#ifndef __EMSCRIPTEN__
    content.join();
#endif
    if (!opened)
        return 1;
        // With a window the game is heard and felt; headless runs stay on the silent backends.
#ifdef __EMSCRIPTEN__
    // The page's sound starts suspended and is resumed by the player's first touch (web/page.js).
    application.GetEngine().Service<AudioSystem>().OpenDevice();
#else
    application.GetEngine().Service<AudioSystem>().OpenDeviceInBackground();
#endif
    application.GetEngine().Service<Haptics>().OpenDevice();
    // The intro's logos play for a player; pictures of the skins are taken without them.
    const GameScene::Objects scene = GameScene::Build({.intro = !picturesOnly, .tutorial = TutorialStart(options)});
    if (!options.skinPicturesPath.empty())
        return SaveSkinPictures(*scene.skins, options.skinPicturesPath);
    if (!options.iconPath.empty())
        return SaveIcon(*scene.skins, options.iconSize, options.iconPath);
    // The screenshot key (P) saves numbered pictures in the screenshots folder, with a click.
    const std::filesystem::path shots = Folders::ScreenshotsFolder();
    auto& screenshoter = GameObject::Create("Screenshoter").AddComponent<Screenshoter>(shots.string(), 1);
    const Ref<SoundManager> sound(scene.sound);
    screenshoter.Taken.Add([sound](const std::string&) {
        if (sound)
            sound->PlayClickSound();
    });
    if (options.autoplay) {
        // The player plays in the window at real speed, so one can watch it.
        run->player = std::make_unique<AutoPlayer>(scene, PlayerOptions(options));
        WindowedRun* playing = run.get();
        Application::FrameStarting().Add([playing] {
            AutoPlayer& player = *playing->player;
            if (playing->started)
                player.AfterFrame(0.0);
            playing->started = true;
            if (player.Finished() || player.QuitRequested())
                playing->application.RequestQuit();
            else
                player.BeforeFrame();
        });
        run->began = std::chrono::steady_clock::now();
    }
#ifdef __EMSCRIPTEN__
    // The run stays for the page's life; the page's frames run it from here on.
    WindowedRun* page = run.release();
    page->application.RunInPage([page](int code) { FinishWindowedRun(*page, code); });
    return 0;
#else
    return FinishWindowedRun(*run, application.Run());
#endif
}
}

int main(int argc, char** argv)
{
#ifdef __EMSCRIPTEN__
    // A page's options come in its address: index.html?seed=1&language=Russian.
    (void)argc;
    (void)argv;
    const std::vector<std::string> arguments = CommandLine::ArgumentsFromQuery(Browser::Query());
#else
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    // A broken installation (no text file, no fonts) ends with its reason, not an abort.
    try {
        return RunGame(arguments);
    } catch (const std::exception& error) {
        std::cerr << "quarrion: " << error.what() << "\n";
        return 1;
    }
}
