/*
 * Tracks whether a control is pressed, selected or barred from interaction and turns that into a
 * tint on its target graphic. The pointer methods only set flags; UpdateTransition reads the state
 * and moves the tint toward its colour, so a fade advances only as that method is called again.
 * Enabling registers the component with UiSystem, and disabling clears the flags before
 * unregistering it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"

void Selectable::OnEnable() { Engine::Current().Service<UiSystem>().Register(*this); }

void Selectable::OnDisable()
{
    _pressed = false;
    _pointerInside = false;
    _selected = false;
    if (auto* system = Engine::Current().FindService<UiSystem>())
        system->Unregister(*this);
}

bool Selectable::IsInteractable() const
{
    if (!_interactable)
        return false;
    // The groups' answer is cached and asked for again only when the version differs.
    const std::uint64_t version = UiGroup::InteractionVersion();
    if (!_groupsAsked || version != _groupsAskedAt) {
        _groupsAllow = UiGroup::AllowsInteraction(gameObject());
        _groupsAskedAt = version;
        _groupsAsked = true;
    }
    return _groupsAllow;
}

glm::vec4 Selectable::StateColor(State state) const
{
    glm::vec4 color = _colors.normalColor;
    switch (state) {
    case State::Normal: break;
    case State::Highlighted: color = _colors.highlightedColor; break;
    case State::Pressed: color = _colors.pressedColor; break;
    case State::Selected: color = _colors.selectedColor; break;
    case State::Disabled: color = _colors.disabledColor; break;
    }
    return color * _colors.colorMultiplier;
}

void Selectable::UpdateTransition()
{
    // The order is the precedence: pressed wins over selected, and disabled wins over both.
    if (!IsInteractable())
        _state = State::Disabled;
    else if (IsPressed())
        _state = State::Pressed;
    else if (_selected)
        _state = State::Selected;
    else
        _state = State::Normal;

    const double now = Time::TimeAsDouble();
    const auto shownAt = [&](double time) {
        const float duration = _colors.fadeDuration;
        // Avoids a division by zero; the target colour then shows at once.
        if (duration <= 0.0f)
            return _fadeTo;
        const float progress = std::clamp(static_cast<float>((time - _fadeStart) / duration), 0.0f, 1.0f);
        return _fadeFrom + (_fadeTo - _fadeFrom) * progress;
    };
    const glm::vec4 target = StateColor(_state);
    if (!_shown) {
        _shown = true;
        // On the first call both ends match, so the control appears in its colour without a fade.
        _fadeFrom = _fadeTo = target;
        _fadeStart = now;
    } else if (target != _fadeTo) {
        // The fade starts from what is on screen now, so a state changed mid-fade does not jump.
        _fadeFrom = shownAt(now);
        // shownAt reads _fadeTo and _fadeStart, so they may change only after the old fade has
        // been sampled.
        _fadeTo = target;
        _fadeStart = now;
    }
    if (!_targetGraphicSet && !_targetGraphic)
        _targetGraphic = GetComponent<Graphic>();
    if (Graphic* graphic = _targetGraphic.Get())
        graphic->SetTint(shownAt(now));
}

void Selectable::OnPointerDown(const PointerEvent&)
{
    _pressed = true;
    _pointerInside = true;
}

void Selectable::OnPointerUp(const PointerEvent&, bool)
{
    _pressed = false;
    _pointerInside = false;
}

void Selectable::OnPointerCancel()
{
    _pressed = false;
    _pointerInside = false;
}
