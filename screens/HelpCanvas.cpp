/*
 * Builds the help screen, grows its panel out of the help button, shrinks it back, and runs the
 * picture animations. Describe gives the layout for a window size, and Wire then finds the parts
 * by the names used there, so the two have to agree on the paths. Open and Close both stop the
 * move held in _seq and store their own, while _isOpen stays true until a closing move has
 * completed. Relaid reads both to place a panel that is at rest. The pictures are drawn ahead in
 * Update and handed to the players by the first Open.
 */
#include "screens/HelpCanvas.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiTweens.h"
#include "screens/HudStyle.h"
#include "util/RectTransformExtensions.h"

namespace {
using namespace HudStyle;

// Matched by index with TileNames: Describe reads both lists with the same i, so a tile moved in
// one has to move in the other.
constexpr const char* Captions[] = {"help swipe", "help hold", "help line", "help bomb"};
constexpr float TileGap = 40.0f;

// The picture is a square 15 in from the top and sides, and the caption gets the height left over.
// A tile of 470 by 620.4 has a picture of 440 and a caption 140.4 high, which starts 12 above the
// bottom and leaves 13 between the two.
Layout Tile(const char* name, const char* caption, glm::vec2 size, glm::vec2 offset)
{
    const float picture = size.x - 30.0f;
    return Layout(name)
        .Anchors({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f})
        .Size(size)
        .Offset(offset)
        .Plate(CardColor, 40.0f)
        .Add(Layout("Picture")
                 .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                 .Size(glm::vec2(picture))
                 .Offset({0.0f, -15.0f})
                 .Picture(UiSprite{}))
        .Add(Layout("Caption")
                 .Anchors({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f})
                 .Size({-40.0f, size.y - picture - 40.0f})
                 .Offset({0.0f, 12.0f})
                 .Text(caption, 40.0f, TextColor, false)
                 .Wrapped());
}
}

// The tile width is the smallest of three limits: a fixed cap, a column's share of the width, and
// a row's share of the height turned into a width by 1.32. In a row on a window 1080 high, the
// height allows (1080 - 560) / 1.32, about 394, well under the cap of 620.
Layout HelpCanvas::Describe(const Screen::Frame& frame)
{
    // Two by two on a tall window, four in a row on a wide one; tiles a third taller than wide.
    const bool row = frame.Landscape();
    const int columns = row ? 4 : 2;
    const int rows = row ? 1 : 2;
    const float available = frame.size.x - 2.0f * Margin - static_cast<float>(columns - 1) * TileGap;
    // Of the 560 held back, the title takes 120 + 150 and the close button 110 + 150.
    const float roomHeight = frame.size.y - 560.0f - static_cast<float>(rows - 1) * TileGap;
    const float width = std::min({row ? 620.0f : 470.0f, available / static_cast<float>(columns),
                                  roomHeight / static_cast<float>(rows) / 1.32f});
    const glm::vec2 tile(width, width * 1.32f);
    // Gaps lie only between tiles, so two columns are two widths and one gap.
    const glm::vec2 grid(static_cast<float>(columns) * tile.x + static_cast<float>(columns - 1) * TileGap,
                         static_cast<float>(rows) * tile.y + static_cast<float>(rows - 1) * TileGap);
    Layout tiles = Layout("Tiles").At({0.5f, 0.5f}, grid, {0.0f, 20.0f});
    for (int i = 0; i < 4; ++i) {
        const int column = i % columns;
        const int line = i / columns;
        tiles.Add(
            Tile(TileNames[i], Captions[i], tile,
                 {static_cast<float>(column) * (tile.x + TileGap), -static_cast<float>(line) * (tile.y + TileGap)}));
    }
    // The plane and foreground groups start faded out, and Open brings them in. The tile grid is
    // moved into the panel here, so nothing may use it after this statement.
    return Layout("Help")
        .Stretch()
        .Group(1.0f, false)
        .Children({
            // Where the panel starts and returns to: placed over the help button at every opening.
            Layout("FromOrigin")
                .Anchors({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f})
                .Size({150.0f, 150.0f})
                .Offset({Margin, TopMargin}),
            Layout("ToOrigin").Stretch().Plate(glm::vec4(0.0f), 0.0f, false),
            // Opaque: nothing of the menu shows through the help.
            Layout("Plane")
                .Stretch()
                .Group(0.0f, false)
                .Plate(glm::vec4(glm::vec3(SheetColor), 1.0f), 60.0f)
                .With([](GameObject& plane) { plane.AddComponent<RectMask>(); })
                .Add(Layout("Foreground")
                         .Stretch()
                         .Group(0.0f, true)
                         .Children({
                             Layout("Title")
                                 .Anchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f})
                                 .Size({900.0f, 150.0f})
                                 .Offset({0.0f, -120.0f})
                                 .Text("help", 96.0f, TextColor),
                             std::move(tiles),
                             Layout("HelpCloseButton")
                                 .Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f})
                                 .Size({700.0f, 150.0f})
                                 .Offset({0.0f, 110.0f})
                                 .Plate(OrangeColor, 75.0f)
                                 .Button()
                                 .Add(Layout("Label")
                                          .Stretch(30.0f, 0.0f, 30.0f, 0.0f)
                                          .Text("help tap", 62.0f, DarkTextColor)),
                         })),
        });
}

