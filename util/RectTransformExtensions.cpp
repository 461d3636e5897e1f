/*
 * Edits one component of a rectangle's layout at a time and copies whole layouts between
 * rectangles through UIRect snapshots. The single-value setters read the current vector, replace
 * one part and write it back, so each relies on the other parts being up to date. The pivot-only
 * setters are built from those. Snapshots come in a world-rotation and a local-rotation form that
 * share one type, and both are written back through ApplyLayout.
 */
#include "util/RectTransformExtensions.h"

RectTransform* RectTransformExtensions::GetParentRectTransform(const RectTransform& rect)
{
    return rect.ParentRectTransform();
}

void RectTransformExtensions::SetSizeDeltaX(RectTransform& rect, float x)
{
    // The rectangle takes its size delta as a whole vector, so the other axis is read and passed
    // back unchanged; the setters below follow the same pattern.
    rect.SetSizeDelta({x, rect.SizeDelta().y});
}

void RectTransformExtensions::SetSizeDeltaY(RectTransform& rect, float y)
{
    rect.SetSizeDelta({rect.SizeDelta().x, y});
}

void RectTransformExtensions::SetSizeDeltaXY(RectTransform& rect, float x, float y) { rect.SetSizeDelta({x, y}); }

void RectTransformExtensions::SetAnchorMinX(RectTransform& rect, float x)
{
    rect.SetAnchorMin({x, rect.AnchorMin().y});
}

void RectTransformExtensions::SetAnchorMinY(RectTransform& rect, float y)
{
    rect.SetAnchorMin({rect.AnchorMin().x, y});
}

void RectTransformExtensions::SetAnchorMaxX(RectTransform& rect, float x)
{
    rect.SetAnchorMax({x, rect.AnchorMax().y});
}

void RectTransformExtensions::SetAnchorMaxY(RectTransform& rect, float y)
{
    rect.SetAnchorMax({rect.AnchorMax().x, y});
}

void RectTransformExtensions::SetAnchoredPositionX(RectTransform& rect, float x)
{
    rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
}

