#pragma once
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerHandler.h"

class RectTransform;

// A vertically scrolling view: its own rectangle is the viewport, which clips the drawing of its
// content and the presses on it; the content rectangle (a child) is pinned to the viewport's top and
// scrolled by dragging. When the content has a layout group its height follows the group's
// preferred height. Released while moving, it glides on and slows down (a fling), stopping at the
// ends; a new press catches it. A press that starts on a button in the content and then moves by more than the
// drag threshold becomes a scroll instead of a click. Give the viewport an Image (it may be fully
// transparent) so that presses between the items land on the list.
class ScrollList : public Component, public PointerHandler {
public:
    static constexpr float DragThreshold = 10.0f;  // screen pixels

    RectTransform* Content() const;
    void SetContent(RectTransform* content);

    // Canvas units scrolled down from the top: 0 at the top, MaxScroll() at the bottom.
    float ScrollPosition() const { return _scroll; }
    void SetScrollPosition(float position);
    float MaxScroll() const;
    // 1 at the top, 0 at the bottom.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    // Sizes and places the content; the UI system calls it during layout.
    void UpdateContent();
    // Canvas units per second the content glides at after a fling.
    float Velocity() const { return _velocity; }
    // A press anywhere on the list catches the glide (the UI system calls it).
    void StopGliding() { _velocity = 0.0f; }
    // Fraction of the glide speed left after one second.
    static constexpr float DecelerationRate = 0.135f;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event, bool inside) override;
    void OnPointerCancel() override;
    bool TakesDrags() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<GameObject> _content;
    float _scroll = 0.0f;
    float _dragStartScroll = 0.0f;
    float _velocity = 0.0f;
    bool _dragging = false;
    float _lastDragScroll = 0.0f;
    std::uint64_t _lastDragFrame = 0;
};
