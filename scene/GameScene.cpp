#include "scene/GameScene.h"

#include <glm/glm.hpp>

#include "board/Platform.h"
#include "content/BoardLayout.h"
#include "engine/audio/AudioSource.h"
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
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "powers/VoxelPower.h"
#include "progression/Scores.h"
#include "screens/BannerText.h"
#include "screens/HighlightImage.h"
#include "screens/MessageCanvas.h"
#include "screens/StartMenu.h"

namespace {
using Kind = GameObject::TransformKind;

// Drawing order of the canvases: the menu, then the banners over it, then the press blocker.
constexpr int MenuSortOrder = 10;
constexpr int MessageSortOrder = 20;
constexpr int BlockSortOrder = 30;

const Template& MessageTextTemplate()
{
    static const Template messageText(
        "MessageText",
        [](GameObject& root) {
            auto& rect = root.TransformAs<RectTransform>();
            rect.SetAnchorMin({0.0f, 0.5f});
            rect.SetAnchorMax({1.0f, 0.5f});
            rect.SetSizeDelta({-80.0f, 420.0f});
            rect.SetAnchoredPosition({0.0f, 560.0f});
            auto& text = root.AddComponent<BannerText>();
            text.SetFontSize(110.0f);
            text.SetBold(true);
            text.SetWrap(true);
            text.SetAlignment(Alignment::MiddleCenter);
        },
        Template::Root::Rect);
    return messageText;
}

Camera& BuildCamera()
{
    // Over the board's (-x, -z) corner, turned 45 degrees and looking down about 50 degrees, so that
    // +z points to the upper left of the screen and +x to the upper right, the swipes' diagonals.
    GameObject& object = GameObject::Create("Main Camera");
    auto& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(40.0f);
    camera.SetBackgroundGradient({0.09f, 0.10f, 0.14f, 1.0f}, {0.22f, 0.27f, 0.38f, 1.0f});
    const glm::vec3 target(0.0f, 0.6f, 0.0f);
    const float pitch = glm::radians(50.0f);
    const glm::vec3 forward(glm::cos(pitch) * glm::sqrt(0.5f), -glm::sin(pitch), glm::cos(pitch) * glm::sqrt(0.5f));
    object.transform().SetPosition(target - forward * 18.5f);
    object.transform().LookAt(target);
    return camera;
}

GameObject& BuildCanvas(const char* name, int sortOrder)
{
    GameObject& root = GameObject::Create(name, nullptr, Kind::Rect);
    root.AddComponent<Canvas>().SetSortOrder(sortOrder);
    return root;
}

MessageCanvas& BuildMessageCanvas()
{
    GameObject& root = BuildCanvas("MessageCanvas", MessageSortOrder);
    GameObject& highlightObject = GameObject::Create("Highlight", root, Kind::Rect);
    highlightObject.TransformAs<RectTransform>().StretchToParent();
    auto& highlight = highlightObject.AddComponent<HighlightImage>();
    auto& messages = root.AddComponent<MessageCanvas>();
    messages.SetHighlightImage(&highlight);
    messages.SetTextTemplate(&MessageTextTemplate());
    return messages;
}

void Localize(Text& text, const char* code)
{
    auto& localizator = text.gameObject().AddComponent<Localizator>();
    localizator.SetText(&text);
    localizator.SetCode(code);
}

StartMenu& BuildMenu()
{
    GameObject& root = BuildCanvas("MenuCanvas", MenuSortOrder);
    GameObject& groupObject = GameObject::Create("Menu", root, Kind::Rect);
    groupObject.TransformAs<RectTransform>().StretchToParent();
    auto& group = groupObject.AddComponent<UiGroup>();

    GameObject& title = GameObject::Create("Title", groupObject, Kind::Rect);
    title.TransformAs<RectTransform>().Place({0.5f, 1.0f}, {1000.0f, 240.0f}, {0.0f, -260.0f});
    auto& titleText = title.AddComponent<Text>();
    Localize(titleText, "game title");
    titleText.SetFontSize(150.0f);
    titleText.SetBold(true);
    titleText.SetColor({0.93f, 0.95f, 1.0f, 1.0f});

    GameObject& buttonObject = GameObject::Create("StartButton", groupObject, Kind::Rect);
    buttonObject.TransformAs<RectTransform>().Place({0.5f, 0.0f}, {560.0f, 190.0f}, {0.0f, 300.0f});
    auto& background = buttonObject.AddComponent<Image>();
    background.SetColor({0.98f, 0.62f, 0.22f, 1.0f});
    background.SetCornerRadius(95.0f);
    auto& button = buttonObject.AddComponent<Button>();
    button.SetTargetGraphic(&background);
    GameObject& label = GameObject::Create("Label", buttonObject, Kind::Rect);
    label.TransformAs<RectTransform>().StretchToParent();
    auto& labelText = label.AddComponent<Text>();
    Localize(labelText, "start game");
    labelText.SetFontSize(90.0f);
    labelText.SetBold(true);
    labelText.SetColor({0.12f, 0.10f, 0.10f, 1.0f});

    auto& menu = root.AddComponent<StartMenu>();
    menu.SetGroup(&group);
    menu.SetStartButton(&button);
    return menu;
}

GameObject& BuildBlockCanvas()
{
    // A clear full-screen target on top of everything: presses land on it and reach no button.
    GameObject& root = BuildCanvas("BlockCanvas", BlockSortOrder);
    GameObject& blocker = GameObject::Create("Blocker", root, Kind::Rect);
    blocker.TransformAs<RectTransform>().StretchToParent();
    blocker.AddComponent<Image>().SetColor(glm::vec4(0.0f));
    return root;
}

const SkinsData& Catalogue()
{
    static const SkinsData skins = [] {
        SkinsData loaded = SkinsData::Load();
        loaded.SetPowerBuilder("VoxelPower", VoxelPower::BuildTemplate);
        return loaded;
    }();
    return skins;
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
}

GameScene::Objects GameScene::Build()
{
    Objects objects;
    // Texts first: every screen looks its texts up while it is built.
    GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    objects.sound = &BuildSound();
    auto& vibration = GameObject::Create("VibrationManager").AddComponent<VibrationManager>();
    objects.gestures = &GameObject::Create("GestureRecognizer").AddComponent<GestureRecognizer>();

    objects.camera = &BuildCamera();
    objects.platform = &BoardLayout::Build();
    objects.voxel = &objects.platform->GetVoxel();

    objects.menu = &BuildMenu();
    objects.messages = &BuildMessageCanvas();
    objects.blockCanvas = &BuildBlockCanvas();

    objects.scores = &GameObject::Create("Scores").AddComponent<Scores>();
    objects.skins = &Catalogue();

    objects.controller = &GameObject::Create("GameController").AddComponent<GameController>();
    objects.controller->SetVoxel(objects.voxel);
    objects.controller->SetBlockCanvas(objects.blockCanvas);
    objects.controller->SetMenu(objects.menu);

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
            scores->Voxel_BonusPicked(bonus);
    });
    objects.platform->DestroyedBlocksCountChanged.Add([scores](int count) {
        if (scores)
            scores->Platform_DestroyedBlocksCountChanged(count);
    });
    objects.voxel->Moved.Add([pulses] {
        if (pulses)
            pulses->Voxel_Moved();
    });
    objects.platform->BlocksGenerated.Add([pulses] {
        if (pulses)
            pulses->Platform_BlocksGenerated();
    });
    objects.platform->WaveSpreaded.Add([pulses] {
        if (pulses)
            pulses->Platform_WaveSpreaded();
    });
    objects.platform->BlockPopping.Add([sound](Block&) {
        if (sound)
            sound->PlayPoppingSound(0.5f);
    });

    if (const SkinData* skin = objects.skins->Find(SkinsData::StartingSkinName))
        objects.voxel->ChangeSkin(*skin);
    return objects;
}
