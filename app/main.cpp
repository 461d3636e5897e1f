#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "app/CommandLine.h"
#include "app/GameIdentity.h"
#include "engine/app/LimitSignals.h"
#include "engine/app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/core/Folders.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/GameObject.h"
#include "feedback/GameSounds.h"
#include "feedback/SoundManager.h"
#include "devtools/AutoPlayer.h"
#include "devtools/ScenarioRunner.h"
#include "engine/render/Png.h"
#include "powers/SkinsData.h"
#include "engine/platform/FolderLock.h"
#include "scene/GameScene.h"
#include "scene/SkinPictures.h"
#include "screens/HudSprites.h"
#include "screens/IntroCanvas.h"
#include "util/Screenshoter.h"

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

int RunGame(int argc, char** argv)
{
    LimitSignals::Ignore();
    GameIdentity::Apply();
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
    StopSignal::Install(options.headless ? StopSignal::Mode::ExitAtOnce : StopSignal::Mode::Request);
    if (options.seed)
        Random::Seed(*options.seed);
    if (!options.language.empty())
        Device::SetLanguage(options.language);
    if (!options.dataDir.empty())
        Folders::SetPersistentFolder(options.dataDir);
    // One player, one writer: two games on one player's folder would overwrite each other's record.
    // Runs given no player's folder take the lock only when a player plays them (the window with no
    // frame count, screenshot or pictures to take): timed runs in tests share the default folder.
    const bool playerRun = !options.headless && options.frames < 0 && options.screenshotPath.empty() &&
                           options.skinPicturesPath.empty();
    std::optional<FolderLock> playerLock;
    if (!options.dataDir.empty() || playerRun) {
        std::string error;
        playerLock = FolderLock::Acquire(Folders::PersistentFolder(), PlayerFolderLock, &error);
        if (!playerLock) {
            std::cerr << "quarrion: the player's folder " << Folders::PersistentFolder().string()
                      << " is in use by another Quarrion (" << error << "); close that one first\n";
            return 3;
        }
    }
    PlatformServices::SetCloudFolder(options.cloudDir.empty() ? PlatformServices::CloudFolderSetting() : std::filesystem::path(options.cloudDir));
    PlatformServices::SetServicesUrl(options.servicesUrl.empty() ? PlatformServices::ServicesUrlSetting() : options.servicesUrl);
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
    // which needs the window or the engine: they are made while the window and its GL context open.
    std::thread content([] {
        GameSounds::Shared();
        HudSprites::PaintAll();
        Font::Default(false);
        Font::Default(true);
    });
    Application application(window);
    const bool opened = application.Open();
    content.join();
    if (!opened)
        return 1;
    // With a window the game is heard and felt; headless runs stay on the silent backends.
    application.GetEngine().Service<AudioSystem>().OpenDeviceInBackground();
    application.GetEngine().Service<Haptics>().OpenDevice();
    // The intro's logos play for a player; pictures of the skins are taken without them.
    const GameScene::Objects scene =
        GameScene::Build({.intro = !picturesOnly, .tutorial = TutorialStart(options)});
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
    if (!options.autoplay)
        return application.Run();

    // The player plays in the window at real speed, so one can watch it.
    AutoPlayer player(scene, PlayerOptions(options));
    bool started = false;
    Application::FrameStarting().Add([&] {
        if (started)
            player.AfterFrame(0.0);
        started = true;
        if (player.Finished() || player.QuitRequested())
            application.RequestQuit();
        else
            player.BeforeFrame();
    });
    const auto began = std::chrono::steady_clock::now();
    const int code = application.Run();
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return AutoPlayer::WriteReport(player.Report(wallSeconds, Time::TimeAsDouble()), options.reportPath.value_or("-")) ? code : 1;
}
}

int main(int argc, char** argv)
{
    // A broken installation (no text file, no fonts) ends with its reason, not an abort.
    try {
        return RunGame(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "quarrion: " << error.what() << "\n";
        return 1;
    }
}
