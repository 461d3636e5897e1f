/*
 * Builds the header as a Layout tree, binds to the resulting objects and animates between the menu
 * and play looks. The static layout step and the wiring step share nothing but part names, so
 * renaming a node means changing its path in the wiring too. Wiring comes before any other
 * instance call, because those dereference the references it fills. Showing and hiding the
 * counters share one sequence, and the flexible width they animate is also what tells the
 * per-frame update when the captions can be matched.
 */
#include "screens/HeaderBar.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiTweens.h"
#include "progression/Scores.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"

namespace {
using namespace HudStyle;

// A round plate with an icon: the skin, stop and settings buttons.
Layout RoundButton(const char* name, const glm::vec4& color, const UiSprite& icon, float iconScale)
{
    // The corner radius is half the side, which turns the square plate into a circle. The icon
    // scale is a fraction of the button's side.
    return Layout(name)
        .At({0.5f, 0.5f}, glm::vec2(HeaderButtonSize))
        .Plate(color, HeaderButtonSize * 0.5f)
        .Button()
        .Add(Layout("Icon").At({0.5f, 0.5f}, glm::vec2(HeaderButtonSize * iconScale)).Picture(icon));
}

// A counter: a plate with an icon on the left, a caption saying what it counts and its number.
Layout Counter(const char* name, const UiSprite& icon, const char* caption, const glm::vec4& textColor, bool landscape,
               bool first)
{
    // Each counter is anchored to one half of its parent: upper and lower on landscape, left and
    // right on portrait. The -16 shrinks it about its centre, leaving 8 units at each end and so
    // 16 between the two. On landscape the parent is 2 * 150 + 16 = 316 high, so each counter gets
    // 158 - 16 = 142.
    Layout counter(name);
    if (landscape)
        counter.Anchors({0.0f, first ? 0.5f : 0.0f}, {1.0f, first ? 1.0f : 0.5f}, {0.5f, 0.5f}).Size({0.0f, -16.0f});
    else
        counter.Anchors({first ? 0.0f : 0.5f, 0.0f}, {first ? 0.5f : 1.0f, 1.0f}, {0.5f, 0.5f}).Size({-16.0f, 0.0f});
    // Starts transparent, since ShowScore fades it in. The number's left edge is 144 / 2 + 52 =
    // 124 and its right inset 144 / 2 - 52 = 20, the same insets as the caption, so the two line
    // up clear of the icon, which ends at 18 + 96 = 114.
    return counter.Group(0.0f, false)
        .Plate(PlateColor, 60.0f)
        .Add(Layout("Icon")
                 .Anchors({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f})
                 .Size({96.0f, 96.0f})
                 .Offset({18.0f, 0.0f})
                 .Picture(icon))
        .Add(Layout("Caption")
                 .Stretch(124.0f, 0.0f, 20.0f, 0.0f)
                 .Anchors({0.0f, 0.64f}, {1.0f, 1.0f}, {0.5f, 0.5f})
                 .Text(caption, CaptionSize, MutedTextColor, true, Alignment::MiddleLeft))
        .Add(Layout("Value")
                 .Anchors({0.0f, 0.0f}, {1.0f, 0.64f}, {0.5f, 0.5f})
                 .Size({-144.0f, 0.0f})
                 .Offset({52.0f, 0.0f})
                 .Literal("0", 72.0f, textColor, true, Alignment::MiddleLeft));
}
}

Layout HeaderBar::Describe(const Screen::Frame& frame)
{
    const bool landscape = frame.Landscape();
    Layout scores = Layout("Scores").Sized({0.0f, HeaderButtonSize, 0.0f});
    if (landscape)
        // Under the left button, in a column of its own: the number's width never reaches the board.
        scores.Anchors({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f})
            .Size({440.0f, 2.0f * 150.0f + 16.0f})
            .Offset({0.0f, -HeaderButtonSize - HeaderSpacing});
    scores.Add(Counter("ScoreCounter", HudSprites::Crystal(), "counter shards", CrystalTextColor, landscape, true))
        .Add(Counter("DestroyedCounter", HudSprites::DestroyedBlock(), "counter blocks", TextColor, landscape, false));

    // Both buttons sit centred in the same slot, so only one may take taps at a time. The starting
    // values are the menu look: skin button visible and tappable, stop button neither.
    Layout left = Layout("LeftSlot")
                      .Sized({HeaderButtonSize, HeaderButtonSize})
                      .Add(RoundButton("SkinButton", PlateColor, HudSprites::SkinCube(), 0.62f).Group(1.0f, true))
                      .Add(RoundButton("StopButton", RedColor, HudSprites::StopSquare(), 0.5f).Group(0.0f, false));
    Layout right = Layout("RightSlot")
                       .Sized({HeaderButtonSize, HeaderButtonSize})
                       .Add(RoundButton("SettingsButton", PlateColor, HudSprites::Gear(), 0.62f));
    // Relaid turns the row off on landscape, so the slots need anchors and sizes of their own
    // here.
    if (landscape) {
        left.Anchors({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}).Size(glm::vec2(HeaderButtonSize));
        right.Anchors({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}).Size(glm::vec2(HeaderButtonSize));
    }
    // The order of the children is the order in the row: left slot, counters, right slot.
    return Layout("Header")
        .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
        .Size({-2.0f * Margin + 20.0f, HeaderButtonSize})
        .Offset({0.0f, -TopMargin})
        .Group(1.0f, true)
        .Row(HeaderSpacing)
        .Children({std::move(left), std::move(scores), std::move(right)});
}

