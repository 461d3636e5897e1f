#include "screens/GameCanvas.h"

#include <algorithm>
#include <string>

#include "board/Platform.h"
#include "board/Strategy.h"
#include "engine/Engine.h"
#include "engine/Waits.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiTweens.h"
#include "pieces/Bonus.h"
#include "pieces/Voxel.h"
#include "progression/Experience.h"
#include "progression/Scores.h"
#include "screens/AdDialog.h"
#include "screens/Bonus.h"
#include "screens/ExperiencePanel.h"
#include "screens/HeaderBar.h"
#include "screens/Help.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"
#include "screens/NextBlockPreview.h"
#include "screens/PowerBadge.h"
#include "screens/PressableLook.h"
#include "screens/StopDialog.h"
#include "screens/TextSizeMatch.h"

namespace {
using namespace HudStyle;

// Built on the first call and kept for the rest of the program, so the pointer that Wire stores
// stays valid.
const Template& FlyingBonusTemplate()
{
    static const Template made(
        "FlyingBonus",
        [](GameObject& root) {
            auto& rect = root.TransformAs<RectTransform>();
            // Anchored to the lower left corner, because Voxel_BonusPicked sets the position as an
            // offset from the container's min.
            rect.SetAnchorMin({0.0f, 0.0f});
            rect.SetAnchorMax({0.0f, 0.0f});
            rect.SetSizeDelta({84.0f, 84.0f});
            auto& bonus = root.AddComponent<UI::Bonus>();
            auto& image = root.AddComponent<Image>();
            image.SetSprite(HudSprites::Crystal());
            image.SetRaycastTarget(false);
            bonus.SetImage(&image);
        },
        Template::Root::Rect);
    return made;
}

// Whether the menu offers to continue a saved game: the start button then makes room beside it.
bool continueOffered = false;

// The title and the start button: over and under the board on a portrait window, in the free columns
// left and right of it on a landscape one. The continue button stands beside the start button (over it
// in the landscape column).
Layout StartGroup(const Screen::Frame& frame)
{
    Layout title("Title");
    Layout start("StartButton");
    Layout resume("ContinueButton");
    if (frame.Landscape()) {
        const RectTransform::Rect board = GameCanvas::BoardArea(frame);
        const float left = std::max(board.min.x, 0.0f);
        const float right = std::max(frame.size.x - board.Max().x, 0.0f);
        title.Anchors({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f})
            .Size({std::max(left - 2.0f * Margin, 200.0f), 220.0f})
            .Offset({left * 0.5f, 0.0f});
        const glm::vec2 size{std::clamp(right - 2.0f * Margin, 200.0f, 600.0f), 200.0f};
        start.Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}).Size(size).Offset({-right * 0.5f, 290.0f});
        resume.Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}).Size(size).Offset({-right * 0.5f, 520.0f});
    } else {
        title.At({0.5f, 1.0f}, {1000.0f, 220.0f}, {0.0f, -270.0f});
        // Low enough to leave the board's corner free on a 9:16 window.
        // Side by side the two keep between the help button and the level badge in the lower corners.
        if (continueOffered)
            start.At({0.5f, 0.0f}, {290.0f, 200.0f}, {-160.0f, 150.0f});
        else
            start.At({0.5f, 0.0f}, {600.0f, 200.0f}, {0.0f, 150.0f});
        resume.At({0.5f, 0.0f}, {290.0f, 200.0f}, {160.0f, 150.0f});
    }
    // Side by side the two labels read at one size.
    const float fontSize = continueOffered && !frame.Landscape() ? 60.0f : 92.0f;
    const auto label = [fontSize](const char* code) {
        return Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text(code, fontSize, DarkTextColor);
    };
    return Layout("StartGroup")
        .Stretch()
        .Group(1.0f, true)
        .Children({
            title.Text("game title", 150.0f, TextColor),
            start.Plate(OrangeColor, 100.0f).Button().Add(label("start game")),
            resume.Plate(OrangeColor, 100.0f).Button().Add(label("continue game")).Inactive(),
        });
}

