#include "screens/Bonus.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"

namespace UI {

void Bonus::Start()
{
    auto& rect = gameObject().TransformAs<RectTransform>();
    const Ref<GameObject> self(gameObject());
    Image& image = *_image;
    Tween fade = Tweens::Fade(image, 0.0f, _duration);
    GameObject* target = _target.Get();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (target && canvas) {
        // The counter's centre in the icon's parent space: both live on the same canvas, whose units
        // measure from its bottom-left corner, and the icon is anchored there.
        const RectTransform::Rect goal = canvas->CanvasRect(target->TransformAs<RectTransform>());
        const RectTransform::Rect parent = canvas->CanvasRect(*rect.ParentRectTransform());
        Tweens::AnchorPos(rect, goal.Center() - parent.min, _duration).SetEase(Ease::InOutQuad);
        // Bright on the way, gone as it lands in the counter.
        fade.SetEase(Ease::InExpo);
    } else {
        Tweens::AnchorPosY(rect, rect.AnchoredPosition().y + _offset, _duration);
    }
    fade.OnComplete([self] {
        if (self)
            GameObject::Destroy(self.Get());
    });
}

}
