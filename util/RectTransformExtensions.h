#pragma once
#include <glm/glm.hpp>

#include "engine/scene/RectTransform.h"
#include "util/UIRect.h"

// Editing single values of a layout rectangle, snapshots of its whole layout state, and its size.
// Only the operations whose names begin with Set change the rectangle they are given.
class RectTransformExtensions {
public:
    RectTransformExtensions() = delete;

    // Null for a root rectangle of the UI.
    static RectTransform* GetParentRectTransform(const RectTransform& rect);

    static void SetSizeDeltaX(RectTransform& rect, float x);
    static void SetSizeDeltaY(RectTransform& rect, float y);
    static void SetSizeDeltaXY(RectTransform& rect, float x, float y);

    static void SetAnchorMinX(RectTransform& rect, float x);
    static void SetAnchorMinY(RectTransform& rect, float y);
    static void SetAnchorMaxX(RectTransform& rect, float x);
    static void SetAnchorMaxY(RectTransform& rect, float y);

    static void SetAnchoredPositionX(RectTransform& rect, float x);
    static void SetAnchoredPositionY(RectTransform& rect, float y);
    static void SetAnchoredPosition3DX(RectTransform& rect, float x);
    static void SetAnchoredPosition3DY(RectTransform& rect, float y);
    static void SetAnchoredPosition3DZ(RectTransform& rect, float z);
    static void SetAnchoredPosition3DXY(RectTransform& rect, float x, float y);
    static void SetAnchoredPosition3DXZ(RectTransform& rect, float x, float z);
    static void SetAnchoredPosition3DYZ(RectTransform& rect, float y, float z);

    // The rectangle moves with its pivot.
    static void SetPivotX(RectTransform& rect, float x);
    static void SetPivotY(RectTransform& rect, float y);
    // The pivot changes and the anchored position makes up for it, so the rectangle stays put.
    static void SetPivotOnlyX(RectTransform& rect, float x);
    static void SetPivotOnlyY(RectTransform& rect, float y);
    static void SetPivotOnly(RectTransform& rect, const glm::vec2& pivot);

    // The actual size. A rectangle "carries a canvas" when it is a root rectangle of the UI (its
    // parent is not a rectangle): the UI toolkit puts its canvases on such roots, and their size is
    // their size delta. Below them, the parent's size times the anchors' span, plus the size delta.
    // Every chain of rectangles ends in such a root, so the walk never runs out of parents.
    static glm::vec2 GetSize(const RectTransform& rect);

    // One place back / forward among its siblings (drawing order); at either end it stays.
    static void SetAsPreviousSibling(RectTransform& rect);
    static void SetAsNextSibling(RectTransform& rect);

    // Snapshots with the world rotation / the local rotation.
    static UIRect GetUIRect(const RectTransform& rect);
    static UIRect GetLocalUIRect(const RectTransform& rect);
    static void SetUIRect(RectTransform& rect, const RectTransform& from);
    static void SetUIRect(RectTransform& rect, const UIRect& ui);
    static void SetLocalUIRect(RectTransform& rect, const RectTransform& from);
    static void SetLocalUIRect(RectTransform& rect, const UIRect& ui);

private:
    static void ApplyLayout(RectTransform& rect, const UIRect& ui);
};