// Meant to run once for a screen: a second call would append more players to _gifs and add another
// Relaid listener.
void HelpCanvas::Wire(Screen& screen)
{
    _screen = screen;
    _rootGroup = screen.Part<UiGroup>("");
    _fromOrigin = screen.Part("FromOrigin");
    _toOrigin = screen.Part<Image>("ToOrigin");
    _plane = screen.Part("Plane");
    _planeGroup = screen.Part<UiGroup>("Plane");
    _foregroundGroup = screen.Part<UiGroup>("Plane/Foreground");
    // _gifs ends up in TileNames order, and TakePictures hands out the frame lists by that index.
    for (const char* name : TileNames) {
        GameObject& picture = screen.Part(std::string("Plane/Foreground/Tiles/") + name + "/Picture");
        auto& player = picture.AddComponent<AnimationPlayer>();
        player.SetImage(picture.GetComponent<Image>());
        player.SetWaits(WaitFirstTime, WaitBetweenTime, WaitLastTime);
        player.SetRounds(PictureRounds);
        _gifs.emplace_back(player);
    }
    screen.SetOpaque();
    screen.OnClick("Plane/Foreground/HelpCloseButton", [this] { CloseButton_OnClick(); });
    // The plane's raycast flag tells opening from closing, since _isOpen is true during both.
    screen.SetBackButton([this]() -> Button* {
        // Back closes the screen once it is open or opening; a closing one has nothing to go back from.
        return _isOpen && _planeGroup->BlocksRaycasts() ? &_screen->Part<Button>("Plane/Foreground/HelpCloseButton")
                                                        : nullptr;
    });
    // The listener holds a Ref and tests it, so a layout event that comes after this canvas is
    // gone does nothing.
    const Ref<HelpCanvas> self(*this);
    screen.Relaid.Add([self](const Screen::Frame&) {
        if (self)
            self->Relaid();
    });
    Relaid();
}

// Either function may be empty. Once TakePictures has run its course, setting new ones has no
// effect, because _picturesTaken is not cleared again.
void HelpCanvas::SetPictures(std::function<bool()> drawNext, std::function<std::vector<std::vector<UiSprite>>()> all)
{
    _drawNext = std::move(drawNext);
    _allPictures = std::move(all);
}

void HelpCanvas::Update()
{
    // A little of the drawing each frame while the screen is closed, so the first opening has it ready;
    // none in the first frame, which goes on screen before anything that can wait.
    if (Time::FrameCount() <= 1)
        return;
    // Dropped once it reports that nothing is left, so it is not called again. What ends this
    // early otherwise is _picturesTaken, which Open sets through TakePictures.
    if (_drawNext && !_picturesTaken && !_drawNext())
        _drawNext = nullptr;
    // Rested pictures play again, all together, when the player does something on the open help.
    if (_isOpen && _planeGroup->BlocksRaycasts() && !PicturesPlay() && (Input::PointerPressed() || Input::AnyKeyHeld()))
        PlayPictures();
}

bool HelpCanvas::PicturesPlay() const
{
    return std::any_of(_gifs.begin(), _gifs.end(),
                       [](const Ref<AnimationPlayer>& gif) { return gif && gif->IsPlaying(); });
}

void HelpCanvas::PlayPictures()
{
    // Players without frames are skipped, as happens when an opening comes before SetPictures.
    for (const Ref<AnimationPlayer>& gif : _gifs)
        if (AnimationPlayer* player = gif.Get(); player && !player->Sprites().empty())
            player->Play();
}

void HelpCanvas::TakePictures()
{
    if (_picturesTaken || !_allPictures)
        return;
    // Set only when there is a source to ask, so an opening without one leaves the next opening
    // free to try again.
    _picturesTaken = true;
    const std::vector<std::vector<UiSprite>> pictures = _allPictures();
    // Stops at the shorter list: with three frame lists, the fourth player stays empty and
    // PlayPictures passes over it.
    for (std::size_t i = 0; i < _gifs.size() && i < pictures.size(); ++i)
        if (AnimationPlayer* player = _gifs[i].Get())
            player->SetSprites(pictures[i]);
}

