#pragma once
#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

// The part of buttons and sliders that shows their state: the colour block's colour for the state,
// times its multiplier, is laid over the target graphic as a tint, fading linearly over the block's
// fade duration of game time from the colour shown at the change. The first state is shown at once.
// State order: disabled (not interactable, itself or through a UI group), pressed (held down on it
// with the pointer over it), selected (the last one pressed, until a press lands elsewhere), normal.
// Highlighted is never entered on its own: a finger has no hover, and a mouse is treated the same.
class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Its own flag and every UI group above allow interaction.
    bool IsInteractable() const;

    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }
    // The graphic the tint goes on: the object's own Image or Text unless set (null: none).
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic)
    {
        _targetGraphic = graphic;
        _targetGraphicSet = true;
    }

    State CurrentState() const { return _state; }
    bool IsPressed() const { return _pressed && _pointerInside; }

    // Works out the state and moves the tint along; the UI system calls it every frame before drawing.
    void UpdateTransition();
    bool AcceptsPointer() const override { return IsInteractable(); }

protected:
    Selectable() = default;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event, bool inside) override;
    void OnPointerCancel() override;
    // Tracks whether the held pointer is over it, for the pressed look.
    void SetPointerInside(bool inside) { _pointerInside = inside; }

private:
    friend class UiSystem;
    glm::vec4 StateColor(State state) const;

    bool _interactable = true;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    bool _targetGraphicSet = false;
    State _state = State::Normal;
    bool _pressed = false;
    bool _pointerInside = false;
    bool _selected = false;
    bool _shown = false;  // a first state has been applied
    glm::vec4 _fadeFrom{1.0f};
    glm::vec4 _fadeTo{1.0f};
    double _fadeStart = 0.0;
    // The groups' answer, asked every frame by the transition and every press: kept while nothing
    // that could change it has changed.
    mutable bool _groupsAllow = true;
    mutable std::uint64_t _groupsAskedAt = 0;
    mutable bool _groupsAsked = false;
};