// The help button in the lower left corner, inside a group the tutorial fades.
Layout HelpParent()
{
    return Layout("HelpParent")
        .Stretch()
        .Group(1.0f, true)
        .Add(
            Layout("HelpButton")
                .Anchors({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f})
                .Size({150.0f, 150.0f})
                .Offset({Margin, TopMargin})
                .Group(1.0f, true)
                .Plate(PlateColor, 75.0f)
                .Button()
                .Add(Layout("TapIcon").At({0.5f, 0.5f}, {100.0f, 100.0f}).Picture(HudSprites::Tap()).Group(1.0f, false))
                .Add(Layout("SwipeIcon")
                         .At({0.5f, 0.5f}, {100.0f, 100.0f})
                         .Picture(HudSprites::Swipe())
                         .Group(0.0f, false)));
}
}

// Finds the board's bounding box on the window, in layout units, by projecting the four ground
// corners of the field. StartGroup calls it while the layout is being described, and it also has
// an answer for when there is no camera.
RectTransform::Rect GameCanvas::BoardArea(const Screen::Frame& frame)
{
    const Camera* camera = Camera::Main();
    if (!camera) {
        // A centred square stands in for the board: in a 1080 by 1920 frame its side is 1080 and
        // it starts at (0, 420).
        const float side = std::min(frame.size.x, frame.size.y);
        return {(frame.size - glm::vec2(side)) * 0.5f, glm::vec2(side)};
    }
    const float half = Platform::FieldSize * 0.5f;
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const float x : {-half, half})
        for (const float z : {-half, half}) {
            // Viewport coordinates run from 0 to 1 across the window, so 0.25 on a 1080 wide frame
            // becomes 270.
            const glm::vec2 point = glm::vec2(camera->WorldToViewportPoint({x, 0.0f, z})) * frame.size;
            // All four corners count, since a turned or tilted camera may put any of them
            // outermost.
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
    return {low, high - low};
}

GameCanvas& GameCanvas::Build(Voxel& voxel, Platform& platform)
{
    return Screen::Create<GameCanvas>("GameCanvas", SortOrder, voxel, platform);
}

Layout GameCanvas::Describe(const Screen::Frame& frame)
{
    return Layout("Hud")
        .Stretch()
        .Group(1.0f, true)
        .Children({
            StartGroup(frame),
            HeaderBar::Describe(frame),
            NextBlockPreview::Describe(frame),
            HelpParent(),
            PowerBadge::Describe(frame),
            Layout("Bonuses").Stretch(),
            // The experience panel's blocker: the tutorial shows it while it presents the panel.
            Layout("BlockButton").Stretch().Plate(glm::vec4(0.0f)).Button().Inactive(),
            ExperiencePanel::Describe(frame),
            // The tutorial's pointer at the experience badge.
            Layout("ExperienceArrow")
                .Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f})
                .Size({110.0f, 110.0f})
                .Offset({-Margin - 30.0f, TopMargin + 190.0f})
                .Picture(HudSprites::Pointer())
                .Inactive(),
            StopDialog::Describe(frame),
            AdDialog::Describe(frame),
        });
}

