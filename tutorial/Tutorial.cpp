/*
 * Lays out the tutorial's panels, its stop and start buttons and a second screen of clear plates
 * that swallow presses, and hands out wait handles for the steps in between. Wire has to run
 * before the other instance methods, since it fills the references they use and connects the
 * clicks. The waits for a press end on a condition that a click handler or the description routine
 * makes true. PlaceCard and PlaceStopButton try fixed places against the screen rectangles of what
 * a panel speaks about, and keep the first clear one or the one that hides least.
 */
#include "tutorial/Tutorial.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/Waits.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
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
// Fully transparent, yet a plate in this color can still take presses, which lets the fences work
// unseen.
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
    // Cases 0 to 39 are all listed, so nullopt answers only numbers outside that range.
    // PanelLayout then drops the picture and widens the text.
    switch (panel) {
    case 0: return HudSprites::Tap();
    case 1: return HudSprites::StopSquare();
    case 2: return HudSprites::Play();
    case 3:
    case 4:
    case 5: return HudSprites::Swipe();
    case 6:
    case 7: return HudSprites::DestroyedBlock();
    case 8:
    case 9:
    case 10:
    case 11:
    case 27: return HudSprites::Crystal();
    case 12:
    case 13: return HudSprites::BombBlock();
    case 14:
    case 15:
    case 16:
    case 17: return HudSprites::StoneBlock();
    case 18:
    case 19:
    case 20:
    case 21: return HudSprites::SkinCube();
    case 22: return HudSprites::SimpleBlock();
    case 23: return HudSprites::NoBlock();
    case 24:
    case 25: return HudSprites::SkinCube();
    case 26: return HudSprites::StoneBlock();
    case 28:
    case 29:
    case 30:
    case 31: return HudSprites::Ring(1);
    case 32:
    case 33: return HudSprites::Gear();
    case 34:
    case 35:
    case 36:
    case 37:
    case 38: return HudSprites::SkinCube();
    case 39: return HudSprites::Check();
    default: return std::nullopt;
    }
}

// Positions for one window shape, worked out afresh for each layout. Describe moves the members
// out one by one, so each can be used only once.
struct Places {
    // The panels' card where it usually stands, where it stands for the panels about the parts under
    // it, the stop button and the start button with the experience stand-in.
    Layout card{"Panels"};
    // The three places have no plate and no text. In the scene they are only markers whose
    // anchors, pivot, size and offset CopyPlace hands to the card.
    Layout high{"HighPlace"};
    Layout low{"LowPlace"};
    Layout middle{"MiddlePlace"};
    Layout stop{"StopButton"};
    Layout start{"StartGameButton"};
};

// Anchors tie each part to an edge or corner of the window, and offsets are measured from there. A
// landscape window uses the strip to the right of the board; any other puts the parts across the
// width.
Places PlacesFor(const Screen::Frame& frame)
{
    Places places;
    // Just under the header, over the board's far corner at most.
    const float belowHeader = TopMargin + HeaderButtonSize + 30.0f;
    // In the lower left corner, where the help button stood before the tutorial faded it.
    places.stop.Anchors({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f})
        .Size({StopButtonWidth, StopButtonHeight})
        .Offset({Margin, StopButtonBottom});
    if (frame.Landscape()) {
        // Beside the board, on the right, where the settings button and the start button already are.
        const RectTransform::Rect board = GameCanvas::BoardArea(frame);
        // Free width between the board and the right edge, 0 at the least. If the board ends at
        // 1200 in a frame 1920 wide, this is 720.
        const float right = std::max(frame.size.x - board.Max().x, 0.0f);
        // The lower limit wins over the strip: a strip narrower than 420 still gets a card 420
        // wide.
        const float width = std::clamp(right - 2.0f * Margin, 420.0f, 900.0f);
        // The anchor is the right edge and the pivot the card's middle, so moving left by half the
        // strip centers the card in it: -360 for a strip of 720.
        places.high.Anchors({1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
            .Size({width, PanelHeight})
            .Offset({-right * 0.5f, -belowHeader});
        // The offset of 520 clears the start button below, which begins at 290 and is 200 high, so
        // its top is at 490.
        places.low.Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
            .Size({width, PanelHeight})
            .Offset({-right * 0.5f, 520.0f});
        places.middle.Anchors({1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f})
            .Size({width, PanelHeight})
            .Offset({-right * 0.5f, 0.0f});
        places.start.Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
            .Size({std::clamp(right - 2.0f * Margin, 200.0f, 600.0f), 200.0f})
            .Offset({-right * 0.5f, 290.0f});
    } else {
        places.high.Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
            .Size({frame.size.x - 2.0f * Margin, PanelHeight})
            .Offset({0.0f, -belowHeader});
        // Sits on top of the stop button's usual place: 40 + 100 + 24 puts its lower edge 164
        // above the bottom.
        places.low.Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f})
            .Size({frame.size.x - 2.0f * Margin, PanelHeight})
            .Offset({0.0f, StopButtonBottom + StopButtonHeight + 24.0f});
        places.middle.Anchors({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f})
            .Size({frame.size.x - 2.0f * Margin, PanelHeight});
        places.start.At({0.5f, 0.0f}, {600.0f, 200.0f}, {0.0f, 150.0f});
    }
    places.card = Layout("Panels");
    // The card starts as a copy of the high place. It needs its own layout, because the place
    // stays in the scene as a marker while PlaceCard moves the card about.
    const Layout::Placement& high = places.high.GetPlacement();
    places.card.Anchors(high.anchorMin, high.anchorMax, high.pivot).Size(high.size).Offset(high.offset);
    return places;
}