void RectTransformExtensions::SetAnchoredPositionY(RectTransform& rect, float y)
{
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

void RectTransformExtensions::SetAnchoredPosition3DX(RectTransform& rect, float x)
{
    const glm::vec3 p = rect.AnchoredPosition3D();
    rect.SetAnchoredPosition3D({x, p.y, p.z});
}

void RectTransformExtensions::SetAnchoredPosition3DY(RectTransform& rect, float y)
{
    const glm::vec3 p = rect.AnchoredPosition3D();
    rect.SetAnchoredPosition3D({p.x, y, p.z});
}

void RectTransformExtensions::SetAnchoredPosition3DZ(RectTransform& rect, float z)
{
    const glm::vec3 p = rect.AnchoredPosition3D();
    rect.SetAnchoredPosition3D({p.x, p.y, z});
}

void RectTransformExtensions::SetAnchoredPosition3DXY(RectTransform& rect, float x, float y)
{
    rect.SetAnchoredPosition3D({x, y, rect.AnchoredPosition3D().z});
}

void RectTransformExtensions::SetAnchoredPosition3DXZ(RectTransform& rect, float x, float z)
{
    rect.SetAnchoredPosition3D({x, rect.AnchoredPosition3D().y, z});
}

void RectTransformExtensions::SetAnchoredPosition3DYZ(RectTransform& rect, float y, float z)
{
    rect.SetAnchoredPosition3D({rect.AnchoredPosition3D().x, y, z});
}

void RectTransformExtensions::SetPivotX(RectTransform& rect, float x) { rect.SetPivot({x, rect.Pivot().y}); }

void RectTransformExtensions::SetPivotY(RectTransform& rect, float y) { rect.SetPivot({rect.Pivot().x, y}); }

void RectTransformExtensions::SetPivotOnlyX(RectTransform& rect, float x)
{
    // The rectangle's low edge sits at the anchors' low point + anchored position - pivot * size
    // delta, so moving the anchored position by the pivot's change times the size delta keeps it
    // there, stretched or not.
    const float old = rect.Pivot().x;
    // The old pivot must be read before this call overwrites it. With size delta 100, position 10
    // and a pivot going from 0 to 0.5, the position becomes 10 + 50 = 60, and the low edge stays
    // at 60 - 50 = 10.
    SetPivotX(rect, x);
    SetAnchoredPositionX(rect, rect.AnchoredPosition().x - (old - x) * rect.SizeDelta().x);
}

void RectTransformExtensions::SetPivotOnlyY(RectTransform& rect, float y)
{
    const float old = rect.Pivot().y;
    SetPivotY(rect, y);
    // A falling pivot moves the position down: from 1 to 0 with size delta 40 and position 0 it
    // becomes -40, where the low edge already was.
    SetAnchoredPositionY(rect, rect.AnchoredPosition().y - (old - y) * rect.SizeDelta().y);
}

void RectTransformExtensions::SetPivotOnly(RectTransform& rect, const glm::vec2& pivot)
{
    // The axes do not affect each other, so either order gives the same result.
    SetPivotOnlyX(rect, pivot.x);
    SetPivotOnlyY(rect, pivot.y);
}

glm::vec2 RectTransformExtensions::GetSize(const RectTransform& rect)
{
    const RectTransform* parent = rect.ParentRectTransform();
    if (!parent)
        return rect.SizeDelta();
    // Recurses up to the root at each call. Under an 800 x 600 root, anchors (0, 0) to (0.5, 1)
    // with size delta (-20, 0) give 380 x 600. Where both anchors coincide the span is 0 and the
    // size is just the size delta.
    return GetSize(*parent) * (rect.AnchorMax() - rect.AnchorMin()) + rect.SizeDelta();
}

void RectTransformExtensions::SetAsPreviousSibling(RectTransform& rect)
{
    const int index = rect.GetSiblingIndex();
    if (index > 0)
        rect.SetSiblingIndex(index - 1);
}

void RectTransformExtensions::SetAsNextSibling(RectTransform& rect)
{
    // SetSiblingIndex clamps at the last place.
    rect.SetSiblingIndex(rect.GetSiblingIndex() + 1);
}

UIRect RectTransformExtensions::GetUIRect(const RectTransform& rect)
{
    // Only the rotation is in world terms; scale, anchors and position stay relative to the
    // parent. UIRect does not record which rotation it holds, so this snapshot belongs with
    // SetUIRect and the local one with SetLocalUIRect.
    return UIRect(rect.Rotation(), rect.LocalScale(), rect.AnchorMin(), rect.AnchorMax(), rect.AnchoredPosition3D(),
                  rect.SizeDelta(), rect.Pivot());
}

UIRect RectTransformExtensions::GetLocalUIRect(const RectTransform& rect)
{
    return UIRect(rect.LocalRotation(), rect.LocalScale(), rect.AnchorMin(), rect.AnchorMax(),
                  rect.AnchoredPosition3D(), rect.SizeDelta(), rect.Pivot());
}

void RectTransformExtensions::SetUIRect(RectTransform& rect, const RectTransform& from)
{
    SetUIRect(rect, GetUIRect(from));
}

void RectTransformExtensions::SetUIRect(RectTransform& rect, const UIRect& ui)
{
    // Keeps the orientation on screen even when the target's parent is turned differently from the
    // source's.
    rect.SetRotation(ui.Rotation);
    ApplyLayout(rect, ui);
}

void RectTransformExtensions::SetLocalUIRect(RectTransform& rect, const RectTransform& from)
{
    SetLocalUIRect(rect, GetLocalUIRect(from));
}

void RectTransformExtensions::SetLocalUIRect(RectTransform& rect, const UIRect& ui)
{
    rect.SetLocalRotation(ui.Rotation);
    ApplyLayout(rect, ui);
}

void RectTransformExtensions::ApplyLayout(RectTransform& rect, const UIRect& ui)
{
    // Written in snapshot order, after the rotation.
    rect.SetLocalScale(ui.Scale);
    rect.SetAnchorMin(ui.AnchorMin);
    rect.SetAnchorMax(ui.AnchorMax);
    rect.SetAnchoredPosition3D(ui.AnchoredPosition3D);
    rect.SetSizeDelta(ui.SizeDelta);
    // Set directly, not through SetPivotOnly: the position just written already belongs to this
    // pivot, and making up for the change would shift the rectangle.
    rect.SetPivot(ui.Pivot);
}
