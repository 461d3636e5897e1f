#include "tutorial/Tutorial.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/Waits.h"
#include "engine/core/Log.h"
#include "engine/ui/UiDriver.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "screens/GameCanvas.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"
#include "screens/PressableLook.h"

namespace {
using namespace HudStyle;

constexpr float PanelHeight = 430.0f;
constexpr float StopButtonHeight = 100.0f;
constexpr float StopButtonBottom = 40.0f;
constexpr float StopButtonWidth = 430.0f;
constexpr float ContinueWidth = 330.0f;
constexpr float ContinueHeight = 110.0f;
constexpr float PictureSize = 130.0f;
constexpr float PanelTextSize = 46.0f;
// The header's strip the blockers cover: the buttons and a little around them.
constexpr float HeaderStrip = TopMargin + HeaderButtonSize + 30.0f;
constexpr glm::vec4 Clear{0.0f};
// Opaque: the menu's title and buttons must not show through a panel.
constexpr glm::vec4 PanelColor{0.10f, 0.12f, 0.19f, 1.0f};
constexpr glm::vec4 PanelEdgeColor{0.98f, 0.62f, 0.22f, 1.0f};
constexpr glm::vec4 DummyColor{0.15f, 0.17f, 0.25f, 1.0f};
// Where the HUD draws the experience badge in the menu.
constexpr glm::vec2 ExperienceBadgeSize{170.0f, 170.0f};

// The picture a panel shows beside its text, where one helps.
std::optional<UiSprite> PanelPicture(int panel)
{
    switch (panel) {
    case 0: return HudSprites::Tap();
    case 1: return HudSprites::StopSquare();
    case 2: return HudSprites::Play();
    case 3: case 4: case 5: return HudSprites::Swipe();
    case 6: case 7: return HudSprites::DestroyedBlock();
    case 8: case 9: case 10: case 11: case 27: return HudSprites::Crystal();
    case 12: case 13: return HudSprites::BombBlock();
    case 14: case 15: case 16: case 17: return HudSprites::StoneBlock();
    case 18: case 19: case 20: case 21: return HudSprites::SkinCube();
    case 22: return HudSprites::SimpleBlock();
    case 23: return HudSprites::NoBlock();
    case 28: case 29: case 30: case 31: return HudSprites::Ring(1);
    case 33: return HudSprites::Gear();
    case 34: case 35: case 36: case 37: case 38: return HudSprites::SkinCube();
    case 39: return HudSprites::Check();
    default: return std::nullopt;
    }
}

struct Places {
    // The panels' card where it usually stands, where it stands for the panels about the parts under
    // it, the stop button and the start button with the experience stand-in.
    Layout card{"Panels"};
    Layout high{"HighPlace"};
    Layout low{"LowPlace"};
    Layout stop{"StopButton"};
    Layout start{"StartGameButton"};
};

Places PlacesFor(const Screen::Frame& frame)
{
    Places places;
    // Just under the header, over the board's far corner at most.
    const float belowHeader = TopMargin + HeaderButtonSize + 30.0f;
    // In the lower left corner, where the help button stood before the tutorial faded it.
    places.stop.Anchors({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}).Size({StopButtonWidth, StopButtonHeight})
        .Offset({Margin, StopButtonBottom});
    if (frame.Landscape()) {
        // Beside the board, on the right, where the settings button and the start button already are.
        const RectTransform::Rect board = GameCanvas::BoardArea(frame);
        const float right = std::max(frame.size.x - board.Max().x, 0.0f);
        const float width = std::clamp(right - 2.0f * Margin, 420.0f, 900.0f);
        places.high.Anchors({1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}).Size({width, PanelHeight}).Offset({-right * 0.5f, -belowHeader});
        places.low.Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}).Size({width, PanelHeight}).Offset({-right * 0.5f, 520.0f});
        places.start.Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}).Size({std::clamp(right - 2.0f * Margin, 200.0f, 600.0f), 200.0f})
            .Offset({-right * 0.5f, 290.0f});
    } else {
        places.high.Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}).Size({frame.size.x - 2.0f * Margin, PanelHeight})
            .Offset({0.0f, -belowHeader});
        places.low.Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}).Size({frame.size.x - 2.0f * Margin, PanelHeight})
            .Offset({0.0f, StopButtonBottom + StopButtonHeight + 24.0f});
        places.start.At({0.5f, 0.0f}, {600.0f, 200.0f}, {0.0f, 150.0f});
    }
    places.card = Layout("Panels");
    const Layout::Placement& high = places.high.GetPlacement();
    places.card.Anchors(high.anchorMin, high.anchorMax, high.pivot).Size(high.size).Offset(high.offset);
    return places;
}