// The panels about the next-block card, which stands where the card usually does.
bool StandsLow(int panel) { return panel == 22 || panel == 23; }

// Both objects have to share a parent, since anchors are fractions of the parent's rectangle.
// Rotation and scale are not copied.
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
    // The casts drop the fractions, so the log shows whole pixels.
    const glm::vec2 at = UiDriver::ScreenCenter(object.TransformAs<RectTransform>());
    return " (" + std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) + ")";
}

// Every panel fills the whole card and starts at alpha 0, so they can lie on top of each other;
// ShowDescriptionRoutine fades in the one it is given.
Layout PanelLayout(int panel)
{
    const std::optional<UiSprite> picture = PanelPicture(panel);
    // A picture pushes the text's left edge to 60 + 130 = 190, against 50 without one. The 110 +
    // 40 = 150 left free below clears the continue button, whose top is at 34 + 110 = 144.
    Layout text = Layout("Text")
                      .Stretch(picture ? 60.0f + PictureSize : 50.0f, ContinueHeight + 40.0f, 50.0f, 40.0f)
                      .Text(Tutorial::PanelTextCode(panel), PanelTextSize, TextColor, false, Alignment::MiddleLeft)
                      .Wrapped();
    // Shown, a panel takes the presses on it: nothing under it answers a finger that lands there.
    Layout layout =
        Layout(Tutorial::PanelObjectName(panel)).Stretch().Group(0.0f, false).Plate(PanelColor, 44.0f, true);
    // With anchors across the full width, a width of -88 means 44 less on each side, the same 44
    // the panel's plate is given.
    layout.Add(Layout("Edge")
                   .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                   .Size({-88.0f, 8.0f})
                   .Plate(PanelEdgeColor, 4.0f));
    if (picture)
        layout.Add(Layout("Picture")
                       .Anchors({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f})
                       .Size(glm::vec2(PictureSize))
                       .Offset({40.0f, -50.0f})
                       .Picture(*picture));
    return layout.Add(std::move(text));
}
}

// Lowers only the first letter: a name like StoneBlock gives stoneBlockGroupDescription. Describe
// names the objects with it and Wire looks them up with it, so the two agree. The panel number
// must be a valid index into PanelNames.
std::string Tutorial::PanelObjectName(int panel)
{
    std::string name = PanelNames[static_cast<std::size_t>(panel)];
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name + "GroupDescription";
}

// Splits the name into lower-case words, one at each capital and one at the start of each run of
// digits. Level10Bonus would give "tutorial level 10 bonus", while two capitals in a row become
// two words.
std::string Tutorial::PanelTextCode(int panel)
{
    std::string code = "tutorial";
    // Not a digit, so a name that begins with a digit gets its space as well.
    char previous = ' ';
    for (const char c : std::string(PanelNames[static_cast<std::size_t>(panel)])) {
        // The cast matters: the cctype functions are undefined for negative values, which a plain
        // char can hold.
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (upper || (digit && !std::isdigit(static_cast<unsigned char>(previous))))
            code += ' ';
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        previous = c;
    }
    return code;
}

