/*
 * Derives a layout rectangle from its parent's on every read: size comes from the anchors and size
 * delta, then local position from the anchors and pivot. Nothing is cached, so a parent's new size
 * shows in the next read, which walks up the chain of rectangle parents again.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"

RectTransform* RectTransform::ParentRectTransform() const
{
    Transform* parent = Parent();
    return parent ? parent->AsRect() : nullptr;
}

RectTransform::Rect RectTransform::ParentRect() const
{
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

RectTransform::Rect RectTransform::GetRect() const
{
    const Rect parent = ParentRect();
    // A parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 10 give 200 * 0.5 + 10 =
    // 110.
    const glm::vec2 size = parent.size * (_anchorMax - _anchorMin) + _sizeDelta;
    return Rect{-_pivot * size, size};
}

glm::vec3 RectTransform::LocalPosition() const
{
    const Rect parent = ParentRect();
    const glm::vec2 anchorLow = parent.min + parent.size * _anchorMin;
    const glm::vec2 anchorHigh = parent.min + parent.size * _anchorMax;
    const glm::vec2 reference = glm::mix(anchorLow, anchorHigh, _pivot);
    return glm::vec3(reference + glm::vec2(_anchoredPosition), _anchoredPosition.z);
}

void RectTransform::SetLocalPosition(const glm::vec3& position)
{
    // The anchored position shifts the local position one for one, so adding the difference avoids
    // inverting the anchor and pivot formula.
    const glm::vec3 offset = position - LocalPosition();
    _anchoredPosition += offset;
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top)
{
    _anchorMin = glm::vec2(0.0f);
    _anchorMax = glm::vec2(1.0f);
    _pivot = glm::vec2(0.5f);
    // Insets of 10 left and 30 right make the width 40 less than the parent's and move the centre
    // by -10.
    _sizeDelta = glm::vec2(-(left + right), -(bottom + top));
    _anchoredPosition = glm::vec3((left - right) * 0.5f, (bottom - top) * 0.5f, _anchoredPosition.z);
}

void RectTransform::Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& anchoredPosition)
{
    _anchorMin = anchor;
    _anchorMax = anchor;
    _pivot = anchor;
    _sizeDelta = size;
    _anchoredPosition = glm::vec3(anchoredPosition, _anchoredPosition.z);
}

RectTransform::Rect RectTransform::WorldRect() const
{
    const Rect local = GetRect();
    const glm::mat4 toWorld = LocalToWorldMatrix();
    const glm::vec2 a = glm::vec2(toWorld * glm::vec4(local.min, 0.0f, 1.0f));
    const glm::vec2 b = glm::vec2(toWorld * glm::vec4(local.Max(), 0.0f, 1.0f));
    // A negative scale can swap the two corners; sorting them keeps the size from going negative.
    const glm::vec2 low = glm::min(a, b);
    return Rect{low, glm::max(a, b) - low};
}
