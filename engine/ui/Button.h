#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

// Clicked when a press that began on it is released over it while it is interactable. Its target
// graphic defaults to the Image on the same object.
class Button : public Selectable {
public:
    Event<>& OnClick() { return _onClick; }

protected:
    void OnPointerUp(const PointerEvent& event, bool inside) override;

private:
    Event<> _onClick;
};
