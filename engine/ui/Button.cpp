/*
 * Turns a release over an active, interactable button into a click.
 */
#include "engine/ui/Button.h"

void Button::OnPointerUp(const PointerEvent& event, bool inside)
{
    Selectable::OnPointerUp(event, inside);
    if (inside && IsInteractable() && IsActiveAndEnabled())
        _onClick.Invoke();
}
