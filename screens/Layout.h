#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Alignment.h"
#include "engine/ui/UiSprite.h"

class GameObject;

// How a screen describes its objects: a tree of named nodes, each placed in its parent by anchors,
// pivot, size and offset, and carrying what it shows (a plate, a picture, a text by code), whether it
// is a button, a group, a layout element or a row. Written as a table in code, so a layout can use the
// game's own pictures and colours and change with the window's shape:
//
//     Layout("StartButton").At({0.5f, 0.0f}, {600, 200}, {0, 290}).Plate(Orange, 100).Label("start game", 92, Dark).Button()
//
// Build makes the objects once; Apply puts an already built tree back in the places of a new
// description (a resized window), matching children by name and leaving everything else alone.
class Layout {
public:
    struct Placement {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 size{100.0f};
        glm::vec2 offset{0.0f};
    };
    struct Caption {
        std::string code;  // looked up in the player's language; empty: `literal` as it is
        std::string literal;
        float size = 48.0f;
        glm::vec4 color{1.0f};
        bool bold = true;
        Alignment alignment = Alignment::MiddleCenter;
        bool wrap = false;
    };
    struct Sizes {
        float preferredWidth = -1.0f;
        float preferredHeight = -1.0f;
        float flexibleWidth = -1.0f;
    };

    explicit Layout(std::string name) : _name(std::move(name)) {}

    // Placing. Anchors are fractions of the parent; sizes and offsets are canvas units.
    Layout& Anchors(glm::vec2 min, glm::vec2 max, glm::vec2 pivot);
    Layout& Size(glm::vec2 size);
    Layout& Offset(glm::vec2 offset);
    // Fixed size at one point of the parent (anchors and pivot alike).
    Layout& At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
    // Over the whole parent, with insets.
    Layout& Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // The screen animates this node's anchored position: a new layout keeps where it stands.
    Layout& Animated();

    // What it shows.
    Layout& Plate(const glm::vec4& color, float cornerRadius = 0.0f, bool takesPresses = false);
    Layout& Picture(const UiSprite& sprite, const glm::vec4& tint = glm::vec4(1.0f));
    Layout& Label(Caption caption);
    Layout& Text(const std::string& code, float size, const glm::vec4& color, bool bold = true,
                 Alignment alignment = Alignment::MiddleCenter);
    Layout& Literal(const std::string& text, float size, const glm::vec4& color, bool bold = true,
                    Alignment alignment = Alignment::MiddleCenter);
    Layout& Wrapped();
    // The plate (or picture) is a button's face; the screen wires its click by the node's path.
    Layout& Button();
    Layout& Group(float alpha, bool blocksRaycasts);
    Layout& Sized(Sizes sizes);
    // Lays its children out in a row.
    Layout& Row(float spacing, Alignment alignment = Alignment::MiddleCenter);
    Layout& Inactive();
    // Anything else the node needs once made (a component of the screen's own).
    Layout& With(std::function<void(GameObject&)> finish);
    Layout& Children(std::vector<Layout> children);
    Layout& Add(Layout child);

    const std::string& Name() const { return _name; }
    const Placement& GetPlacement() const { return _place; }
    const std::vector<Layout>& GetChildren() const { return _children; }
    const std::optional<Caption>& GetCaption() const { return _label; }
    bool IsButton() const { return _button; }
    const Layout* Find(const std::string& path) const;
    // A node of the tree to change before it is built; a missing one is a fault of the layout.
    Layout& Edit(const std::string& path);

    // Makes the tree under the parent and returns the node's object.
    GameObject& Build(GameObject& parent) const;
    // Puts a tree built from a layout of the same names in this layout's places.
    void Apply(GameObject& object) const;

private:
    void Position(GameObject& object, bool keepPosition) const;

    std::string _name;
    Placement _place;
    bool _animated = false;
    std::optional<glm::vec4> _plate;
    float _cornerRadius = 0.0f;
    bool _plateTakesPresses = false;
    std::optional<UiSprite> _picture;
    glm::vec4 _tint{1.0f};
    std::optional<Caption> _label;
    bool _button = false;
    std::optional<glm::vec2> _group;  // alpha, blocks raycasts (0 or 1)
    std::optional<Sizes> _element;
    std::optional<std::pair<float, Alignment>> _row;
    bool _active = true;
    std::vector<std::function<void(GameObject&)>> _finish;
    std::vector<Layout> _children;
};
