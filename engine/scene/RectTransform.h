#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Transform.h"

// A layout rectangle. Its anchors are fractions of the parent rectangle; the pivot is the point of its
// own rectangle that the anchored position places. Local position is derived from these, so a child
// follows its parent when the parent is resized. A rectangle whose parent is not a rectangle (a canvas
// root) measures from its own size delta alone.
class RectTransform : public Transform {
public:
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 Max() const { return min + size; }
        glm::vec2 Center() const { return min + size * 0.5f; }
        bool Contains(const glm::vec2& point) const
        {
            return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
        }
    };

    explicit RectTransform(GameObject& owner) : Transform(owner) {}

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const glm::vec2& anchor) { _anchorMin = anchor; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const glm::vec2& anchor) { _anchorMax = anchor; }
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(const glm::vec2& pivot) { _pivot = pivot; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& size) { _sizeDelta = size; }
    glm::vec2 AnchoredPosition() const { return glm::vec2(_anchoredPosition); }
    void SetAnchoredPosition(const glm::vec2& position)
    {
        _anchoredPosition = glm::vec3(position, _anchoredPosition.z);
    }
    glm::vec3 AnchoredPosition3D() const { return _anchoredPosition; }
    void SetAnchoredPosition3D(const glm::vec3& position) { _anchoredPosition = position; }

    // Anchors and size in one call: stretch over the whole parent with these insets.
    void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Fixed size, placed at one anchor point of the parent (pivot and anchors alike).
    void Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& anchoredPosition = glm::vec2(0.0f));

    // The rectangle in its own local space (pivot at the origin).
    Rect GetRect() const;
    // The parent's rectangle in the parent's local space; empty when the parent is not a rectangle.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // The screen-space (canvas units) corners, for raycasts and drawing: min and size, no rotation assumed.
    Rect WorldRect() const;

    const RectTransform* AsRect() const override { return this; }
    RectTransform* AsRect() override { return this; }
    glm::vec3 LocalPosition() const override;
    void SetLocalPosition(const glm::vec3& position) override;

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec3 _anchoredPosition{0.0f};
};
