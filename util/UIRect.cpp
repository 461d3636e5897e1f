#include "util/UIRect.h"

#include <algorithm>

UIRect::UIRect(const glm::quat& rotation, const glm::vec3& scale, const glm::vec2& anchorMin,
               const glm::vec2& anchorMax, const glm::vec3& anchoredPosition3D, const glm::vec2& sizeDelta,
               const glm::vec2& pivot)
    : Rotation(rotation), Scale(scale), AnchorMin(anchorMin), AnchorMax(anchorMax),
      AnchoredPosition3D(anchoredPosition3D), SizeDelta(sizeDelta), Pivot(pivot)
{
}

UIRect UIRect::Lerp(const UIRect& from, const UIRect& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; blending towards the nearer sign never sweeps the long way
    // round, and the blend can not pass through zero length.
    const glm::quat target = glm::dot(from.Rotation, to.Rotation) < 0.0f ? -to.Rotation : to.Rotation;
    const glm::quat rotation = glm::normalize(from.Rotation * (1.0f - t) + target * t);
    const glm::vec2 position = glm::mix(from.AnchoredPosition(), to.AnchoredPosition(), t);
    return UIRect(rotation, glm::mix(from.Scale, to.Scale, t), glm::mix(from.AnchorMin, to.AnchorMin, t),
                  glm::mix(from.AnchorMax, to.AnchorMax, t), glm::vec3(position, 0.0f),
                  glm::mix(from.SizeDelta, to.SizeDelta, t), glm::mix(from.Pivot, to.Pivot, t));
}