// The panels about the next-block card, which stands where the card usually does.
bool StandsLow(int panel) { return panel == 22 || panel == 23; }

void CopyPlace(const GameObject& from, GameObject& to)
{
    const auto& place = from.TransformAs<RectTransform>();
    auto& card = to.TransformAs<RectTransform>();
    card.SetAnchorMin(place.AnchorMin());
    card.SetAnchorMax(place.AnchorMax());
    card.SetPivot(place.Pivot());
    card.SetSizeDelta(place.SizeDelta());
    card.SetAnchoredPosition(place.AnchoredPosition());
}

// Where a finger presses the object, for the log.
std::string ScreenPoint(const GameObject& object)
{
    const glm::vec2 at = UiDriver::ScreenCenter(object.TransformAs<RectTransform>());
    return " (" + std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) + ")";
}

Layout PanelLayout(int panel)
{
    const std::optional<UiSprite> picture = PanelPicture(panel);
    Layout text = Layout("Text").Stretch(picture ? 60.0f + PictureSize : 50.0f, ContinueHeight + 40.0f, 50.0f, 40.0f)
                      .Text(Tutorial::PanelTextCode(panel), PanelTextSize, TextColor, false, Alignment::MiddleLeft).Wrapped();
    Layout layout = Layout(Tutorial::PanelObjectName(panel)).Stretch().Group(0.0f, false).Plate(PanelColor, 44.0f);
    layout.Add(Layout("Edge").Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}).Size({-88.0f, 8.0f}).Plate(PanelEdgeColor, 4.0f));
    if (picture)
        layout.Add(Layout("Picture").Anchors({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}).Size(glm::vec2(PictureSize))
                       .Offset({40.0f, -50.0f}).Picture(*picture));
    return layout.Add(std::move(text));
}
}

std::string Tutorial::PanelObjectName(int panel)
{
    std::string name = PanelNames[static_cast<std::size_t>(panel)];
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name + "GroupDescription";
}

std::string Tutorial::PanelTextCode(int panel)
{
    std::string code = "tutorial";
    char previous = ' ';
    for (const char c : std::string(PanelNames[static_cast<std::size_t>(panel)])) {
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (upper || (digit && !std::isdigit(static_cast<unsigned char>(previous))))
            code += ' ';
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        previous = c;
    }
    return code;
}

Tutorial& Tutorial::Build()
{
    Screen& blockers = Screen::Make("TutorialBlockers", BlockersSortOrder, [](const Screen::Frame& frame) {
        return DescribeBlockers(frame);
    });
    return Screen::Create<Tutorial>("TutorialCanvas", SortOrder, blockers);
}

Layout Tutorial::DescribeBlockers(const Screen::Frame&)
{
    return Layout("TutorialBlockers").Stretch().Group(0.0f, false).Children({
        Layout("Blocker").Stretch(0.0f, 0.0f, 0.0f, HeaderStrip).Plate(Clear, 0.0f, true).Inactive(),
        Layout("HeaderBlocker").Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}).Size({0.0f, HeaderStrip}).Inactive().Children({
            Layout("HeaderLeftBlocker").Anchors({0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}).Size({0.0f, 0.0f}).Plate(Clear, 0.0f, true),
            Layout("HeaderRightBlocker").Anchors({0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}).Size({0.0f, 0.0f}).Plate(Clear, 0.0f, true),
        }),
    });
}