void GameCanvas::Wire(Screen& screen, Voxel& voxel, Platform& platform)
{
    _voxel = voxel;
    _canvasGroup = screen.Part<UiGroup>("");
    _startGameCanvasGroup = screen.Part<UiGroup>("StartGroup");
    _startGameButton = screen.Part<Button>("StartGroup/StartButton");
    _blockButton = screen.Part<Button>("BlockButton");
    _bonusContainer = screen.Part("Bonuses");
    _bonusTemplate = &FlyingBonusTemplate();

    HeaderBar& header = screen.Part("Header").AddComponent<HeaderBar>();
    header.SetAnimationDuration(AnimationDuration);
    header.Wire(screen);
    _header = header;
    NextBlockPreview& preview = screen.Part("NextGroup").AddComponent<NextBlockPreview>();
    preview.Wire(screen,
                 {&platform.GetBlockTemplate(BlockType::Simple), &platform.GetBlockTemplate(BlockType::Bomb),
                  &platform.GetBlockTemplate(BlockType::Stone)},
                 {HudSprites::SimpleBlock(), HudSprites::BombBlock(), HudSprites::StoneBlock(), HudSprites::NoBlock()});
    _preview = preview;
    PowerBadge& badge = screen.Part("PowerCost").AddComponent<PowerBadge>();
    badge.Wire(screen, voxel);
    _badge = badge;
    StopDialog& stop = screen.Part(StopDialog::Name).AddComponent<StopDialog>();
    stop.SetDurations(AnimationDuration, DialogFadeDuration);
    stop.Wire(screen, header.Scores());
    _stopDialog = stop;
    AdDialog& ad = screen.Part(AdDialog::Name).AddComponent<AdDialog>();
    ad.SetDurations(AnimationDuration, DialogFadeDuration);
    ad.Wire(screen, header.Scores());
    _adDialog = ad;
    ::Experience& experience = ExperiencePanel::Wire(screen, *_blockButton);
    experience.SetArrow(&screen.Part("ExperienceArrow").TransformAs<RectTransform>());
    _experience = experience;

    GameObject& helpObject = screen.Part("HelpParent/HelpButton");
    auto& help = helpObject.AddComponent<Help>();
    help.SetGroups(&screen.Part<UiGroup>("HelpParent/HelpButton"),
                   &screen.Part<UiGroup>("HelpParent/HelpButton/TapIcon"),
                   &screen.Part<UiGroup>("HelpParent/HelpButton/SwipeIcon"));
    help.SetDuration(HelpDuration);
    _help = help;
    _helpGroup = screen.Part<UiGroup>("HelpParent/HelpButton");
    for (const char* path :
         {"Header", "NextGroup", "PowerCost", "HelpParent/HelpButton", "Experience/LevelGroup", "StartGroup/Title"})
        _keepClearParts.emplace_back(screen.Part(path));
    // During play the controller turns the help group's taps off: the button shows dimmed while it takes none.
    Button& helpButton = screen.Part<Button>("HelpParent/HelpButton");
    ColorBlock helpColors = helpButton.Colors();
    helpColors.disabledColor = helpColors.normalColor;
    helpButton.SetColors(helpColors);
    helpButton.gameObject().AddComponent<PressableLook>().Watch(helpButton);
    const Ref<Help> helpRef(help);
    screen.OnClick("HelpParent/HelpButton", BindRef(helpRef, &Help::HelpButton_OnClick));

    screen.OnClick("StartGroup/StartButton", [this] { StartButton_OnClick(); });
    screen.OnClick("StartGroup/ContinueButton", [this] { ContinueButton_OnClick(); });
    _continueButton = screen.Part<Button>("StartGroup/ContinueButton");
    _screen = screen;
    // The menu's buttons come in as the counters go; they show dimmed until they take presses.
    for (Button* button : {_startGameButton.Get(), _continueButton.Get()})
        button->gameObject().AddComponent<PressableLook>().Watch(*button);
    // Side by side, start and continue read at one size whatever the language makes of either word.
    _startLabels.Add(screen.Part<Text>("StartGroup/StartButton/Label"));
    _startLabels.Add(screen.Part<Text>("StartGroup/ContinueButton/Label"));
    const Ref<GameCanvas> labelsOwner(*this);
    screen.Relaid.Add([labelsOwner](const Screen::Frame&) {
        if (labelsOwner)
            labelsOwner->_startLabelsMatched = false;
    });
    screen.OnClick("Header/LeftSlot/SkinButton", [this] { ShopButton_OnClick(); });
    screen.OnClick("Header/RightSlot/SettingsButton", [this] { SettingsButton_OnClick(); });
    screen.OnClick("Header/LeftSlot/StopButton", [this] { StopButton_OnClick(); });
    screen.OnClick("StopDialog/Area/Footer/YesButton", [this] { StopGameDialogYesButton_OnClick(); });
    screen.OnClick("StopDialog/Area/BackButton", [this] { StopGameDialogNoButton_OnClick(); });
    screen.OnClick("AdDialog/Area/Footer/YesButton", [this] { AdDialogYesButton_OnClick(); });
    screen.OnClick("AdDialog/Area/BackButton", [this] { AdDialogNoButton_OnClick(); });
    const Ref<GameCanvas> hudRef(*this);
    stop.StopConfirmed.Add([hudRef] {
        if (hudRef)
            hudRef->StopConfirmed.Invoke();
    });
    screen.SetBackButton([hudRef]() -> Button* { return hudRef ? hudRef->BackButton() : nullptr; });
    screen.SetKeyButton(Input::Key::Enter,
                        [hudRef]() -> Button* { return hudRef ? hudRef->StartKeyButton() : nullptr; });
    // During play the arrow keys are swipes; in the menu and in the dialogs they walk the buttons.
    screen.SetWalkable([hudRef] {
        return !hudRef || hudRef->_isPreparedToMenu || hudRef->IsStopDialogOpen() || hudRef->IsAdDialogOpen();
    });
    // A dialog standing open dims the board and the play's badges: what moves under it only to look
    // alive holds until the dialog starts to close.
    screen.SetCovers([hudRef] {
        if (!hudRef)
            return false;
        for (const Dialog* dialog : {static_cast<const Dialog*>(hudRef->_stopDialog.Get()),
                                     static_cast<const Dialog*>(hudRef->_adDialog.Get())})
            if (dialog && dialog->CurrentState() == Dialog::State::Open)
                return true;
        return false;
    });

    // The voxel's and the board's events: the flying shard, the badge, the help button. The counters'
    // own listeners are the scene's.
    voxel.BonusPicked.Add(BindRef(hudRef, &GameCanvas::Voxel_BonusPicked));
    voxel.Moving.Add(BindRef(hudRef, &GameCanvas::Voxel_Moving));
    voxel.Moved.Add(BindRef(helpRef, &Help::Voxel_Moved));
    platform.StrategyChanged.Add(BindRef(hudRef, &GameCanvas::Platform_StrategyChanged));
}

