#include "store/BuyButtonMaskWidthAligner.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

void BuyButtonMaskWidthAligner::Align()
{
    if (!_button)
        return;
    auto& own = gameObject().TransformAs<RectTransform>();
    const float width = _button->TransformAs<RectTransform>().GetRect().size.x - 2.0f * Inset;
    const auto rect = own.GetRect();
    // Widen by the difference, so it holds with any anchors the mask has.
    own.SetSizeDelta({own.SizeDelta().x + (width - rect.size.x), own.SizeDelta().y});
}
