#pragma once
#include <glm/glm.hpp>

class Canvas;

// The primary pointer as the UI delivers it to the component that took the press.
struct PointerEvent {
    glm::vec2 screenPosition{0.0f};  // pixels, y up
    glm::vec2 pressPosition{0.0f};   // where the press began, pixels
    Canvas* canvas = nullptr;        // the canvas of the element that was hit
};

// A component that takes presses: the UI system gives a press to the nearest handler at or above
// the raycast target that was hit, then sends it the drags and the release of that press.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    // inside: the release happened over this handler's object (its raycast targets).
    virtual void OnPointerUp(const PointerEvent& event, bool inside) = 0;
    // The press went to a scroll list that took over the drag: no click, no value change.
    virtual void OnPointerCancel() {}
    // Whether it wants presses now (an interactable button). One that does not still stops the press
    // from reaching handlers above it, but does nothing with it.
    virtual bool AcceptsPointer() const { return true; }
    // Handlers that use the drag themselves (sliders, scroll lists) keep it; from the others a scroll
    // list above takes the press over once it moves past the drag threshold.
    virtual bool TakesDrags() const { return false; }
};
