#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

// Places the store's tiles (its object's active children) in rows as wide as its rectangle allows,
// in sibling order, centred, and makes itself as tall as its rows so the list around it can scroll.
class SkinGrid : public Component {
public:
    void SetCellSize(glm::vec2 size) { _cellSize = size; }
    void SetSpacing(glm::vec2 spacing) { _spacing = spacing; }
    void SetPadding(float top, float bottom)
    {
        _top = top;
        _bottom = bottom;
    }
    int Columns() const;
    // Done every frame before the UI's layout; public so a test can lay out at once.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }

private:
    glm::vec2 _cellSize{100.0f};
    glm::vec2 _spacing{0.0f};
    float _top = 0.0f;
    float _bottom = 0.0f;
};
