/*
 * Collects a screen node's description through chained setters, then turns the tree of
 * descriptions into scene objects. The setters only store values and return the node itself, so
 * nothing reaches the scene until Build walks the tree from parent to children. Apply walks the
 * same kind of tree later over objects that already exist, and both go through Position for the
 * placing. Build and Apply are const, so one description can be used more than once.
 */
#include "screens/Layout.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "localisation/Localizator.h"

Layout& Layout::Anchors(glm::vec2 min, glm::vec2 max, glm::vec2 pivot)
{
    _place.anchorMin = min;
    _place.anchorMax = max;
    _place.pivot = pivot;
    return *this;
}

Layout& Layout::Size(glm::vec2 size)
{
    _place.size = size;
    return *this;
}

Layout& Layout::Offset(glm::vec2 offset)
{
    _place.offset = offset;
    return *this;
}

// The pivot equals the anchor, so a node anchored to an edge lies inside it at zero offset. With
// {0.5, 0}, {600, 200} and {0, 290}, the bottom centre stands 290 units above the parent's bottom
// edge. The whole placement is replaced, so a Size or Offset called earlier is lost.
Layout& Layout::At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset)
{
    _place = {anchor, anchor, anchor, size, offset};
    return *this;
}

// The anchors span the parent, so the size is a difference from the parent's and insets make it
// negative. Stretch(10, 20, 30, 40) gives size {-40, -60} and offset {-10, -10}.
Layout& Layout::Stretch(float left, float bottom, float right, float top)
{
    // The same sums RectTransform::StretchToParent makes.
    _place = {glm::vec2(0.0f),
              glm::vec2(1.0f),
              glm::vec2(0.5f),
              {-(left + right), -(bottom + top)},
              {(left - right) * 0.5f, (bottom - top) * 0.5f}};
    return *this;
}

Layout& Layout::Animated()
{
    _animated = true;
    return *this;
}

Layout& Layout::Plate(const glm::vec4& color, float cornerRadius, bool takesPresses)
{
    _plate = color;
    _cornerRadius = cornerRadius;
    _plateTakesPresses = takesPresses;
    return *this;
}

Layout& Layout::Picture(const UiSprite& sprite, const glm::vec4& tint)
{
    _picture = sprite;
    _tint = tint;
    return *this;
}

Layout& Layout::Label(Caption caption)
{
    _label = std::move(caption);
    return *this;
}

Layout& Layout::Text(const std::string& code, float size, const glm::vec4& color, bool bold, Alignment alignment)
{
    return Label({code, "", size, color, bold, alignment, false});
}

Layout& Layout::Literal(const std::string& text, float size, const glm::vec4& color, bool bold, Alignment alignment)
{
    return Label({"", text, size, color, bold, alignment, false});
}

// Call it after Label, Text or Literal: without a caption it throws, and a caption set later
// replaces this one together with its wrap flag.
Layout& Layout::Wrapped()
{
    if (!_label)
        throw std::logic_error("Only a text wraps");
    _label->wrap = true;
    return *this;
}

Layout& Layout::Button()
{
    _button = true;
    return *this;
}

Layout& Layout::Group(float alpha, bool blocksRaycasts)
{
    _group = glm::vec2(alpha, blocksRaycasts ? 1.0f : 0.0f);
    return *this;
}

Layout& Layout::Sized(Sizes sizes)
{
    _element = sizes;
    return *this;
}

Layout& Layout::Row(float spacing, Alignment alignment)
{
    _row = {spacing, alignment};
    return *this;
}

Layout& Layout::Inactive()
{
    _active = false;
    return *this;
}

Layout& Layout::With(std::function<void(GameObject&)> finish)
{
    _finish.push_back(std::move(finish));
    return *this;
}

// Replaces the children gathered so far, while Add appends to them.
Layout& Layout::Children(std::vector<Layout> children)
{
    _children = std::move(children);
    return *this;
}

Layout& Layout::Add(Layout child)
{
    _children.push_back(std::move(child));
    return *this;
}

// Takes one name per level: "GameLogo/Name" looks for the child "GameLogo", then for "Name" inside
// it. The first child with a matching name decides the result, so siblings need different names.
// The pointer leads into the child list and may dangle once children are added there.
const Layout* Layout::Find(const std::string& path) const
{
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const Layout& child : _children)
        if (child._name == first)
            return slash == std::string::npos ? &child : child.Find(path.substr(slash + 1));
    return nullptr;
}