// The blockers' screen is made first, because the tutorial's own screen is created with a
// reference to it.
Tutorial& Tutorial::Build()
{
    Screen& blockers = Screen::Make("TutorialBlockers", BlockersSortOrder,
                                    [](const Screen::Frame& frame) { return DescribeBlockers(frame); });
    return Screen::Create<Tutorial>("TutorialCanvas", SortOrder, blockers);
}

// The window's shape plays no part, as everything here stretches. The body plate stops HeaderStrip
// short of the top, where the header's two halves take over, so SetBlock can fence body, left and
// right apart from each other.
Layout Tutorial::DescribeBlockers(const Screen::Frame&)
{
    return Layout("TutorialBlockers")
        .Stretch()
        .Group(0.0f, false)
        .Children({
            Layout("Blocker").Stretch(0.0f, 0.0f, 0.0f, HeaderStrip).Plate(Clear, 0.0f, true).Inactive(),
            Layout("HeaderBlocker")
                .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                .Size({0.0f, HeaderStrip})
                .Inactive()
                .Children({
                    Layout("HeaderLeftBlocker")
                        .Anchors({0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f})
                        .Size({0.0f, 0.0f})
                        .Plate(Clear, 0.0f, true),
                    Layout("HeaderRightBlocker")
                        .Anchors({0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f})
                        .Size({0.0f, 0.0f})
                        .Plate(Clear, 0.0f, true),
                }),
        });
}

// The object names given here are the paths Wire looks up, so a rename has to be made in both.
Layout Tutorial::Describe(const Screen::Frame& frame)
{
    Places places = PlacesFor(frame);
    Layout card = std::move(places.card);
    for (int panel = 0; panel < PanelsCount; ++panel)
        card.Add(PanelLayout(panel));
    // One button serves all panels. As a child of the card it moves along with it, and it stays
    // inactive until a panel has faded in.
    card.Add(
        Layout("ContinueButton")
            .Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f})
            .Size({ContinueWidth, ContinueHeight})
            .Offset({-40.0f, 34.0f})
            .Plate(OrangeColor, ContinueHeight * 0.5f)
            .Button()
            .Inactive()
            .Add(Layout("Label").Stretch(20.0f, 0.0f, 20.0f, 0.0f).Text("tutorial continue", 50.0f, DarkTextColor)));

    // Two nested groups: the outer one is switched to let presses through or not, and the inner
    // one carries the fade. StopButtonTakesPresses reads both.
    Layout stop = std::move(places.stop);
    stop.Group(1.0f, false)
        .Add(Layout("Graphic")
                 .Stretch()
                 .Group(0.0f, true)
                 .Plate(RedColor, StopButtonHeight * 0.5f, true)
                 .Button()
                 .Children({
                     Layout("Icon")
                         .Anchors({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f})
                         .Size({60.0f, 60.0f})
                         .Offset({30.0f, 0.0f})
                         .Picture(HudSprites::StopSquare()),
                     Layout("Label").Stretch(100.0f, 0.0f, 24.0f, 0.0f).Text("tutorial stop", 44.0f, TextColor),
                 }));

    Layout start = std::move(places.start);
    start.Plate(OrangeColor, 100.0f)
        .Button()
        .Inactive()
        .Add(Layout("Label").Stretch(30.0f, 0.0f, 30.0f, 0.0f).Text("start game", 92.0f, DarkTextColor));
    // The experience badge the player can not open yet: the real one waits for the tutorial's turn.
    Layout dummy = Layout("ExperienceDummy")
                       .Anchors({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f})
                       .Size(ExperienceBadgeSize)
                       .Offset({-Margin, TopMargin})
                       .Plate(DummyColor, 40.0f, true)
                       .Inactive()
                       .Add(Layout("Icon").At({0.5f, 0.5f}, {96.0f, 96.0f}).Picture(HudSprites::Ring(1)));

    // The three places are added although they show nothing, because PlaceCard needs their
    // transforms. They can be moved out here since the card took copies of the numbers.
    return Layout("Tutorial")
        .Stretch()
        .Group(0.0f, false)
        .Children({
            std::move(places.high),
            std::move(places.low),
            std::move(places.middle),
            std::move(dummy),
            std::move(start),
            std::move(stop),
            std::move(card),
        });
}

