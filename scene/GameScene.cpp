#include "scene/GameScene.h"

#include <glm/glm.hpp>

#include "board/CameraController.h"
#include "board/Origin.h"
#include "board/Platform.h"
#include "board/Strategy.h"
#include "content/AdvertisementArt.h"
#include "content/BoardLayout.h"
#include "content/HelpAnimations.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Advertising.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "localisation/LocalizationManager.h"
#include "localisation/Localizator.h"
#include "options/OptionsCanvas.h"
#include "options/PlayerSettings.h"
#include "options/SoundSelector.h"
#include "pieces/Bonus.h"
#include "pieces/Voxel.h"
#include "powers/PowerBuilders.h"
#include "powers/PowerHud.h"
#include "powers/SkinsData.h"
#include "progression/Experience.h"
#include "progression/Levels.h"
#include "progression/Scores.h"
#include "scene/HudWiring.h"
#include "scene/RecordExperience.h"
#include "scene/SkinPictures.h"
#include "screens/AdCanvas.h"
#include "screens/BackgroundCanvas.h"
#include "screens/BannerText.h"
#include "screens/FocusRing.h"
#include "screens/GameCanvas.h"
#include "screens/Help.h"
#include "screens/HelpCanvas.h"
#include "screens/HighlightImage.h"
#include "screens/IntroCanvas.h"
#include "screens/MessageCanvas.h"
#include "screens/Screen.h"
#include "screens/ServicesCanvas.h"
#include "screens/Toggle.h"
#include "store/SkinStoreCanvas.h"
#include "tutorial/Tutorial.h"