Layout Tutorial::Describe(const Screen::Frame& frame)
{
    Places places = PlacesFor(frame);
    Layout card = std::move(places.card);
    for (int panel = 0; panel < PanelsCount; ++panel)
        card.Add(PanelLayout(panel));
    card.Add(Layout("ContinueButton").Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}).Size({ContinueWidth, ContinueHeight})
                 .Offset({-40.0f, 34.0f}).Plate(OrangeColor, ContinueHeight * 0.5f).Button().Inactive()
                 .Add(Layout("Label").Stretch(20.0f, 0.0f, 20.0f, 0.0f).Text("tutorial continue", 50.0f, DarkTextColor)));

    Layout stop = std::move(places.stop);
    stop.Group(1.0f, false).Add(
        Layout("Graphic").Stretch().Group(0.0f, true).Plate(RedColor, StopButtonHeight * 0.5f, true).Button().Children({
            Layout("Icon").Anchors({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}).Size({60.0f, 60.0f}).Offset({30.0f, 0.0f})
                .Picture(HudSprites::StopSquare()),
            Layout("Label").Stretch(100.0f, 0.0f, 24.0f, 0.0f).Text("tutorial stop", 44.0f, TextColor),
        }));

    Layout start = std::move(places.start);
    start.Plate(OrangeColor, 100.0f).Button().Inactive()
        .Add(Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text("start game", 92.0f, DarkTextColor));
    // The experience badge the player can not open yet: the real one waits for the tutorial's turn.
    Layout dummy = Layout("ExperienceDummy").Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}).Size(ExperienceBadgeSize)
                       .Offset({-Margin, TopMargin}).Plate(DummyColor, 40.0f, true).Inactive()
                       .Add(Layout("Icon").At({0.5f, 0.5f}, {96.0f, 96.0f}).Picture(HudSprites::Ring(1)));

    return Layout("Tutorial").Stretch().Group(0.0f, false).Children({
        std::move(places.high),
        std::move(places.low),
        std::move(dummy),
        std::move(start),
        std::move(stop),
        std::move(card),
    });
}

void Tutorial::Wire(Screen& screen, Screen& blockers)
{
    _screen = screen;
    _blockers = blockers;
    for (int panel = 0; panel < PanelsCount; ++panel)
        _panels[static_cast<std::size_t>(panel)] = screen.Part<UiGroup>("Panels/" + PanelObjectName(panel));
    _continueButton = screen.Part<Button>("Panels/ContinueButton");
    _stopButtonCanvasGroup = screen.Part<UiGroup>("StopButton");
    _stopGraphicCanvasGroup = screen.Part<UiGroup>("StopButton/Graphic");
    _stopButton = screen.Part<Button>("StopButton/Graphic");
    // While panels and animations run the stop takes no presses: it shows dimmed then.
    _stopButton->gameObject().AddComponent<PressableLook>().Watch(*_stopButton);
    _startGameButton = screen.Part<Button>("StartGameButton");
    _experienceDummy = screen.Part("ExperienceDummy");
    _blocker = blockers.Part("Blocker");
    _headerBlocker = blockers.Part("HeaderBlocker");
    _headerLeftBlocker = blockers.Part<Image>("HeaderBlocker/HeaderLeftBlocker");
    _headerRightBlocker = blockers.Part<Image>("HeaderBlocker/HeaderRightBlocker");
    screen.OnClick("Panels/ContinueButton", [this] { ContinueButton_OnClick(); });
    screen.OnClick("StartGameButton", [this] { StartButton_OnClick(); });
    screen.OnClick("StopButton/Graphic", [this] { StopButton_OnClick(); });
    _card = screen.Part("Panels");
    _highPlace = screen.Part("HighPlace");
    _lowPlace = screen.Part("LowPlace");
    // A new layout puts the card back where it usually stands; a panel shown low stays low.
    const Ref<Tutorial> self(*this);
    screen.Relaid.Add([self](const Screen::Frame&) {
        if (self)
            self->PlaceCard(self->ShownPanel());
    });
    // Escape is the continue button while a panel waits for its tap.
    screen.SetBackButton([this]() -> Button* { return ContinueShown() ? _continueButton.Get() : nullptr; });
}