// Called once the parts of both screens exist. The paths must match the names in Describe and
// DescribeBlockers.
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
    _middlePlace = screen.Part("MiddlePlace");
    // A new layout puts the card back where it usually stands; a panel shown low stays low.
    const Ref<Tutorial> self(*this);
    // The Ref is tested because the handler is held by the screen and may run when the tutorial is
    // gone. With no panel in sight ShownPanel gives -1, which has no subjects, so the card goes to
    // the high place.
    screen.Relaid.Add([self](const Screen::Frame&) {
        if (self)
            self->PlaceCard(self->ShownPanel());
    });
    // Escape is the continue button while a panel waits for its tap, and nothing else while the tutorial
    // runs: the HUD's own back (the stop dialog) is not the tutorial's to give.
    screen.SetBackButton([this]() -> Button* { return ContinueShown() ? _continueButton.Get() : nullptr; });
    // The panels' layer takes presses only on its buttons; the board under it hears the free moves.
    screen.SetTakesInput([] { return false; });
    // The fences take the keys as they take the presses: over the body, the board hears nothing.
    blockers.SetTakesInput([this] { return _blocker && _blocker->ActiveSelf(); });
}

// Changes only the root groups. The panels and the stop graphic keep their own alpha of 0, so
// opening by itself brings none of them into view.
void Tutorial::Open()
{
    // At once: the script's first step fences the screen in the same frame.
    for (Screen* screen : {_screen.Get(), _blockers.Get()}) {
        UiGroup& group = screen->Part<UiGroup>("");
        group.SetAlpha(1.0f);
        group.SetBlocksRaycasts(true);
    }
}

// Also lets presses through the fences, whatever SetBlock last chose. Running routines and click
// listeners are not touched; HideDescriptions deals with those.
void Tutorial::Close()
{
    for (Screen* screen : {_screen.Get(), _blockers.Get()}) {
        UiGroup& group = screen->Part<UiGroup>("");
        group.SetAlpha(0.0f);
        group.SetBlocksRaycasts(false);
    }
}

bool Tutorial::IsOpen() const { return _screen->IsShown(); }

// These belong to other screens and are held as references that may become empty. They have to be
// given before the matching waits, since a click can only end a wait if there was a button to
// listen to.
void Tutorial::SetButtons(Button* settingsButton, Button* storeButton, Button* storeBackButton,
                          UiGroup* storeConcreteCanvasGroup)
{
    _settingsButton = settingsButton;
    _storeButton = storeButton;
    _storeBackButton = storeBackButton;
    _storeConcreteCanvasGroup = storeConcreteCanvasGroup;
}

// The body plate, the header's carrier and its two halves are switched apart. HeaderLeftAndBody,
// for example, turns on the body and the carrier, then lets only the left half take presses.
void Tutorial::SetBlock(BlockType block)
{
    const bool body =
        block == BlockType::HeaderLeftAndBody || block == BlockType::HeaderRightAndBody || block == BlockType::All;
    _blocker->SetActive(body);
    _headerBlocker->SetActive(block != BlockType::None);
    // None leaves the halves as they were: their carrier is off, so nothing in the header is blocked.
    if (block == BlockType::None)
        return;
    // Each half is ruled out by the values that name the other one, so All passes both tests and
    // blocks the full header.
    const bool left = block != BlockType::HeaderRight && block != BlockType::HeaderRightAndBody;
    const bool right = block != BlockType::HeaderLeft && block != BlockType::HeaderLeftAndBody;
    _headerLeftBlocker->SetRaycastTarget(left);
    _headerRightBlocker->SetRaycastTarget(right);
}

// Answers false when there is no back button to ask.
bool Tutorial::StoreBackButtonInteractable() const { return _storeBackButton && _storeBackButton->Interactable(); }

void Tutorial::SetStoreBackButtonInteractable(bool interactable)
{
    if (Button* back = _storeBackButton.Get())
        back->SetInteractable(interactable);
}

// The description routine has to start first, because it raises _keepAwaitingContinue before it
// first waits. The flag falls only after the panel has faded out, so the caller goes on then and
// not at the tap itself.
WaitHandle Tutorial::ShowDescriptionAndWaitForTap(UiGroup& panel)
{
    StartRoutine(ShowDescriptionRoutine(Ref<UiGroup>(panel)));
    return WaitForInput([this] { return !_keepAwaitingContinue; });
}