// Call once per header: each call adds another Scores component, two more captions and another
// Relaid listener.
void HeaderBar::Wire(Screen& screen)
{
    _group = screen.Part<UiGroup>("Header");
    _skinGroup = screen.Part<UiGroup>("Header/LeftSlot/SkinButton");
    _stopGroup = screen.Part<UiGroup>("Header/LeftSlot/StopButton");
    _skinButton = screen.Part<Button>("Header/LeftSlot/SkinButton");
    _stopButton = screen.Part<Button>("Header/LeftSlot/StopButton");
    _settingsButton = screen.Part<Button>("Header/RightSlot/SettingsButton");
    _scoresGroup = screen.Part<UiGroup>("Header/Scores/ScoreCounter");
    _destroyedBlocksGroup = screen.Part<UiGroup>("Header/Scores/DestroyedCounter");
    _scoresLayoutElement = screen.Part<LayoutElement>("Header/Scores");
    GameObject& scoresObject = screen.Part("Header/Scores");
    auto& scores = scoresObject.AddComponent<::Scores>();
    scores.SetScoreText(&screen.Part<Text>("Header/Scores/ScoreCounter/Value"));
    scores.SetDestroyedText(&screen.Part<Text>("Header/Scores/DestroyedCounter/Value"));
    scores.SetDestroyedRect(&screen.Part("Header/Scores/DestroyedCounter").TransformAs<RectTransform>());
    _scores = scores;
    _bonusTarget = screen.Part("Header/Scores/ScoreCounter/Icon");
    _captions.Add(screen.Part<Text>("Header/Scores/ScoreCounter/Caption"));
    _captions.Add(screen.Part<Text>("Header/Scores/DestroyedCounter/Caption"));
    const Ref<HeaderBar> self(*this);
    screen.Relaid.Add(BindRef(self, &HeaderBar::Relaid));
    // Run by hand for the frame already in force, so the row's state is right before the next
    // relayout raises the event.
    Relaid(screen.CurrentFrame());
}

void HeaderBar::LateUpdate()
{
    // A frame after the counters reach their full width the row has laid them out there: each caption
    // then knows how far it must shrink, and both take the smaller size.
    const bool full = _scoresLayoutElement && _scoresLayoutElement->FlexibleWidth() >= 1.0f;
    // Any drop below full width, as at the end of a hide, restarts the count, so the next show
    // matches the captions again.
    if (!full) {
        _fullWidthFrames = 0;
        return;
    }
    // The first full frame counts 1, the second 2 and tries the match. A failed match steps back
    // to 1, so the next frame tries again; after a success the count stays at 2 and the work stops
    // until a reset.
    if (_fullWidthFrames < 2 && ++_fullWidthFrames == 2 && !_captions.Match())
        _fullWidthFrames = 1;
}

void HeaderBar::Relaid(const Screen::Frame& frame)
{
    // The layout gave the captions their own size again.
    _fullWidthFrames = 0;
    // The row lays the header out on a portrait window only; a landscape one places each part itself.
    if (auto* row = gameObject().GetComponent<HorizontalLayoutGroup>())
        row->SetEnabled(!frame.Landscape());
}

RectTransform& HeaderBar::BonusTarget() const { return _bonusTarget->TransformAs<RectTransform>(); }

// Cross-fades the two buttons: with toMenu the skin button goes from 0 to 1 while the stop button
// goes from 1 to 0. Both start from these fixed values, not from their current alpha. Taps change
// hands only when the fade completes.
WaitHandle HeaderBar::PrepareTo(bool toMenu, float duration)
{
    const float start = toMenu ? 0.0f : 1.0f;
    const float end = toMenu ? 1.0f : 0.0f;
    const Ref<UiGroup> skinGroup(_skinGroup);
    const Ref<UiGroup> stopGroup(_stopGroup);
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::Fade(*skinGroup, end, duration).From(start))
        .Insert(0.0f, Tweens::Fade(*stopGroup, start, duration).From(end))
        .OnComplete([skinGroup, stopGroup, toMenu] {
            skinGroup->SetBlocksRaycasts(toMenu);
            stopGroup->SetBlocksRaycasts(!toMenu);
        });
    return sequence;
}

// The steps run one after another, so the whole show lasts three times _animationDuration. Width
// comes first, to make room before the plates appear. On landscape the row is off and the width
// moves nothing, yet LateUpdate still waits for it.
WaitHandle HeaderBar::ShowScore()
{
    // A show that starts while a hide still plays carries on from where the hide stands.
    _scoreSequence.Kill();
    _scoreSequence = Tweens::Sequence();
    _scoreSequence.Append(Tweens::FlexibleWidth(*_scoresLayoutElement, 1.0f, _animationDuration))
        .Append(Tweens::Fade(*_scoresGroup, 1.0f, _animationDuration))
        .Append(Tweens::Fade(*_destroyedBlocksGroup, 1.0f, _animationDuration));
    return _scoreSequence;
}

// Mirrors ShowScore in reverse, so the room closes only after both plates have faded. Killing the
// running sequence keeps a show and a hide from driving the same values at once.
WaitHandle HeaderBar::HideScore()
{
    _scoreSequence.Kill();
    _scoreSequence = Tweens::Sequence();
    _scoreSequence.Append(Tweens::Fade(*_destroyedBlocksGroup, 0.0f, _animationDuration))
        .Append(Tweens::Fade(*_scoresGroup, 0.0f, _animationDuration))
        .Append(Tweens::FlexibleWidth(*_scoresLayoutElement, 0.0f, _animationDuration));
    return _scoreSequence;
}