void Tutorial::Open()
{
    // At once: the script's first step fences the screen in the same frame.
    for (Screen* screen : {_screen.Get(), _blockers.Get()}) {
        UiGroup& group = screen->Part<UiGroup>("");
        group.SetAlpha(1.0f);
        group.SetBlocksRaycasts(true);
    }
}

void Tutorial::Close()
{
    for (Screen* screen : {_screen.Get(), _blockers.Get()}) {
        UiGroup& group = screen->Part<UiGroup>("");
        group.SetAlpha(0.0f);
        group.SetBlocksRaycasts(false);
    }
}

bool Tutorial::IsOpen() const { return _screen->IsShown(); }

void Tutorial::SetButtons(Button* settingsButton, Button* storeButton, Button* storeBackButton, UiGroup* storeConcreteCanvasGroup)
{
    _settingsButton = settingsButton;
    _storeButton = storeButton;
    _storeBackButton = storeBackButton;
    _storeConcreteCanvasGroup = storeConcreteCanvasGroup;
}

void Tutorial::SetBlock(BlockType block)
{
    const bool body = block == BlockType::HeaderLeftAndBody || block == BlockType::HeaderRightAndBody || block == BlockType::All;
    _blocker->SetActive(body);
    _headerBlocker->SetActive(block != BlockType::None);
    // None leaves the halves as they were: their carrier is off, so nothing in the header is blocked.
    if (block == BlockType::None)
        return;
    const bool left = block != BlockType::HeaderRight && block != BlockType::HeaderRightAndBody;
    const bool right = block != BlockType::HeaderLeft && block != BlockType::HeaderLeftAndBody;
    _headerLeftBlocker->SetRaycastTarget(left);
    _headerRightBlocker->SetRaycastTarget(right);
}

bool Tutorial::StoreBackButtonInteractable() const { return _storeBackButton && _storeBackButton->Interactable(); }

void Tutorial::SetStoreBackButtonInteractable(bool interactable)
{
    if (Button* back = _storeBackButton.Get())
        back->SetInteractable(interactable);
}

WaitHandle Tutorial::ShowDescriptionAndWaitForTap(UiGroup& panel)
{
    StartRoutine(ShowDescriptionRoutine(Ref<UiGroup>(panel)));
    return WaitUntil(*this, [this] { return !_keepAwaitingContinue; });
}

void Tutorial::PlaceCard(int panel)
{
    if (_card && _highPlace && _lowPlace)
        CopyPlace(StandsLow(panel) ? *_lowPlace : *_highPlace, *_card);
}

Routine Tutorial::ShowDescriptionRoutine(Ref<UiGroup> panel)
{
    for (int index = 0; index < PanelsCount; ++index)
        if (_panels[static_cast<std::size_t>(index)].Get() == panel.Get())
            PlaceCard(index);
    _keepAwaitingContinueButtonClick = true;
    _keepAwaitingContinue = true;
    co_await Tweens::Fade(*panel, 1.0f, DescriptionFadeDuration).From(0.0f);
    // The button comes only once the panel is in: an earlier tap can not skip the reading.
    _continueButton->gameObject().SetActive(true);
    Log::Info("Tutorial panel " + panel->gameObject().Name() + " waits for its continue button" + ScreenPoint(_continueButton->gameObject()));
    co_await Wait::Until([this] { return !_keepAwaitingContinueButtonClick; });
    _continueButton->gameObject().SetActive(false);
    if (panel)
        co_await Tweens::Fade(*panel, 0.0f, DescriptionFadeDuration).From(1.0f);
    _keepAwaitingContinue = false;
}