// Names what each panel speaks about, as object paths for UiDriver. "Voxel" is no path but a mark
// that SubjectRects handles on its own.
std::vector<std::string> Tutorial::PanelSubjects(int panel)
{
    switch (panel) {
    case 0: return {"HelpParent/HelpButton"};
    case 7: return {"Header/Scores/DestroyedCounter", "Voxel"};
    case 9: return {"Header/Scores/ScoreCounter", "Voxel"};
    case 20: return {"PowerCost", "Voxel"};
    case 22:
    case 23: return {"NextGroup", "Voxel"};
    case 27: return {"SkinStore/Footer/Record"};
    case 31: return {"Hud/Experience"};
    case 29: return {"Experience/DetailsGroup/Slider", "Experience/DetailsGroup/NextLevelCircle"};
    case 30:
        return {"DetailsGroup/Simple",     "DetailsGroup/Bomb",       "DetailsGroup/Stone",
                "DetailsGroup/Perimeter1", "DetailsGroup/Perimeter2", "DetailsGroup/Perimeter3"};
    case 32: return {"Header/RightSlot/SettingsButton"};
    case 33: return {"Options/Footer/Record", "Settings/SoundSelector"};
    case 34: return {"Header/LeftSlot/SkinButton"};
    case 36:
    case 37: return {"Concrete/Picture"};
    case 38: return {"SkinStore/Footer/Record"};
    case 39: return {"StartGroup/StartButton"};
    // The board lessons speak of the voxel and the blocks about it.
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 24:
    case 25:
    case 26: return {"Voxel"};
    // With no subjects no place hides anything, so the card goes to the first one PlaceCard tries.
    default: return {};
    }
}

// Gives screen rectangles of the subjects that can be seen right now. Absent or hidden ones are
// left out, so the list may be shorter than PanelSubjects, and a panel of -1 gives an empty list.
std::vector<RectTransform::Rect> Tutorial::SubjectRects(int panel) const
{
    std::vector<RectTransform::Rect> rects;
    if (panel < 0 || panel >= PanelsCount)
        return rects;
    for (const std::string& subject : PanelSubjects(panel)) {
        if (subject == "Voxel") {
            const GameObject* voxel = _voxel.Get();
            const Camera* camera = Camera::Main();
            if (!voxel || !camera || !voxel->ActiveInHierarchy())
                continue;
            // The cell's cube as the camera sees it.
            const glm::vec3 at = voxel->transform().Position();
            // Bounds start far outside any screen and inverted, so the first corner replaces both.
            // The position is the middle of the cube's bottom face: y runs from 0 to 1, while x
            // and z run half a unit each way. All eight corners are projected, as any of them can
            // be the outermost on screen.
            glm::vec2 low(1e9f);
            glm::vec2 high(-1e9f);
            for (const float x : {-0.5f, 0.5f})
                for (const float y : {0.0f, 1.0f})
                    for (const float z : {-0.5f, 0.5f}) {
                        const glm::vec2 point(camera->WorldToScreenPoint(at + glm::vec3(x, y, z)));
                        low = glm::min(low, point);
                        high = glm::max(high, point);
                    }
            // A Rect holds its lower corner and its size, not two corners.
            rects.push_back({low, high - low});
            continue;
        }
        // Of namesakes, the one in sight.
        for (const GameObject* object : UiDriver::FindAll(subject)) {
            const Canvas* canvas = Canvas::Of(*object);
            // An object can be active and still be unseen because a group above it has faded out,
            // so the combined alpha is checked too.
            if (!canvas || !object->ActiveInHierarchy() || UiGroup::EffectiveAlpha(*object) <= 0.0f)
                continue;
            rects.push_back(canvas->ScreenRect(object->TransformAs<RectTransform>()));
            break;
        }
    }
    return rects;
}

// PlaceCard reads this right after moving the card, so it has to reflect the new anchors at once.
// Without a card or a canvas the result is a default Rect.
RectTransform::Rect Tutorial::CardScreenRect() const
{
    const Canvas* canvas = _card ? Canvas::Of(*_card) : nullptr;
    return canvas ? canvas->ScreenRect(_card->TransformAs<RectTransform>()) : RectTransform::Rect{};
}

RectTransform::Rect Tutorial::StopScreenRect() const
{
    const GameObject* stop = _stopButtonCanvasGroup ? &_stopButtonCanvasGroup->gameObject() : nullptr;
    const Canvas* canvas = stop ? Canvas::Of(*stop) : nullptr;
    return canvas ? canvas->ScreenRect(stop->TransformAs<RectTransform>()) : RectTransform::Rect{};
}