Layout& Layout::Edit(const std::string& path)
{
    const Layout* found = Find(path);
    if (!found)
        throw std::logic_error("The layout has no node " + path);
    // The cast is sound because Edit itself runs on a non-const tree, which owns the node found.
    return const_cast<Layout&>(*found);
}

void Layout::Position(GameObject& object, bool keepPosition) const
{
    auto& rect = object.TransformAs<RectTransform>();
    const glm::vec2 kept = rect.AnchoredPosition();
    rect.SetAnchorMin(_place.anchorMin);
    rect.SetAnchorMax(_place.anchorMax);
    rect.SetPivot(_place.pivot);
    rect.SetSizeDelta(_place.size);
    rect.SetAnchoredPosition(keepPosition ? kept : _place.offset);
    // This part serves Apply. During Build the LayoutElement and the text are added only after
    // this call, so neither is found yet.
    if (_element) {
        auto* element = object.GetComponent<LayoutElement>();
        // A negative size means unset and leaves the element's present value alone.
        if (element && _element->preferredWidth >= 0.0f)
            element->SetPreferredWidth(_element->preferredWidth);
        if (element && _element->preferredHeight >= 0.0f)
            element->SetPreferredHeight(_element->preferredHeight);
    }
    if (_label)
        if (auto* text = object.GetComponent<::Text>())
            text->SetFontSize(_label->size);
}

GameObject& Layout::Build(GameObject& parent) const
{
    GameObject& object = GameObject::Create(_name, parent, GameObject::TransformKind::Rect);
    Position(object, false);
    if (_group) {
        auto& group = object.AddComponent<UiGroup>();
        group.SetAlpha(_group->x);
        group.SetBlocksRaycasts(_group->y > 0.5f);
    }
    Graphic* face = nullptr;
    if (_plate && _picture)
        throw std::logic_error("A node shows a plate or a picture; put the picture in a child");
    if (_plate) {
        auto& image = object.AddComponent<Image>();
        image.SetColor(*_plate);
        image.SetCornerRadius(_cornerRadius);
        // A button's plate has to receive presses even when the plate was not asked to take them.
        image.SetRaycastTarget(_plateTakesPresses || _button);
        face = &image;
    } else if (_picture) {
        auto& image = object.AddComponent<Image>();
        image.SetSprite(*_picture);
        image.SetColor(_tint);
        image.SetRaycastTarget(_button);
        face = &image;
    }
    if (_label) {
        // The leading colons are needed: inside this class, plain Text names the setter, and so
        // does Button below.
        auto& text = object.AddComponent<::Text>();
        text.SetFontSize(_label->size);
        text.SetColor(_label->color);
        text.SetBold(_label->bold);
        text.SetAlignment(_label->alignment);
        text.SetWrap(_label->wrap);
        // A word is never broken inside: a text that does not fit gets smaller letters instead. A text
        // whose row takes its width from the text itself already fits.
        text.SetShrinkToFit(_label->wrap || !_element);
        text.SetText(_label->literal);
        if (!_label->code.empty()) {
            auto& localizator = object.AddComponent<Localizator>();
            localizator.SetText(&text);
            localizator.SetCode(_label->code);
        }
    }
    if (_button) {
        if (!face)
            throw std::logic_error("A button needs a plate or a picture to press");
        object.AddComponent<::Button>().SetTargetGraphic(face);
    }
    if (_element) {
        auto& element = object.AddComponent<LayoutElement>();
        element.SetPreferredWidth(_element->preferredWidth);
        element.SetPreferredHeight(_element->preferredHeight);
        if (_element->flexibleWidth >= 0.0f)
            element.SetFlexibleWidth(_element->flexibleWidth);
    }
    if (_row) {
        auto& row = object.AddComponent<HorizontalLayoutGroup>();
        row.SetChildAlignment(_row->second);
        row.SetChildForceExpand(false, false);
        row.SetSpacing(_row->first);
    }
    // Children come before this node's finishers, so a finisher can already reach the built
    // subtree. Deactivation is last, after both.
    for (const Layout& child : _children)
        child.Build(object);
    for (const auto& finish : _finish)
        finish(object);
    if (!_active)
        object.SetActive(false);
    return object;
}

// Renews the placing, the preferred sizes and the font size; colours, words, pictures, the active
// state and finishers stay as built. The given object's own name is not compared, and a described
// child with no built match is skipped.
void Layout::Apply(GameObject& object) const
{
    // An animated node keeps its anchored position but still takes the new anchors, pivot and
    // size.
    Position(object, _animated);
    for (const Layout& child : _children) {
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            GameObject& built = object.Child(i);
            if (built.Name() == child._name) {
                child.Apply(built);
                break;
            }
        }
    }
}