// Copies the button's rectangle, measured on its own canvas, into FromOrigin. Without a button or
// its canvas, FromOrigin keeps the place it had.
void HelpCanvas::PlaceFromOrigin()
{
    GameObject* button = _button.Get();
    const Canvas* buttonCanvas = button ? Canvas::Of(*button) : nullptr;
    if (!buttonCanvas)
        return;
    const RectTransform::Rect place = buttonCanvas->CanvasRect(button->TransformAs<RectTransform>());
    RectTransform& from = Rect(_fromOrigin);
    // With both anchors and the pivot at the bottom left corner, the rectangle's min and size can
    // be stored unchanged as position and size delta.
    from.SetAnchorMin({0.0f, 0.0f});
    from.SetAnchorMax({0.0f, 0.0f});
    from.SetPivot({0.0f, 0.0f});
    from.SetAnchoredPosition(place.min);
    from.SetSizeDelta(place.size);
}

void HelpCanvas::Relaid()
{
    // Has to come first, since a closed panel is then laid over this rectangle.
    PlaceFromOrigin();
    // A new layout puts the panel back in its described place; a resting panel goes where it rests.
    if (!_seq.IsActive())
        RectTransformExtensions::SetLocalUIRect(
            Rect(_plane), _isOpen ? _toOrigin->gameObject().TransformAs<RectTransform>() : Rect(_fromOrigin));
}

// Returns the move without storing it, so that Open and Close can add their fades to the same
// sequence. If the tween passes 0.25, 0.5 and 1, a gap of 100 shrinks to 75, then 37.5, then 0.
Sequence HelpCanvas::MovePlane(RectTransform& target)
{
    // Each step closes in on where the target is now from where the panel stands, so a reversal
    // carries on from the current place and the panel lands on the target exactly at the end.
    const Ref<GameObject> plane(_plane);
    const Ref<GameObject> to(target.gameObject());
    // Shared by the tween's getter and setter, which outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(
        0.0f, Tweens::To(
                  *_planeGroup, [progress] { return *progress; },
                  [progress, plane, to](float value) {
                      *progress = value;
                      if (!plane || !to)
                          return;
                      auto& rect = plane->TransformAs<RectTransform>();
                      RectTransformExtensions::SetLocalUIRect(
                          rect, UIRect::Lerp(RectTransformExtensions::GetLocalUIRect(rect),
                                             RectTransformExtensions::GetLocalUIRect(to->TransformAs<RectTransform>()),
                                             value));
                  },
                  1.0f, _duration));
    return sequence;
}

WaitHandle HelpCanvas::Open()
{
    // Before PlayPictures, which skips players that have no frames yet.
    TakePictures();
    _isOpen = true;
    _rootGroup->SetBlocksRaycasts(true);
    _toOrigin->SetRaycastTarget(true);
    PlayPictures();

    // The old move is stopped before a new one is made, or two moves would pull the panel towards
    // different targets.
    _seq.Kill();
    _planeGroup->SetBlocksRaycasts(true);
    PlaceFromOrigin();
    // MovePlane starts from wherever the panel stands, so it is put over the button first.
    RectTransformExtensions::SetLocalUIRect(Rect(_plane), Rect(_fromOrigin));
    _seq = MovePlane(_toOrigin->gameObject().TransformAs<RectTransform>());
    // Both fades end with the move: at a duration of 0.5 the plane fades from 0 to 0.5 and the
    // foreground from 0.1, for 0.4.
    _seq.Insert(0.0f, Tweens::Fade(*_planeGroup, 1.0f, _duration).From(0.0f))
        .Insert(0.2f * _duration,
                Tweens::Fade(*_foregroundGroup, 1.0f, 0.8f * _duration).From(0.0f).SetEase(Ease::OutExpo));
    return _seq;
}

WaitHandle HelpCanvas::Close()
{
    _seq.Kill();
    // Switched off at once, so during the shrinking the back button finds nothing to press and
    // Update does not restart the pictures.
    _planeGroup->SetBlocksRaycasts(false);
    PlaceFromOrigin();
    // The fades go on from where they stand: a screen closed halfway through its opening does not flash.
    _seq = MovePlane(Rect(_fromOrigin));
    // The foreground is gone in the first fifth, 0.1 of 0.5, and the plane fades for the whole
    // move.
    _seq.Insert(0.0f, Tweens::Fade(*_planeGroup, 0.0f, _duration))
        .Insert(0.0f, Tweens::Fade(*_foregroundGroup, 0.0f, 0.2f * _duration));
    const Ref<HelpCanvas> self(*this);
    // The pictures and the full-window blocking last until the panel has landed. Only then does
    // _isOpen turn false, and Relaid starts to rest the panel on FromOrigin.
    _seq.OnComplete([self] {
        if (!self)
            return;
        for (const Ref<AnimationPlayer>& gif : self->_gifs)
            if (AnimationPlayer* player = gif.Get())
                player->StopPlaying();
        self->_toOrigin->SetRaycastTarget(false);
        self->_rootGroup->SetBlocksRaycasts(false);
        self->_isOpen = false;
    });
    return _seq;
}

// Listeners of CloseClicked run when the closing move is already stored in _seq; nobody waits for
// it here.
void HelpCanvas::CloseButton_OnClick()
{
    Close();
    CloseClicked.Invoke();
}