namespace {
// Shared area in square pixels; rectangles that only touch share 0. One from (0, 0) to (100, 50)
// and one from (60, 20) to (200, 90) share 40 by 30, which is 1200.
float OverlapArea(const RectTransform::Rect& a, const RectTransform::Rect& b)
{
    const glm::vec2 low = glm::max(a.min, b.min);
    const glm::vec2 high = glm::min(a.Max(), b.Max());
    return high.x > low.x && high.y > low.y ? (high.x - low.x) * (high.y - low.y) : 0.0f;
}

// A spot covered by two of the others counts twice. That is enough here, since the sums only serve
// to rank places.
float OverlapArea(const RectTransform::Rect& rect, const std::vector<RectTransform::Rect>& others)
{
    float area = 0.0f;
    for (const RectTransform::Rect& other : others)
        area += OverlapArea(rect, other);
    return area;
}
}

// Moves the real card to each place in turn and measures there, all within one call, so the tries
// are not drawn.
void Tutorial::PlaceCard(int panel)
{
    if (!_card || !_highPlace || !_lowPlace || !_middlePlace)
        return;
    // Where it usually stands first; the first place that leaves the panel's subjects in sight wins,
    // or else the one that hides least of them.
    const std::vector<RectTransform::Rect> subjects = SubjectRects(panel);
    // The order is the preference. Panels 22 and 23 try the low place first, the others the high
    // one, and the middle comes last for both.
    const std::array<GameObject*, 3> places =
        StandsLow(panel) ? std::array<GameObject*, 3>{_lowPlace.Get(), _highPlace.Get(), _middlePlace.Get()}
                         : std::array<GameObject*, 3>{_highPlace.Get(), _lowPlace.Get(), _middlePlace.Get()};
    GameObject* best = places[0];
    // A negative value means nothing has been measured yet, so the first place is taken whatever
    // it hides.
    float least = -1.0f;
    for (GameObject* place : places) {
        CopyPlace(*place, *_card);
        const float hidden = OverlapArea(CardScreenRect(), subjects);
        if (least < 0.0f || hidden < least) {
            least = hidden;
            best = place;
        }
        if (hidden <= 0.0f)
            break;
    }
    // The loop can end on a place that is not the best. If the three hide 500, 200 and 300, the
    // card stands at the third and has to go back to the second.
    CopyPlace(*best, *_card);
    // Comes after the card has settled, because the button has to avoid the card's final
    // rectangle.
    PlaceStopButton(panel);
}

void Tutorial::PlaceStopButton(int panel)
{
    UiGroup* group = _stopButtonCanvasGroup.Get();
    const Canvas* canvas = group ? Canvas::Of(group->gameObject()) : nullptr;
    if (!group || !canvas)
        return;
    // A corner that hides none of the panel's subjects nor the card: the lower left first, where the help
    // button stood, then the lower right, the upper corners under the header, and last the lower corners
    // raised over what stands at the foot of the window (the store's bank).
    auto& rect = group->gameObject().TransformAs<RectTransform>();
    // Negative because the upper corners are anchored at the top edge, from which down is minus.
    const float underHeader = -(HeaderStrip + 20.0f);
    std::vector<RectTransform::Rect> keepClear = SubjectRects(panel);
    // Either test can be the one that holds. When a panel is about to show, its alpha is still 0
    // and ShownPanel does not count it, but its number was passed in.
    if (ShownPanel() >= 0 || panel >= 0)
        keepClear.push_back(CardScreenRect());
    // Screen pixels per layout unit, with 1 standing in when the canvas reports no usable scale,
    // so the division below works.
    const float scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // Grows to clear the highest top among the areas centered in the lower half of the screen. An
    // area that ends 300 pixels up at a scale of 1.5 gives 300 / 1.5 + 24 = 224 units.
    float raised = StopButtonBottom;
    for (const RectTransform::Rect& area : keepClear)
        if (area.Center().y < canvas->ScreenSize().y * 0.5f)
            raised = std::max(raised, area.Max().y / scale + 24.0f);
    // One point serves as both anchors and as the pivot, so the offset runs from a window corner
    // to the same corner of the button.
    struct Corner {
        glm::vec2 anchor;
        glm::vec2 offset;
    };
    // In order of preference. If nothing raised the limit, the last two equal the first two and
    // change nothing.
    const Corner corners[] = {
        {{0.0f, 0.0f}, {Margin, StopButtonBottom}}, {{1.0f, 0.0f}, {-Margin, StopButtonBottom}},
        {{0.0f, 1.0f}, {Margin, underHeader}},      {{1.0f, 1.0f}, {-Margin, underHeader}},
        {{0.0f, 0.0f}, {Margin, raised}},           {{1.0f, 0.0f}, {-Margin, raised}},
    };
    const Corner* best = &corners[0];
    float least = -1.0f;
    for (const Corner& corner : corners) {
        rect.SetAnchorMin(corner.anchor);
        rect.SetAnchorMax(corner.anchor);
        rect.SetPivot(corner.anchor);
        rect.SetAnchoredPosition(corner.offset);
        const float hidden = OverlapArea(canvas->ScreenRect(rect), keepClear);
        if (least < 0.0f || hidden < least) {
            least = hidden;
            best = &corner;
        }
        if (hidden <= 0.0f)
            break;
    }
    // Puts back the best corner, since the last one tried may hide more.
    rect.SetAnchorMin(best->anchor);
    rect.SetAnchorMax(best->anchor);
    rect.SetPivot(best->anchor);
    rect.SetAnchoredPosition(best->offset);
}

