/*
 * Measures how much room a group needs and sets its children's rectangles. Apply runs ApplyAxis
 * once per axis, which gathers the children anew and either stacks them along the group's axis or
 * fits each one separately across it. Sizes does the matching sums and also serves a parent group
 * through LayoutElement::Of. Placement reads the group's current rectangle, so an outer group has
 * to be applied before the ones inside it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {
int Index(LayoutElement::Axis axis) { return axis == LayoutElement::Axis::Horizontal ? 0 : 1; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The rectangle's size along an axis as a layout sees it (its anchors are collapsed by the group).
float CurrentSize(const RectTransform& rect, int axis) { return rect.GetRect().size[axis]; }

// Places a child with its anchors at the parent's top-left, `position` from that corner inward.
void SetChildAlongAxis(RectTransform& rect, int axis, float position, float size)
{
    glm::vec2 anchorMin = rect.AnchorMin();
    glm::vec2 anchorMax = rect.AnchorMax();
    glm::vec2 sizeDelta = rect.SizeDelta();
    glm::vec2 anchored = rect.AnchoredPosition();
    const glm::vec2 pivot = rect.Pivot();
    const float anchor = axis == 0 ? 0.0f : 1.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // The anchored position locates the pivot and y points up, so distances from the top turn
    // negative: position 10, size 40 and pivot.y 0.5 give -10 - 20 = -30.
    anchored[axis] = axis == 0 ? position + size * pivot.x : -position - size * (1.0f - pivot.y);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchored);
}
}

bool LayoutGroup::ControlsSize(LayoutElement::Axis axis) const
{
    return axis == LayoutElement::Axis::Horizontal ? _childControlWidth : _childControlHeight;
}

bool LayoutGroup::ForcesExpand(LayoutElement::Axis axis) const
{
    return axis == LayoutElement::Axis::Horizontal ? _childForceExpandWidth : _childForceExpandHeight;
}

void LayoutGroup::LayoutChildren(std::vector<RectTransform*>& children) const
{
    children.clear();
    for (const auto& child : gameObject().Children()) {
        if (child->IsDestroying() || LayoutElement::Ignored(*child))
            continue;
        if (RectTransform* rect = child->transform().AsRect())
            children.push_back(rect);
    }
}

LayoutElement::Sizes LayoutGroup::Sizes(LayoutElement::Axis axis) const
{
    const int a = Index(axis);
    const float padding = a == 0 ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    const bool control = ControlsSize(axis);
    const bool expand = ForcesExpand(axis);
    // True across the stacking direction, such as for the width of a vertical group: there the
    // largest child decides instead of the sum.
    const bool alongOtherAxis = _vertical != (a == 1);

    LayoutElement::Sizes total{padding, padding, 0.0f};
    std::vector<RectTransform*>& children = _sizedChildren;
    LayoutChildren(children);
    for (RectTransform* child : children) {
        LayoutElement::Sizes sizes;
        if (control) {
            sizes = LayoutElement::Of(child->gameObject(), axis);
        } else {
            // Its present size serves as both bounds, so an uncontrolled child never counts as
            // shrinkable.
            sizes.min = sizes.preferred = CurrentSize(*child, a);
        }
        if (expand)
            sizes.flexible = std::max(sizes.flexible, 1.0f);
        if (alongOtherAxis) {
            total.min = std::max(total.min, sizes.min + padding);
            total.preferred = std::max(total.preferred, sizes.preferred + padding);
            total.flexible = std::max(total.flexible, sizes.flexible);
        } else {
            total.min += sizes.min + _spacing;
            total.preferred += sizes.preferred + _spacing;
            total.flexible += sizes.flexible;
        }
    }
    // The loop added one spacing per child, but there is one gap fewer. Three children of 30 with
    // spacing 5 and padding 20 need 20 + 3 * 35 - 5 = 120; without children just the padding
    // remains.
    if (!alongOtherAxis && !children.empty()) {
        total.min -= _spacing;
        total.preferred -= _spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

void LayoutGroup::Apply()
{
    ApplyAxis(LayoutElement::Axis::Horizontal);
    ApplyAxis(LayoutElement::Axis::Vertical);
}

void LayoutGroup::ApplyAxis(LayoutElement::Axis axis)
{
    const int a = Index(axis);
    const RectTransform& own = gameObject().TransformAs<RectTransform>();
    const float size = own.GetRect().size[a];
    const bool control = ControlsSize(axis);
    const bool expand = ForcesExpand(axis);
    const bool alongOtherAxis = _vertical != (a == 1);
    const float padding = a == 0 ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    const float leading = a == 0 ? _padding.left : _padding.top;
    // Fraction of spare room left before a child: 0 at the left or the top, 1 at the right or the bottom.
    const glm::vec2 fraction = AlignmentFraction(_childAlignment);
    const float alignment = a == 0 ? fraction.x : 1.0f - fraction.y;
    // `required` excludes the padding. Size 200, padding 10 on each side, required 100 and
    // alignment 0.5 start at 10 + (200 - 120) * 0.5 = 50.
    const auto startOffset = [&](float required) { return leading + (size - (required + padding)) * alignment; };

    // Has to follow the same rules as Sizes, or the spaces handed out would not add up to its
    // totals.
    const auto childSizes = [&](RectTransform& child) {
        LayoutElement::Sizes sizes;
        if (control) {
            sizes = LayoutElement::Of(child.gameObject(), axis);
        } else {
            sizes.min = sizes.preferred = CurrentSize(child, a);
        }
        if (expand)
            sizes.flexible = std::max(sizes.flexible, 1.0f);
        return sizes;
    };
    const auto place = [&](RectTransform& child, float position, float space) {
        if (control) {
            SetChildAlongAxis(child, a, position, space);
        } else {
            const float current = CurrentSize(child, a);
            SetChildAlongAxis(child, a, position + (space - current) * alignment, current);
        }
    };

    std::vector<RectTransform*>& children = _placedChildren;
    LayoutChildren(children);
    if (alongOtherAxis) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            const LayoutElement::Sizes sizes = childSizes(*child);
            // A child with a flexible weight fills the inner size, others stop at their preferred
            // size, and none goes below its min even if it overflows. With size 200 and padding
            // 20, a preferred 120 gives 120 without a weight and 180 with one.
            const float space =
                std::clamp(inner, sizes.min, sizes.flexible > 0.0f ? std::max(size, sizes.min) : sizes.preferred);
            place(*child, startOffset(space), space);
        }
        return;
    }

    const LayoutElement::Sizes total = Sizes(axis);
    float position = leading;
    float flexibleShare = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        // total.preferred already holds the padding and startOffset adds it again, hence the
        // subtraction. With weights 1 and 3, a surplus of 100 makes the share 25, so the children
        // get 25 and 75 extra.
        if (total.flexible == 0.0f)
            position = startOffset(total.preferred - padding);
        else
            flexibleShare = surplus / total.flexible;
    }
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero, and 0 is right for them because each child's min then
    // equals its preferred. Totals of 100 and 200 in a size of 150 give 0.5; below 100 the
    // children keep their mins and overflow.
    if (total.min != total.preferred)
        minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        const LayoutElement::Sizes sizes = childSizes(*child);
        const float space = Lerp(sizes.min, sizes.preferred, minToPreferred) + sizes.flexible * flexibleShare;
        place(*child, position, space);
        position += space + _spacing;
    }
}

void LayoutGroup::OnEnable() { Engine::Current().Service<UiSystem>().RegisterLayout(*this); }

void LayoutGroup::OnDisable() { Engine::Current().Service<UiSystem>().UnregisterLayout(*this); }
