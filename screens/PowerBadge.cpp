/*
 * Shows what the voxel's power costs on a badge that follows it, and hides the badge while the
 * voxel moves. A routine waits for stillness, fades the badge in, waits for a move and fades it
 * out again; Voxel_Moving and OnVoxelSuperPowerUsing feed it through _moved and _lastMoveTime.
 * Visibility is split over nested groups, so the show and hide fades, the giving way to banners
 * and the message's own fade never write the same alpha. Wire comes first, as the rest relies on
 * the parts it finds.
 */
#include "screens/PowerBadge.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "pieces/Voxel.h"
#include "screens/HudSprites.h"
#include "screens/HudStyle.h"
#include "screens/MessageCanvas.h"
#include "util/IdleMotions.h"

namespace {
using namespace HudStyle;

// The rock and bob durations are for one direction, so a full swing takes twice as long: one
// second for the icon, two for the bob.
constexpr float IconRock = 8.0f;
constexpr float IconRockDuration = 0.5f;
constexpr float Bob = 6.0f;
constexpr float BobDuration = 1.0f;
constexpr float MessageScale = 1.1f;
constexpr float MessagePulse = 0.125f;
constexpr float MessageFade = 0.5f;
constexpr float MessageFadeOutAt = 1.5f;
// The badge's plate and the missing-shards message above it, in canvas units. The message's top stands
// `MessageRise` over the plate's top, so its foot clears the plate even while the plate rocks and the
// message pulses.
constexpr glm::vec2 BadgeSize{270.0f, 120.0f};
constexpr glm::vec2 MessageSize{230.0f, 110.0f};
// Comes to 144, which leaves the message's foot 34 units above the plate.
constexpr float MessageRise = MessageSize.y + 34.0f;
// How close to the window's edges the badge and its message may come.
constexpr float EdgeMargin = 12.0f;
// See-through enough that the pieces behind the badge still read, dark enough for its letters.
constexpr glm::vec4 BadgePlateColor{CardColor.x, CardColor.y, CardColor.z, 0.8f};

// Both rectangles must be in the same space; GiveWayToBanners passes screen pixels. Edges that
// only touch do not overlap.
bool Overlap(const RectTransform::Rect& a, const RectTransform::Rect& b)
{
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}
}

// The nesting decides what moves and fades together. Plate, crystal and figures sit under
// PowerIcon and rock as one, while PowerMessage is its sibling and stays level. Both are under
// Clear, so a banner hides them together.
Layout PowerBadge::Describe(const Screen::Frame&)
{
    return Layout("PowerCost")
        .Anchors({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f})
        .Size(BadgeSize)
        .Animated()
        .Group(0.0f, false)
        .Add(Layout("Clear")
                 .Stretch()
                 .Group(1.0f, false)
                 .Add(Layout("PowerIcon")
                          .Stretch()
                          .Plate(BadgePlateColor, 60.0f)
                          .Add(Layout("Crystal")
                                   .At({0.0f, 0.5f}, {84.0f, 84.0f}, {60.0f, 0.0f})
                                   .Picture(HudSprites::Crystal()))
                          .Add(Layout("Caption")
                                   .Anchors({0.0f, 0.62f}, {1.0f, 1.0f}, {0.5f, 0.5f})
                                   .Size({-134.0f, 0.0f})
                                   .Offset({47.0f, -4.0f})
                                   .Text("power cost", CaptionSize, TextColor))
                          .Add(Layout("Cost")
                                   .Anchors({0.0f, 0.0f}, {1.0f, 0.62f}, {0.5f, 0.5f})
                                   .Size({-134.0f, 0.0f})
                                   .Offset({47.0f, -4.0f})
                                   .Literal("0", 64.0f, CrystalTextColor)))
                 .Add(Layout("PowerMessage")
                          .At({0.5f, 1.0f}, MessageSize, {0.0f, MessageRise})
                          .Group(0.0f, false)
                          .Plate(DeepRedColor, 55.0f)
                          .Add(Layout("Text").Stretch().Literal("", 70.0f, TextColor))));
}

// The paths repeat the names given in Describe, so a part renamed or moved there has to change
// here too.
void PowerBadge::Wire(Screen& screen, Voxel& voxel)
{
    _voxel = voxel;
    _powerCostCanvasGroup = screen.Part<UiGroup>("PowerCost");
    _clearGroup = screen.Part<UiGroup>("PowerCost/Clear");
    _powerIcon = screen.Part("PowerCost/Clear/PowerIcon");
    _powerCostText = screen.Part<Text>("PowerCost/Clear/PowerIcon/Cost");
    _powerGroup = screen.Part<UiGroup>("PowerCost/Clear/PowerMessage");
    _powerText = screen.Part<Text>("PowerCost/Clear/PowerMessage/Text");
}