// Takes the Ref by value, because the coroutine lives on after its caller returns and the panel
// may go away while it waits.
Routine Tutorial::ShowDescriptionRoutine(Ref<UiGroup> panel)
{
    // Placed before the fade, so the panel appears where it will stay. A group that is not among
    // the panels leaves the card where it is.
    for (int index = 0; index < PanelsCount; ++index)
        if (_panels[static_cast<std::size_t>(index)].Get() == panel.Get())
            PlaceCard(index);
    _keepAwaitingContinueButtonClick = true;
    // Raised before the first co_await; otherwise the wait begun next to this routine could find
    // it low and end at once.
    _keepAwaitingContinue = true;
    // Takes presses from the start of the fade, so a tap during it does not reach what lies under
    // the panel.
    panel->SetBlocksRaycasts(true);
    co_await Tweens::Fade(*panel, 1.0f, DescriptionFadeDuration).From(0.0f);
    // The button comes only once the panel is in: an earlier tap can not skip the reading.
    _continueButton->gameObject().SetActive(true);
    Log::Info("Tutorial panel " + panel->gameObject().Name() + " waits for its continue button" +
              ScreenPoint(_continueButton->gameObject()));
    // The click completes it: a panel waiting for its press lets the window sleep.
    _continueClicked = WaitHandle::Pending();
    co_await _continueClicked;
    // Hidden before the fade-out begins, so the button can not be pressed again while the panel
    // leaves.
    _continueButton->gameObject().SetActive(false);
    // The panel may have gone during the wait. The flag below is lowered in either case, so the
    // caller still goes on.
    if (panel) {
        co_await Tweens::Fade(*panel, 0.0f, DescriptionFadeDuration).From(1.0f);
        panel->SetBlocksRaycasts(false);
    }
    _keepAwaitingContinue = false;
}

// Cuts the tutorial off at any point of a description or wait: no panel is left in sight and no
// listener stays on the foreign buttons.
void Tutorial::HideDescriptions()
{
    // First, so that no routine resumes later and brings the continue button back. The input waits
    // are routines of this object too and stop with it.
    StopAllRoutines();
    for (const Ref<UiGroup>& panel : _panels) {
        // A fade still running would overwrite the alpha set on the next line.
        Tweens::Kill(*panel);
        panel->SetAlpha(0.0f);
        panel->SetBlocksRaycasts(false);
    }
    _continueButton->gameObject().SetActive(false);
    // Lowered by hand, since a stopped routine does not reach the line that does it.
    _keepAwaitingContinueButtonClick = false;
    _keepAwaitingContinue = false;
    // An id of 0 means that no listener is attached. Left in place, one would go on answering
    // ordinary presses of the settings button.
    if (Button* settings = _settingsButton.Get(); settings && _settingsListener != 0)
        settings->OnClick().Remove(_settingsListener);
    if (Button* store = _storeButton.Get(); store && _storeListener != 0)
        store->OnClick().Remove(_storeListener);
    _settingsListener = 0;
    _storeListener = 0;
}