::Experience* GameCanvas::Experience() const { return _experience.Get(); }

GameObject* GameCanvas::AdBackButton() const { return _adDialog ? &_adDialog->NoButton().gameObject() : nullptr; }

Button* GameCanvas::StartKeyButton() const
{
    if (IsStopDialogOpen() || IsAdDialogOpen())
        return nullptr;
    if (!_isPreparedToMenu)
        return StopButton();
    // A game in progress is continued rather than thrown away by one key.
    for (Button* button : {_continueButton.Get(), _startGameButton.Get()})
        if (button && button->gameObject().ActiveInHierarchy() && UiGroup::AllowsRaycasts(button->gameObject()))
            return button;
    return nullptr;
}

Button* GameCanvas::BackButton() const
{
    // Back closes an open dialog, and during play asks whether to stop; a dialog sliding shut has
    // nothing more to go back from.
    for (Dialog* dialog : {static_cast<Dialog*>(_stopDialog.Get()), static_cast<Dialog*>(_adDialog.Get())}) {
        if (!dialog || !dialog->IsOpen())
            continue;
        return dialog->CurrentState() == Dialog::State::Closing ? nullptr : &dialog->NoButton();
    }
    // In the menu it closes the experience panel's hint, then the panel's details.
    if (_screen) {
        Button& hint = _screen->Part<Button>("Experience/DescriptionBlockButton");
        if (hint.gameObject().ActiveInHierarchy() && hint.IsInteractable())
            return &hint;
    }
    if (Button* details = _blockButton.Get(); details && details->IsActiveAndEnabled() && details->IsInteractable())
        return details;
    if (!_isPreparedToMenu)
        return StopButton();
    return nullptr;
}

int GameCanvas::OpenDialogs() const { return (IsStopDialogOpen() ? 1 : 0) + (IsAdDialogOpen() ? 1 : 0); }

void GameCanvas::CloseDialogsAtOnce()
{
    if (_stopDialog)
        _stopDialog->CloseAtOnce();
    if (_adDialog)
        _adDialog->CloseAtOnce();
}

bool GameCanvas::BoardTakesInput() const
{
    return _screen && Screen::TopmostTakingInput() == _screen.Get() && OpenDialogs() == 0;
}

// Starts the change to the play look and returns a handle for its parts together. They run side by
// side, so the longest one sets the time.
WaitHandle GameCanvas::PrepareToPlay()
{
    // Set before the animations, so the back key leads to the stop button from the first moment
    // on.
    _isPreparedToMenu = false;
    const Ref<UiGroup> startGroup(_startGameCanvasGroup);
    Tween start = Tweens::Fade(*startGroup, 0.0f, PrepareDuration).From(1.0f).OnComplete([startGroup] {
        if (startGroup)
            startGroup->SetBlocksRaycasts(false);
    });
    std::vector<WaitHandle> parts{start, _header->PrepareTo(false, PrepareDuration), ShowScore()};
    if (::Experience* experience = _experience.Get())
        parts.push_back(experience->Hide());
    if (Help* help = _help.Get())
        parts.push_back(help->ChangeIconToSwipe());
    return WaitAll(*this, parts);
}