// The guard keeps a second call from stacking another pair of endless tweens on the same icon and
// offset.
void PowerBadge::StartFollowingPowerUIToVoxel()
{
    if (_following)
        return;
    _following = true;
    IdleMotions& motions = IdleMotions::Current();
    motions.Hold(Tweens::LocalRotate(_powerIcon->transform(), {0.0f, 0.0f, IconRock}, IconRockDuration)
                     .SetEase(Ease::InOutExpo)
                     .SetLoops(-1, LoopType::Yoyo));
    // Animates a plain number and not the badge's position, because PlaceBadge sets the position
    // anew each frame and adds this offset to it.
    motions.Hold(Tweens::To(
                     *this, [this] { return _powerUIOffset; }, [this](float offset) { _powerUIOffset = offset; }, Bob,
                     BobDuration)
                     .SetEase(Ease::OutQuad)
                     .SetLoops(-1, LoopType::Yoyo));
    // Places the badge at once, without waiting for the next LateUpdate.
    PlaceBadge();
}

// Placement comes before the banner test, which compares the rectangle where the badge stands this
// frame.
void PowerBadge::LateUpdate()
{
    // After the frame's tweens, so the badge stands over the voxel where it is drawn, not a frame behind.
    if (_following)
        PlaceBadge();
    GiveWayToBanners();
}

// If the camera, voxel, canvas or badge is absent, the badge keeps its last position.
void PowerBadge::PlaceBadge()
{
    const Camera* camera = Camera::Main();
    const Voxel* voxel = _voxel.Get();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!camera || !voxel || !canvas || !_powerCostCanvasGroup)
        return;
    const glm::vec3 viewport =
        camera->WorldToViewportPoint(voxel->transform().Position() + glm::vec3(0.0f, Height, 0.0f));
    const glm::vec2 size = canvas->Size();
    // Over the voxel, but never past the window's edges, the message above it included.
    const float halfWidth = std::max(BadgeSize.x, MessageSize.x * MessageScale) * 0.5f + EdgeMargin;
    // Adds up plate, rise, half of the pulse's growth and margin: 120 + 144 + 5.5 + 12 = 281.5. On
    // a canvas 1920 tall the badge's foot therefore goes no higher than 1638.5.
    const float top = BadgeSize.y + MessageRise + MessageSize.y * (MessageScale - 1.0f) * 0.5f + EdgeMargin;
    // Viewport fractions times the canvas size give units from the lower left corner, which is
    // where the badge is anchored.
    const glm::vec2 wanted{viewport.x * size.x, viewport.y * size.y + _powerUIOffset};
    // The half width is 147, so a voxel at 54 units from the left edge still gets its badge at
    // 147. The inner max keeps the upper bound from falling below the lower one on a very small
    // canvas, which std::clamp does not allow: a width of 200 would give 53 against 147, and the
    // badge then stays at 147.
    _powerCostCanvasGroup->gameObject().TransformAs<RectTransform>().SetAnchoredPosition(
        {std::clamp(wanted.x, halfWidth, std::max(halfWidth, size.x - halfWidth)),
         std::clamp(wanted.y, EdgeMargin, std::max(EdgeMargin, size.y - top))});
}

// Decided afresh each frame. The message's place is tested even while no message is up, so the
// badge also yields to a banner that covers just that space.
void PowerBadge::GiveWayToBanners()
{
    // The banner came first: the badge and its message wait unseen until it has gone.
    _givingWay = false;
    const Canvas* canvas = Canvas::Of(gameObject());
    if (canvas && MessageCanvas::Exists() && _clearGroup) {
        const MessageCanvas& messages = MessageCanvas::Instance();
        if (messages.IsShowing()) {
            if (const auto banner = messages.CurrentMessageScreenRect()) {
                const RectTransform::Rect badge =
                    canvas->ScreenRect(_powerCostCanvasGroup->gameObject().TransformAs<RectTransform>());
                const RectTransform::Rect message =
                    canvas->ScreenRect(_powerGroup->gameObject().TransformAs<RectTransform>());
                _givingWay = Overlap(*banner, badge) || Overlap(*banner, message);
            }
        }
    }
    const float target = _givingWay ? 0.0f : 1.0f;
    // Alpha moves by a step that depends on frame time and stops at the target, so a banner that
    // comes and goes quickly turns the fade round from where it is.
    const float step = GiveWaySpeed * Time::DeltaTime();
    const float alpha = _clearGroup ? _clearGroup->Alpha() : 1.0f;
    if (_clearGroup)
        _clearGroup->SetAlpha(alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step));
}