// Starts from the given alpha, whatever the graphic shows at the moment, so a call in the wrong
// state makes it jump. Only the look changes; taking presses is switched by
// SetStopButtonBlocksRaycast.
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
    // Logged after the button is active, with the point a finger would press.
    Log::Info("Tutorial waits for its start button" + ScreenPoint(_startGameButton->gameObject()));
    return WaitForInput([this] { return !_keepWaitingStart; });
}

void Tutorial::StartButton_OnClick()
{
    SetStartGameActiveState(false);
    _keepWaitingStart = false;
}

void Tutorial::ContinueButton_OnClick()
{
    _keepAwaitingContinueButtonClick = false;
    // A press when no panel is waiting finds no running handle and is ignored, so a handle is
    // completed once at most.
    if (_continueClicked.IsRunning())
        _continueClicked.Complete();
}

// Only passes the press on; hiding the panels and closing are left to whoever listens.
void Tutorial::StopButton_OnClick() { StopClicked.Invoke(); }

WaitHandle Tutorial::WaitForSettingsButtonClick()
{
    return WaitForButtonClick(_settingsButton, _settingsListener, _keepWaitingSettings, "the settings button");
}

WaitHandle Tutorial::WaitForStoreButtonClick()
{
    return WaitForButtonClick(_storeButton, _storeListener, _keepWaitingStore, "the store button");
}

// The listener id and the flag are captured by reference and used after this returns, so callers
// must pass members of this object and not locals.
WaitHandle Tutorial::WaitForButtonClick(const Ref<Button>& button, Event<>::Id& listener, bool& keepWaiting,
                                        const char* what)
{
    // Raised before the listener is attached, so a click from then on can lower it for good.
    keepWaiting = true;
    if (Button* pressed = button.Get()) {
        Log::Info(std::string("Tutorial waits for ") + what + ScreenPoint(pressed->gameObject()));
        // Drops the listener of an earlier wait, so the button carries at most one for this wait.
        if (listener != 0)
            pressed->OnClick().Remove(listener);
        // The first click lets go of the wait and of the button; the button's own handlers run as well.
        const Ref<Tutorial> self(*this);
        const Ref<Button> clicked(*pressed);
        listener = pressed->OnClick().Add([self, clicked, &listener, &keepWaiting] {
            // Has to come first: the captured references point into the tutorial, so they may be
            // used only while it exists.
            if (!self)
                return;
            if (clicked)
                clicked->OnClick().Remove(listener);
            // Back to 0, so HideDescriptions and the next wait do not try to remove it again.
            listener = 0;
            keepWaiting = false;
        });
    }
    return WaitForInput([&keepWaiting] { return !keepWaiting; });
}

// Wraps the condition in a routine of this object, which is what lets StopAllRoutines in
// HideDescriptions end the wait.
WaitHandle Tutorial::WaitForInput(std::function<bool()> done)
{
    return StartRoutine(WaitForInputRoutine(std::move(done)));
}

// The condition is taken by value and so lives in the coroutine for as long as it waits.
Routine Tutorial::WaitForInputRoutine(std::function<bool()> done) { co_await Wait::ForInput(std::move(done)); }

WaitHandle Tutorial::WaitForStoreSkinClick()
{
    // The skin's view takes presses once its slide has ended, a tween's end the window wakes for.
    return WaitForInput([this] {
        // No click is watched here: the wait ends as soon as the group takes presses. A missing
        // group counts as not ready yet.
        const UiGroup* concrete = _storeConcreteCanvasGroup.Get();
        return concrete && concrete->BlocksRaycasts();
    });
}

// Any alpha above 0 counts, so a panel in the middle of a fade is shown as well. If two are
// visible the lower number wins, and -1 means none.
int Tutorial::ShownPanel() const
{
    for (int panel = 0; panel < PanelsCount; ++panel)
        if (_panels[static_cast<std::size_t>(panel)]->Alpha() > 0.0f)
            return panel;
    return -1;
}

bool Tutorial::ContinueShown() const { return _continueButton->gameObject().ActiveSelf(); }

bool Tutorial::StartShown() const { return _startGameButton->gameObject().ActiveSelf(); }

// Both groups have to agree: the outer one lets presses through and the inner one is at least
// partly faded in.
bool Tutorial::StopButtonTakesPresses() const
{
    return _stopButtonCanvasGroup->BlocksRaycasts() && _stopGraphicCanvasGroup->Alpha() > 0.0f;
}