WaitHandle GameCanvas::PrepareToMenu()
{
    _isPreparedToMenu = true;
    // No dialog outlives the game it was about.
    CloseDialogsAtOnce();
    // The play look goes first and the title and the start button come only then, so the menu never
    // shows half of both over the board at once.
    const WaitHandle scoreHidden = HideScore();
    const WaitHandle buttonsSwapped = _header->PrepareTo(true, PrepareDuration);
    const Ref<UiGroup> startGroup(_startGameCanvasGroup);
    Sequence start = Tweens::Sequence();
    // The counters are gone after two of their three steps; the menu comes in during the last one, so
    // the whole change takes no longer than it did when everything faded at once.
    start.AppendInterval(2.0f * AnimationDuration)
        .Append(Tweens::Fade(*startGroup, 1.0f, AnimationDuration).From(0.0f))
        .OnComplete([startGroup] {
            if (startGroup)
                startGroup->SetBlocksRaycasts(true);
        });
    std::vector<WaitHandle> parts{scoreHidden, buttonsSwapped, start};
    if (Help* help = _help.Get())
        parts.push_back(help->ChangeIconToTap());
    const WaitHandle prepared = WaitAll(*this, parts);
    // The panel comes back with the menu.
    const Ref<::Experience> experience = _experience;
    OnComplete(prepared, BindRef(experience, &::Experience::Show), Ref<Component>(*this));
    return prepared;
}

WaitHandle GameCanvas::ShowScore() { return _header->ShowScore(); }

WaitHandle GameCanvas::HideScore() { return _header->HideScore(); }

// The counters live in the header, so these three reach them through Scores().
WaitHandle GameCanvas::ClearScore(float duration) { return Scores().ClearScore(duration); }

WaitHandle GameCanvas::ClearBlocksScore(float duration, int blocksCount)
{
    return Scores().ClearBlocksScore(duration, blocksCount);
}

WaitHandle GameCanvas::DecreaseScores(int value) { return Scores().DecreaseScores(value); }

::Scores& GameCanvas::Scores() const { return _header->Scores(); }

void GameCanvas::StopButton_OnClick()
{
    // One dialog at a time: the offer of a second chance is answered first.
    if (IsAdDialogOpen())
        return;
    _stopDialog->StopButton_OnClick();
}

void GameCanvas::StopGameDialogYesButton_OnClick() { _stopDialog->StopGameDialogYesButton_OnClick(); }

void GameCanvas::StopGameDialogNoButton_OnClick() { _stopDialog->StopGameDialogNoButton_OnClick(); }

// The null test comes first, so this answers false until Wire has set the dialog. Dialog::Close
// switches the root off at the end of its slide, so a closing dialog still counts as open.
bool GameCanvas::IsStopDialogOpen() const { return _stopDialog && _stopDialog->IsOpen(); }

bool GameCanvas::IsAdDialogOpen() const { return _adDialog && _adDialog->IsOpen(); }

WaitHandle GameCanvas::OpenAdDialog(bool forBlocks)
{
    // The offer comes at the game's end: a stop dialog of that game has nothing left to ask.
    if (_stopDialog)
        _stopDialog->CloseAtOnce();
    return _adDialog->OpenAdDialog(forBlocks);
}

void GameCanvas::AdDialogYesButton_OnClick() { _adDialog->AdDialogYesButton_OnClick(); }

void GameCanvas::AdDialogNoButton_OnClick() { _adDialog->AdDialogNoButton_OnClick(); }

bool GameCanvas::LastAdSelectedResult() const { return _adDialog->LastAdSelectedResult(); }

// Despite its name it waits while the dialog is open, and completes at once if it is not.
WaitHandle GameCanvas::WaitWhileAdDialogClosed()
{
    return WaitUntil(*this, [this] { return !IsAdDialogOpen(); });
}

Button* GameCanvas::StopButton() const { return &_header->StopButton(); }

Button* GameCanvas::StopNoButton() const { return &_stopDialog->NoButton(); }

void GameCanvas::ShowNextBlock() { _preview->ShowNextBlock(); }

void GameCanvas::ShowNextBlockAs(int index) { _preview->ShowNextBlockAs(index); }

WaitHandle GameCanvas::ShowNextGroup() { return _preview->ShowNextGroup(); }

