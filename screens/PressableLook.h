#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Button;
class Graphic;

// Shows a button dimmed while it takes no presses (not interactable, or its groups let presses pass),
// so nothing looks pressable that is not: every graphic of the button, its plate and what stands on it,
// fades to DimAlpha of its own alpha, and back once the button takes presses again.
class PressableLook : public Component {
public:
    static constexpr float DimAlpha = 0.4f;
    static constexpr float FadeDuration = 0.15f;

    // The button on this object; its graphics are taken as they are now.
    void Watch(Button& button);
    bool Dimmed() const { return _target < 1.0f; }
    float Level() const { return _level; }

    void LateUpdate() override;

private:
    void Apply();

    struct Shade {
        Ref<Graphic> graphic;
        float alpha;  // the graphic's own alpha, undimmed
    };
    Ref<Button> _button;
    std::vector<Shade> _shades;
    float _level = 1.0f;  // 1 undimmed, DimAlpha dimmed
    float _target = 1.0f;
};