// Stops an earlier run first, so two routines never show and hide the same badge.
void PowerBadge::StartPowerUIShowing()
{
    _powerUIShowingRoutine.Stop();
    _powerUIShowingRoutine = StartRoutine(StartPowerUIShowingRoutine());
}

// Loops until it is stopped. The cost is read once at the start; later changes reach the text
// through OnVoxelSuperPowerUsing.
Routine PowerBadge::StartPowerUIShowingRoutine()
{
    _shownPowerCost = CurrentPowerCost();
    _powerCostText->SetText(std::to_string(_shownPowerCost));
    _lastMoveTime = Time::time();
    for (;;) {
        // Reads _lastMoveTime again at each check, so a move during the wait starts the count
        // over.
        co_await Wait::Until([this] { return Time::time() >= _lastMoveTime + StillTime; });
        co_await ShowPowerUI();
        // A fresh handle for each round, made once the fade in has ended; the next move or power
        // use completes it.
        _moved = WaitHandle::Pending();
        co_await _moved;
        co_await HidePowerUI();
        _lastMoveTime = Time::time();
    }
}

// Gives an empty handle when nothing was running. Otherwise the routine is stopped before the fade
// out, so it cannot bring the badge back.
WaitHandle PowerBadge::StopPowerUIShowing()
{
    if (!_powerUIShowingRoutine.IsRunning())
        return {};
    _powerUIShowingRoutine.Stop();
    _powerUIShowingRoutine = {};
    return HidePowerUI();
}

WaitHandle PowerBadge::ShowPowerUI()
{
    if (_isPowerUIShowed)
        return {};
    _isPowerUIShowed = true;
    // Show and hide share one id, so whichever comes last ends the other's fade before it starts
    // its own.
    Tweens::Kill(TweenId);
    return Tweens::Fade(*_powerCostCanvasGroup, 1.0f, FadeDuration).From(0.0f).SetId(TweenId);
}

WaitHandle PowerBadge::HidePowerUI()
{
    _isPowerUIShowed = false;
    Tweens::Kill(TweenId);
    return Tweens::Fade(*_powerCostCanvasGroup, 0.0f, FadeDuration).SetId(TweenId);
}

// Reads as zero when the voxel is gone.
int PowerBadge::CurrentPowerCost() const
{
    const Voxel* voxel = _voxel.Get();
    return voxel ? voxel->SuperPowerCurrentCost() : 0;
}

// Moves the end of the wait back to the moment of the last move, which has already passed, so the
// routine's next check succeeds.
void PowerBadge::ForceShowPowerUI() { _lastMoveTime -= StillTime; }

// Wakes the routine if it is waiting with the badge up. While it is still waiting for stillness,
// the new time alone postpones the badge.
void PowerBadge::Voxel_Moving()
{
    if (_moved.IsRunning())
        _moved.Complete();
    _lastMoveTime = Time::time();
}

// Counts from the number now on the badge to the cost the voxel reports at this call, so a second
// use during a count goes on from the figure shown. It then ends the routine's wait as a move
// does, and the badge fades out.
void PowerBadge::OnVoxelSuperPowerUsing()
{
    const Ref<Text> costText(_powerCostText);
    Tweens::To(
        *_powerCostText, [this] { return _shownPowerCost; },
        [this, costText](int cost) {
            _shownPowerCost = cost;
            if (costText)
                costText->SetText(std::to_string(cost));
        },
        CurrentPowerCost(), CostCountDuration)
        .SetEase(Ease::Linear);
    if (_moved.IsRunning())
        _moved.Complete();
    _lastMoveTime = Time::time();
}

// The pulse goes out and back in 0.25 seconds while the fade in takes 0.5; the message then holds
// until 1.5 and is gone at 2. The returned handle spans all of it. A cost of 3 reads "+3".
WaitHandle PowerBadge::ShowPowerMessage(int cost)
{
    _powerTween.Kill();
    _powerText->SetText("+" + std::to_string(cost));
    UiGroup& group = *_powerGroup;
    Transform& transform = group.transform();
    // A pulse cut short leaves the message enlarged: the new one starts from its own size.
    transform.SetLocalScale(glm::vec3(1.0f));
    Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::Scale(transform, MessageScale, MessagePulse).SetLoops(2, LoopType::Yoyo))
        .Insert(0.0f, Tweens::Fade(group, 1.0f, MessageFade).From(0.0f))
        .Insert(MessageFadeOutAt, Tweens::Fade(group, 0.0f, MessageFade));
    // Kept so that the next message can cut this one off.
    _powerTween = sequence;
    return sequence;
}
