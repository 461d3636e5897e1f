#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

// The small shard icon the HUD sends upward from where a shard was picked. A class of the UI, not the
// board's shard of the same name.
namespace UI {

class Bonus : public Component {
public:
    // Layout units the icon rises, and how long it takes.
    static constexpr float _offset = 64.0f;
    static constexpr float _duration = 1.0f;

    // With a target (the score counter) the icon flies to it instead of just rising, and fades as it
    // arrives. The icon removes itself once it is invisible.
    void SetTarget(RectTransform* target) { _target = target ? &target->gameObject() : nullptr; }
    void SetImage(Image* image) { _image = image; }
    Image* GetImage() const { return _image.Get(); }

protected:
    void Start() override;

private:
    Ref<Image> _image;
    Ref<GameObject> _target;
};

}
