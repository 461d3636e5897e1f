/*
 * Scrolls a content rectangle inside a viewport by moving its anchored position. Drags, glides and
 * direct calls all go through SetScrollPosition(), which clamps to the range the current sizes
 * allow. A press records the starting scroll, drags move from there and build up a velocity, and
 * Update() spends that velocity once the press has ended. While registered for layout, the list
 * also has its content resized and its scroll clamped again by UpdateContent().
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiSystem.h"

RectTransform* ScrollList::Content() const
{
    GameObject* content = _content.Get();
    return content ? &content->TransformAs<RectTransform>() : nullptr;
}

void ScrollList::SetContent(RectTransform* content)
{
    _content = content ? &content->gameObject() : nullptr;
    UpdateContent();
}

float ScrollList::MaxScroll() const
{
    const RectTransform* content = Content();
    if (!content)
        return 0.0f;
    const float viewport = gameObject().TransformAs<RectTransform>().GetRect().size.y;
    return std::max(0.0f, content->GetRect().size.y - viewport);
}

void ScrollList::SetScrollPosition(float position)
{
    _scroll = std::clamp(position, 0.0f, MaxScroll());
    if (RectTransform* content = Content())
        content->SetAnchoredPosition(glm::vec2(0.0f, _scroll));
}

float ScrollList::VerticalNormalizedPosition() const
{
    const float max = MaxScroll();
    // Content that fits counts as being at the top, which also avoids dividing by zero.
    return max > 0.0f ? 1.0f - _scroll / max : 1.0f;
}

void ScrollList::SetVerticalNormalizedPosition(float position)
{
    SetScrollPosition((1.0f - std::clamp(position, 0.0f, 1.0f)) * MaxScroll());
}

void ScrollList::UpdateContent()
{
    RectTransform* content = Content();
    if (!content)
        return;
    // Pinned to the top and as wide as the viewport; as tall as its layout wants when it has one.
    content->SetAnchorMin(glm::vec2(0.0f, 1.0f));
    content->SetAnchorMax(glm::vec2(1.0f, 1.0f));
    content->SetPivot(glm::vec2(0.5f, 1.0f));
    float height = content->SizeDelta().y;
    if (const LayoutGroup* group = content->gameObject().GetComponent<LayoutGroup>(); group && group->Enabled())
        height = group->Sizes(LayoutElement::Axis::Vertical).preferred;
    content->SetSizeDelta(glm::vec2(0.0f, height));
    // The height may have shrunk, so the old scroll is clamped again; this must follow the resize,
    // because MaxScroll() reads the content's rectangle.
    SetScrollPosition(_scroll);
}

void ScrollList::OnEnable() { Engine::Current().Service<UiSystem>().RegisterLayout(*this); }

void ScrollList::OnDisable() { Engine::Current().Service<UiSystem>().UnregisterLayout(*this); }

void ScrollList::OnPointerDown(const PointerEvent&)
{
    _dragStartScroll = _scroll;
    _lastDragScroll = _scroll;
    _lastDragFrame = Time::FrameCount();
    _velocity = 0.0f;
    _dragging = true;
}

void ScrollList::OnPointerDrag(const PointerEvent& event)
{
    if (!event.canvas)
        return;
    // Dragging up lifts the content and shows what lies further down.
    const float moved = (event.screenPosition.y - event.pressPosition.y) / event.canvas->ScaleFactor();
    // Measured from the press rather than the previous event: at scale 2, moving 60 pixels up from
    // a scroll of 100 asks for 130.
    SetScrollPosition(_dragStartScroll + moved);
    // The glide speed follows the drag, smoothed over the last frames.
    const float delta = Time::DeltaTime();
    // A paused clock would divide by zero, and a second event in one frame has no elapsed time of
    // its own.
    if (delta > 0.0f && Time::FrameCount() != _lastDragFrame) {
        const float speed = (_scroll - _lastDragScroll) / delta;
        // A frame of 0.02 seconds blends in 20% of the new speed; from 0.1 seconds on, the new
        // speed replaces the old.
        _velocity += (speed - _velocity) * std::min(1.0f, delta * 10.0f);
    }
    _lastDragScroll = _scroll;
    _lastDragFrame = Time::FrameCount();
}

void ScrollList::OnPointerUp(const PointerEvent&, bool)
{
    _dragging = false;
    // A finger that stopped before lifting does not fling.
    if (Time::FrameCount() - _lastDragFrame > 1)
        _velocity = 0.0f;
}

void ScrollList::OnPointerCancel() { _dragging = false; }

void ScrollList::Update()
{
    if (_dragging || _velocity == 0.0f)
        return;
    const float delta = Time::DeltaTime();
    SetScrollPosition(_scroll + _velocity * delta);
    // Raising the rate to the elapsed time makes the slowdown independent of frame rate: two steps
    // of half a second equal one of a second.
    _velocity *= std::pow(DecelerationRate, delta);
    // The decay alone never reaches zero, so a crawl below one unit per second is cut off.
    if (std::abs(_velocity) < 1.0f || _scroll <= 0.0f || _scroll >= MaxScroll())
        _velocity = 0.0f;
}