WaitHandle GameCanvas::HideNextGroup() { return _preview->HideNextGroup(); }

Image* GameCanvas::NextIcon() const { return _preview->NextIcon(); }

void GameCanvas::StartFollowingPowerUIToVoxel() { _badge->StartFollowingPowerUIToVoxel(); }

void GameCanvas::StartPowerUIShowing() { _badge->StartPowerUIShowing(); }

WaitHandle GameCanvas::StopPowerUIShowing() { return _badge->StopPowerUIShowing(); }

void GameCanvas::ForceShowPowerUI() { _badge->ForceShowPowerUI(); }

WaitHandle GameCanvas::ShowPowerMessage(int cost) { return _badge->ShowPowerMessage(cost); }

bool GameCanvas::IsPowerUIShowed() const { return _badge->IsPowerUIShowed(); }

void GameCanvas::Voxel_Moving() { _badge->Voxel_Moving(); }

void GameCanvas::OnVoxelSuperPowerUsing() { _badge->OnVoxelSuperPowerUsing(); }

void GameCanvas::Platform_StrategyChanged(const Platform::Strategy& strategy)
{
    // Only the first such strategy of a game brings it in; the harder ones find it shown.
    if (strategy.AnnouncesBlocks() && !_preview->IsSeen())
        ShowNextGroup();
}

void GameCanvas::LateUpdate()
{
    // Once the labels can be measured after a layout (the fonts are made beside the window's opening).
    if (!_startLabelsMatched)
        _startLabelsMatched = _startLabels.Match();
}

void GameCanvas::StartButton_OnClick() { StartClicked.Invoke(); }

void GameCanvas::ContinueButton_OnClick() { ContinueClicked.Invoke(); }

void GameCanvas::SetContinueOffered(bool offered)
{
    continueOffered = offered;
    if (Button* button = _continueButton.Get())
        button->gameObject().SetActive(offered);
    if (Screen* screen = _screen.Get())
        screen->Relayout();
}

void GameCanvas::ShopButton_OnClick()
{
    Engine::Current().Service<Analytics>().LogEvent("shop_open");
    ShopClicked.Invoke();
}

void GameCanvas::SettingsButton_OnClick() { SettingsClicked.Invoke(); }

// Starts a shard icon where the picked shard stands on the window. The position goes from world to
// screen pixels, then to canvas units, then to an offset inside the container. Without a camera,
// canvas, template or container the pick just shows no icon.
void GameCanvas::Voxel_BonusPicked(::Bonus& bonus)
{
    const Camera* camera = Camera::Main();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!camera || !canvas || !_bonusTemplate || !_bonusContainer)
        return;
    const glm::vec3 screen = camera->WorldToScreenPoint(bonus.transform().Position());
    const glm::vec2 point = canvas->ScreenToCanvas(glm::vec2(screen));
    GameObject& icon = _bonusTemplate->Instantiate(&_bonusContainer->transform());
    const RectTransform::Rect container = canvas->CanvasRect(_bonusContainer->TransformAs<RectTransform>());
    // Subtracting the container's corner makes the position relative to it: a point at (500, 900)
    // with min (40, 0) becomes (460, 900).
    icon.TransformAs<RectTransform>().SetAnchoredPosition(point - container.min);
    if (auto* flying = icon.GetComponent<UI::Bonus>())
        flying->SetTarget(&_header->BonusTarget());
}

void GameCanvas::SetHeaderButtonsBlocksRaycast(bool blocks) { _header->SetButtonsBlocksRaycast(blocks); }

// Gives the outer group, HelpParent, by stepping up from the button that carries Help; the
// button's own group is another one. Null when a link of that chain is missing.
UiGroup* GameCanvas::HelpParentGroup() const
{
    const Help* help = _help.Get();
    const GameObject* parent = help ? help->gameObject().Parent() : nullptr;
    return parent ? parent->GetComponent<UiGroup>() : nullptr;
}

void GameCanvas::KeepClearAreas(std::vector<RectTransform::Rect>& areas) const
{
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas)
        return;
    for (const Ref<GameObject>& kept : _keepClearParts)
        if (const GameObject* part = kept.Get();
            part && part->ActiveInHierarchy() && UiGroup::EffectiveAlpha(*part) > 0.0f)
            areas.push_back(canvas->ScreenRect(part->TransformAs<RectTransform>()));
}