namespace {
using Kind = GameObject::TransformKind;

// Drawing order of the canvases: the banners, then the HUD over them (GameCanvas::SortOrder: a dialog
// dims a banner rather than the banner covering the dialog), then the press blocker.
constexpr int MessageSortOrder = 10;
constexpr int BlockSortOrder = 30;
// The intro's pause before the first logo, each logo's fade, and how long it stays.
constexpr float IntroWaitDuration = 0.5f;
constexpr float IntroFadeDuration = 0.5f;
constexpr float IntroShowDuration = 1.0f;

Camera& BuildCamera()
{
    // The camera hangs from a pivot over the board: the pivot is turned so that +z points to the upper
    // left of the screen and +x to the upper right (the swipes' diagonals), and tilts with the phone.
    GameObject& pivot = GameObject::Create("Camera Pivot");
    GameObject& object = GameObject::Create("Main Camera", pivot);
    auto& camera = object.AddComponent<Camera>();
    object.AddComponent<CameraController>();
    CameraController::FrameBoard(pivot.transform(), camera);
    pivot.AddComponent<Origin>();

    // A resized window keeps the board and the falling pieces in the frame.
    const Ref<Camera> framed(camera);
    const Ref<GameObject> framedPivot(pivot);
    Application::ScreenSizeChanged().Add([framed, framedPivot](glm::vec2) {
        if (framed && framedPivot)
            CameraController::FrameBoard(framedPivot->transform(), *framed);
    });
    return camera;
}

GameObject& BuildBlockCanvas()
{
    // A clear full-screen target on top of everything: presses land on it and reach no button.
    return Screen::Make(
               "BlockCanvas", BlockSortOrder,
               [](const Screen::Frame&) { return Layout("Blocker").Stretch().Plate(glm::vec4(0.0f), 0.0f, true); })
        .gameObject();
}

const Levels& LevelTable()
{
    static const Levels levels = Levels::LoadOrPlain();
    return levels;
}

const SkinsData& Catalogue()
{
    static const SkinsData skins = [] {
        SkinsData loaded = SkinsData::LoadOrStartingSkin();
        RegisterPowerBuilders(loaded);
        SkinPictures::RenderLater(loaded);
        return loaded;
    }();
    return skins;
}

// The help screen grows out of the HUD's help button and plays the pictures of the game's own pieces,
// drawn a frame at a time while the game starts.
HelpCanvas& BuildHelp(GameCanvas& hud)
{
    HelpCanvas& help = Screen::Create<HelpCanvas>("HelpCanvas", HelpCanvas::SortOrder);
    if (UiGroup* button = hud.HelpGroup())
        help.SetFromOrigin(&button->gameObject().TransformAs<RectTransform>());
    help.SetPictures([] { return HelpAnimations::DrawNextFrame(); },
                     [] {
                         std::vector<std::vector<UiSprite>> pictures;
                         for (const HelpAnimations::Animation& animation : HelpAnimations::All())
                             pictures.push_back(animation.frames);
                         return pictures;
                     });
    return help;
}

SoundManager& BuildSound()
{
    GameObject& object = GameObject::Create("SoundManager");
    auto& music = GameObject::Create("Music", object).AddComponent<AudioSource>();
    music.SetLoop(true);
    music.SetVolume(SoundManager::MusicVolume);
    auto& effects = GameObject::Create("Effects", object).AddComponent<AudioSource>();
    effects.SetVolume(SoundManager::SoundVolume);
    auto& sound = object.AddComponent<SoundManager>();
    sound.SetMenuMusicAudioSource(&music);
    sound.SetSoundAudioSource(&effects);
    sound.SetInitialSoundPlayType(SoundPlayType::MusicAndSound);
    sound.UseSynthesisedClips();
    return sound;
}

// The skin store and the options screen over the menu, with the settings the player chose last time.
void WireStoreAndOptions(GameScene::Objects& objects, VibrationManager& vibration)
{
    auto& store =
        Screen::Create<SkinStoreCanvas>("SkinStoreCanvas", SkinStoreCanvas::SortOrder, *objects.voxel, *objects.skins);
    auto& options = Screen::Create<OptionsCanvas>("OptionsCanvas", OptionsCanvas::SortOrder);
    objects.store = &store;
    objects.options = &options;

    if (const std::optional<SoundPlayType> saved = PlayerSettings::LoadSoundPlayType())
        objects.sound->SetSoundPlayType(*saved);
    UI::Toggle& toggle = options.VibrationToggle();
    if (const std::optional<bool> saved = PlayerSettings::LoadVibration()) {
        toggle.SetState(*saved);
        if (!*saved)
            vibration.VibrationToggle_Toggled(false);
    }

    const Ref<GameController> controller(objects.controller);
    const Ref<SkinStoreCanvas> shop(store);
    const Ref<OptionsCanvas> settings(options);
    const Ref<VibrationManager> pulses(&vibration);
    objects.controller->SetBankCounter(&store);
    objects.controller->SetShop(BindRef(shop, &SkinStoreCanvas::Open),
                                [shop] { return shop ? shop->UpdateSkinsState() : WaitHandle{}; });
    objects.controller->SetSettings(BindRef(settings, &OptionsCanvas::Open), [settings](SoundPlayType type) {
        if (settings)
            settings->GetSoundSelector().SetSoundPlayType(type);
    });
    objects.hud->ShopClicked.Add(BindRef(controller, &GameController::GameCanvas_ShopClicked));
    objects.hud->SettingsClicked.Add(BindRef(controller, &GameController::GameCanvas_SettingsClicked));
    options.SoundPlayTypeChanged.Add([controller](SoundPlayType type) {
        if (controller)
            controller->OptionsCanvas_SoundPlayTypeChanged(type);
        PlayerSettings::SaveSoundPlayType(type);
    });
    toggle.Toggled.Add([pulses](bool state) {
        if (pulses)
            pulses->VibrationToggle_Toggled(state);
        PlayerSettings::SaveVibration(state);
    });
    objects.data->ScoreUpdated.Add(BindRef(settings, &OptionsCanvas::DataManager_ScoreUpdated));
}

// The tutorial's overlay over the HUD, the store and the options, with the script on the controller. It
// starts on the run that made the player's record, or on every run when asked to.
void WireTutorial(GameScene::Objects& objects, GameScene::Options::TutorialStart start)
{
    Tutorial& tutorial = Tutorial::Build();
    objects.tutorial = &tutorial;
    tutorial.SetVoxel(&objects.voxel->gameObject());
    const Screen& hud = *objects.hud->gameObject().GetComponent<Screen>();
    const Screen& store = *objects.store->gameObject().GetComponent<Screen>();
    tutorial.SetButtons(&hud.Part<Button>("Header/RightSlot/SettingsButton"),
                        &hud.Part<Button>("Header/LeftSlot/SkinButton"), &store.Part<Button>("BackButton"),
                        &store.Part<UiGroup>("Elements/Concrete"));
    GameController& controller = *objects.controller;
    controller.SetTutorialOverlay(&tutorial);
    controller.SetSkinsAsset(objects.skins);
    const Ref<GameController> owner(controller);
    const Ref<DataManager> data(objects.data);
    using Start = GameScene::Options::TutorialStart;
    controller.SetTutorial(
        [data, start] { return start == Start::Always || (start == Start::FirstRun && data && data->IsFirstRun()); },
        [owner] { return owner->TutorialRoutine(); });
    tutorial.StopClicked.Add(BindRef(owner, &GameController::TutorialStopButton_OnClicked));
}
}

