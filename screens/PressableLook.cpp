/*
 * Each LateUpdate asks whether the watched button can take a press and moves one level toward 1 or
 * DimAlpha; Apply multiplies that level into the alphas Watch recorded. Until Watch has run there
 * is no button, and nothing changes.
 */
#include "screens/PressableLook.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGroup.h"

void PressableLook::Watch(Button& button)
{
    _button = button;
    std::vector<Graphic*> graphics;
    button.gameObject().GetComponentsInChildren(graphics, true);
    _shades.clear();
    for (Graphic* graphic : graphics)
        _shades.push_back({Ref<Graphic>(*graphic), graphic->Color().w});
    _level = 1.0f;
    _target = 1.0f;
}

void PressableLook::LateUpdate()
{
    const Button* button = _button.Get();
    if (!button)
        return;
    const GameObject& object = button->gameObject();
    const bool pressable = button->IsInteractable() && UiGroup::AllowsRaycasts(object);
    _target = pressable ? 1.0f : DimAlpha;
    if (_level == _target)
        return;
    // Quick, so a button that is about to take presses does not lag behind, but never a jump.
    const float step = (1.0f - DimAlpha) * Time::DeltaTime() / FadeDuration;
    // With frames of 0.05 s the step is 0.6 * 0.05 / 0.15 = 0.2, so the level goes 1, 0.8, 0.6,
    // 0.4. The clamp ends exactly on the target, which lets the equality test above stop the work.
    _level = _level < _target ? std::min(_target, _level + step) : std::max(_target, _level - step);
    Apply();
}

void PressableLook::Apply()
{
    for (const Shade& shade : _shades)
        if (Graphic* graphic = shade.graphic.Get()) {
            glm::vec4 color = graphic->Color();
            color.w = shade.alpha * _level;
            graphic->SetColor(color);
        }
}
