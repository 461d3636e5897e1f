#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/LayoutElement.h"
#include <vector>

class RectTransform;

// Places its active children one after another along its axis, in sibling order (first child at
// the left or the top), inside its rectangle less the padding, with spacing between them. With
// control child size it sets the children's sizes from their layout sizes (see LayoutElement);
// otherwise each keeps its own size. Force expand gives every child a flexible weight of at least 1.
// Children that are smaller than the space are placed by the child alignment. The UI system lays
// out every frame before drawing, parents before children; children's anchors become top-left.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& padding) { _padding = padding; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    Alignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Alignment alignment) { _childAlignment = alignment; }
    bool ChildControlWidth() const { return _childControlWidth; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlSize(bool width, bool height)
    {
        _childControlWidth = width;
        _childControlHeight = height;
    }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpand(bool width, bool height)
    {
        _childForceExpandWidth = width;
        _childForceExpandHeight = height;
    }

    // The group's own sizes along an axis, from its children and padding.
    LayoutElement::Sizes Sizes(LayoutElement::Axis axis) const;
    // Sets the children's rectangles along both axes (widths first, so wrapped texts know theirs).
    void Apply();

protected:
    explicit LayoutGroup(bool vertical) : _vertical(vertical) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyAxis(LayoutElement::Axis axis);
    bool ControlsSize(LayoutElement::Axis axis) const;
    bool ForcesExpand(LayoutElement::Axis axis) const;
    void LayoutChildren(std::vector<RectTransform*>& children) const;

    bool _vertical;
    Padding _padding;
    float _spacing = 0.0f;
    Alignment _childAlignment = Alignment::UpperLeft;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    // Reused every frame so that laying out allocates nothing; sizing and placing each keep their own.
    mutable std::vector<RectTransform*> _sizedChildren;
    std::vector<RectTransform*> _placedChildren;
};