GameScene::Objects GameScene::Build() { return Build(Options{}); }

GameScene::Objects GameScene::Build(const Options& options)
{
    Objects objects;
    // Texts first: every screen looks its texts up while it is built.
    GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    objects.sound = &BuildSound();
    auto& vibration = GameObject::Create("VibrationManager").AddComponent<VibrationManager>();
    objects.gestures = &GameObject::Create("GestureRecognizer").AddComponent<GestureRecognizer>();
    // The arrow keys and a gamepad walk the buttons of the topmost screen outside play.
    objects.focus = &GameObject::Create("FocusRing").AddComponent<FocusRing>();

    objects.camera = &BuildCamera();
    // Behind the board: the sky's gradient, darker at the bottom.
    GameObject::Create("BackgroundCanvas")
        .AddComponent<BackgroundCanvas>()
        .SetColors({0.09f, 0.10f, 0.14f, 1.0f}, {0.22f, 0.27f, 0.38f, 1.0f});
    objects.platform = &BoardLayout::Build();
    objects.voxel = &objects.platform->GetVoxel();

    objects.hud = &GameCanvas::Build(*objects.voxel, *objects.platform);
    objects.messages = &Screen::Create<MessageCanvas>("MessageCanvas", MessageSortOrder);
    const Ref<GameCanvas> hudArea(objects.hud);
    objects.messages->SetKeepClearAreas(BindRef(hudArea, &GameCanvas::KeepClearAreas));
    objects.help = &BuildHelp(*objects.hud);
    // Ready for offers and a sign-in prompt of their own; the game's flow opens neither.
    Screen::Create<AdCanvas>("AdCanvas", AdCanvas::SortOrder);
    Screen::Create<ServicesCanvas>("ServicesCanvas", ServicesCanvas::SortOrder);
    if (options.intro) {
        objects.intro = &Screen::Create<IntroCanvas>("IntroCanvas", IntroCanvas::SortOrder);
        objects.intro->SetDurations(IntroWaitDuration, IntroFadeDuration, IntroShowDuration);
    }
    objects.blockCanvas = &BuildBlockCanvas();

    objects.scores = &objects.hud->Scores();
    objects.skins = &Catalogue();
    objects.data = &GameObject::Create("DataManager").AddComponent<DataManager>();
    std::vector<DataManager::SkinPrice> prices;
    for (const SkinData& skin : objects.skins->Skins())
        prices.push_back({skin.Name(), skin.Cost()});
    objects.data->SetSkinsData(std::move(prices));
    std::vector<int> needs;
    for (const LevelData& level : LevelTable().LevelsDatas())
        needs.push_back(level.BlocksCount());
    objects.data->SetLevelNeeds(std::move(needs));

    // The new-record banner compares with the best score the record keeps.
    const Ref<DataManager> store(objects.data);
    objects.scores->SetBestScoreSource([store] { return store ? store->BestScore() : 0; });
    objects.experience = objects.hud->Experience();
    objects.experience->SetLevels(&LevelTable());
    auto& record = objects.data->gameObject().AddComponent<RecordExperience>();
    record.SetDataManager(objects.data);
    objects.experience->SetRecord(&record);
    const Ref<Experience> experience(objects.experience);
    // The perks count from the level at the moment of each draw, so a level-up shows in the next game.
    Platform::Strategy::SetLevelBonusesSource([experience] {
        if (!experience)
            return LevelBonuses{};
        return LevelBonuses{experience->GetSimpleBonus(),     experience->GetBombBonus(),
                            experience->GetStoneBonus(),      experience->GetPerimeter1Bonus(),
                            experience->GetPerimeter2Bonus(), experience->GetPerimeter3Bonus()};
    });
    Advertising& ads = Engine::Current().Service<Advertising>();
    ads.SetSkipText(LocalizationManager::Instance().GetText("ad skip"));
    ads.SetArtBuilder([](GameObject& art) {
        const LocalizationManager& texts = LocalizationManager::Instance();
        AdvertisementArt::Build(art, texts.GetText("game title"), texts.GetText("ad tagline"));
    });

    objects.controller = &GameObject::Create("GameController").AddComponent<GameController>();
    objects.controller->SetVoxel(objects.voxel);
    objects.controller->SetBlockCanvas(objects.blockCanvas);
    objects.controller->SetGameCanvas(objects.hud);
    objects.controller->SetSkinsData(objects.skins);
    objects.controller->SetIntroCanvas(objects.intro);
    // The HUD's counters show the numbers of the controller's game session.
    objects.scores->SetSession(objects.controller->SharedSession());

    // The listeners hold references that turn null with their managers, never dangling pointers.
    const Ref<SoundManager> sound(objects.sound);
    const Ref<VibrationManager> pulses(&vibration);
    objects.voxel->BonusPicked.Add([sound](Bonus&) {
        if (sound)
            sound->PlayBonusPickedSound();
    });
    const Ref<Scores> scores(objects.scores);
    objects.voxel->BonusPicked.Add([scores](Bonus& bonus) {
        if (scores)
            scores->Voxel_BonusPicked(bonus, bonus.Count());
    });
    objects.platform->DestroyedBlocksCountChanged.Add(BindRef(scores, &Scores::Platform_DestroyedBlocksCountChanged));
    HudWiring::Wire(*objects.platform, *objects.scores, PowerHud::Instance(), *objects.messages, *objects.hud);
    const Ref<GameController> controller(objects.controller);
    objects.hud->StartClicked.Add(BindRef(controller, &GameController::GameCanvas_StartClicked));
    objects.hud->ContinueClicked.Add(BindRef(controller, &GameController::GameCanvas_ContinueClicked));
    objects.hud->StopConfirmed.Add(BindRef(controller, &GameController::GameCanvas_StopConfirmed));
    // The board hears gestures only while the HUD is the topmost screen taking input, with no dialog
    // over it: the help, the store, a dialog or the press blocker hold them, and give them back as they go.
    objects.gestures->SetBoardInputSource([hudArea] { return hudArea && hudArea->BoardTakesInput(); });
    const Ref<HelpCanvas> help(objects.help);
    if (UiGroup* button = objects.hud->HelpGroup())
        if (Help* helpButton = button->gameObject().GetComponent<Help>())
            helpButton->Clicked.Add(BindRef(help, &HelpCanvas::Open));
    objects.voxel->Moved.Add(BindRef(pulses, &VibrationManager::Voxel_Moved));
    objects.platform->BlocksGenerated.Add(BindRef(pulses, &VibrationManager::Platform_BlocksGenerated));
    objects.platform->WaveSpreaded.Add(BindRef(pulses, &VibrationManager::Platform_WaveSpreaded));
    objects.platform->BlockPopping.Add([sound](Block&) {
        if (sound)
            sound->PlayPoppingSound(0.5f);
    });

    WireStoreAndOptions(objects, vibration);
    WireTutorial(objects, options.tutorial);

    if (const SkinData* skin = objects.skins->Find(SkinsData::StartingSkinName))
        objects.voxel->ChangeSkin(*skin);
    return objects;
}
