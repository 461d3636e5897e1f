/*
 * Each function hands Tweens::To a component as target, a getter, a setter, an end value and a
 * duration. The lambdas hold the component by reference, so they may run only while it lives,
 * which is why it is also the target.
 */
#include "engine/ui/UiTweens.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiGroup.h"

namespace Tweens {

Tween Fade(UiGroup& group, float end, float duration)
{
    return To(
        group, [&group] { return group.Alpha(); }, [&group](float alpha) { group.SetAlpha(alpha); }, end, duration);
}

Tween Fade(Graphic& graphic, float end, float duration)
{
    return To(
        graphic, [&graphic] { return graphic.Alpha(); }, [&graphic](float alpha) { graphic.SetAlpha(alpha); }, end,
        duration);
}

Tween Color(Graphic& graphic, const glm::vec4& end, float duration)
{
    return To(
        graphic, [&graphic] { return graphic.Color(); },
        [&graphic](const glm::vec4& color) { graphic.SetColor(color); }, end, duration);
}

Tween MaterialFloat(Image& image, const std::string& name, float end, float duration)
{
    // The name is captured by value, because the caller's string may be gone while the tween still
    // runs.
    return To(
        image, [&image, name] { return image.MaterialFloat(name, name == "_Saturation" ? 1.0f : 0.0f); },
        [&image, name](float value) { image.SetMaterialFloat(name, value); }, end, duration);
}

Tween FlexibleWidth(LayoutElement& element, float end, float duration)
{
    // A negative width reads as 0, so an element at -1 growing to 1 is read as 0 rather than -1.
    return To(
        element, [&element] { return std::max(element.FlexibleWidth(), 0.0f); },
        [&element](float value) { element.SetFlexibleWidth(value); }, end, duration);
}

Tween FlexibleHeight(LayoutElement& element, float end, float duration)
{
    return To(
        element, [&element] { return std::max(element.FlexibleHeight(), 0.0f); },
        [&element](float value) { element.SetFlexibleHeight(value); }, end, duration);
}

}
