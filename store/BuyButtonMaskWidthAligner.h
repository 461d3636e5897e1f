#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class GameObject;

// Keeps the shine over the buy button as wide as the button less an inset at each end, whatever width
// a layout gives it, so its corners stay inside the button's rounded ends; its height stays its own.
class BuyButtonMaskWidthAligner : public Component {
public:
    static constexpr float Inset = 20.0f;  // canvas units at each end

    void SetButton(GameObject* button) { _button = button; }
    // Done every frame; public so a layout can align at once.
    void Align();

protected:
    void LateUpdate() override { Align(); }

private:
    Ref<GameObject> _button;
};