void Tutorial::HideDescriptions()
{
    StopAllRoutines();
    for (const Ref<UiGroup>& panel : _panels) {
        Tweens::Kill(*panel);
        panel->SetAlpha(0.0f);
    }
    _continueButton->gameObject().SetActive(false);
    _keepAwaitingContinueButtonClick = false;
    _keepAwaitingContinue = false;
    if (Button* settings = _settingsButton.Get(); settings && _settingsListener != 0)
        settings->OnClick().Remove(_settingsListener);
    if (Button* store = _storeButton.Get(); store && _storeListener != 0)
        store->OnClick().Remove(_storeListener);
    _settingsListener = 0;
    _storeListener = 0;
}

WaitHandle Tutorial::FadeStopButton(float from, float to)
{
    return Tweens::Fade(*_stopGraphicCanvasGroup, to, StopButtonFadeDuration).From(from);
}

WaitHandle Tutorial::ShowStopButton() { return FadeStopButton(0.0f, 1.0f); }

WaitHandle Tutorial::HideStopButton() { return FadeStopButton(1.0f, 0.0f); }

void Tutorial::SetStopButtonBlocksRaycast(bool blocks) { _stopButtonCanvasGroup->SetBlocksRaycasts(blocks); }

void Tutorial::SetStartGameActiveState(bool active)
{
    _startGameButton->gameObject().SetActive(active);
    _experienceDummy->SetActive(active);
}

WaitHandle Tutorial::WaitForStartClick()
{
    SetStartGameActiveState(true);
    Log::Info("Tutorial waits for its start button" + ScreenPoint(_startGameButton->gameObject()));
    return WaitUntil(*this, [this] { return !_keepWaitingStart; });
}

void Tutorial::StartButton_OnClick()
{
    SetStartGameActiveState(false);
    _keepWaitingStart = false;
}

void Tutorial::ContinueButton_OnClick() { _keepAwaitingContinueButtonClick = false; }

void Tutorial::StopButton_OnClick() { StopClicked.Invoke(); }

WaitHandle Tutorial::WaitForSettingsButtonClick()
{
    return WaitForButtonClick(_settingsButton, _settingsListener, _keepWaitingSettings, "the settings button");
}

WaitHandle Tutorial::WaitForStoreButtonClick()
{
    return WaitForButtonClick(_storeButton, _storeListener, _keepWaitingStore, "the store button");
}

WaitHandle Tutorial::WaitForButtonClick(const Ref<Button>& button, Event<>::Id& listener, bool& keepWaiting, const char* what)
{
    keepWaiting = true;
    if (Button* pressed = button.Get()) {
        Log::Info(std::string("Tutorial waits for ") + what + ScreenPoint(pressed->gameObject()));
        if (listener != 0)
            pressed->OnClick().Remove(listener);
        // The first click lets go of the wait and of the button; the button's own handlers run as well.
        const Ref<Tutorial> self(*this);
        const Ref<Button> clicked(*pressed);
        listener = pressed->OnClick().Add([self, clicked, &listener, &keepWaiting] {
            if (!self)
                return;
            if (clicked)
                clicked->OnClick().Remove(listener);
            listener = 0;
            keepWaiting = false;
        });
    }
    return WaitUntil(*this, [&keepWaiting] { return !keepWaiting; });
}

WaitHandle Tutorial::WaitForStoreSkinClick()
{
    return WaitUntil(*this, [this] {
        const UiGroup* concrete = _storeConcreteCanvasGroup.Get();
        return concrete && concrete->BlocksRaycasts();
    });
}

int Tutorial::ShownPanel() const
{
    for (int panel = 0; panel < PanelsCount; ++panel)
        if (_panels[static_cast<std::size_t>(panel)]->Alpha() > 0.0f)
            return panel;
    return -1;
}

bool Tutorial::ContinueShown() const { return _continueButton->gameObject().ActiveSelf(); }

bool Tutorial::StartShown() const { return _startGameButton->gameObject().ActiveSelf(); }

bool Tutorial::StopButtonTakesPresses() const
{
    return _stopButtonCanvasGroup->BlocksRaycasts() && _stopGraphicCanvasGroup->Alpha() > 0.0f;
}
