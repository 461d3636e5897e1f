/*
 * Sets the active children out in centred rows and takes its own height from the row count, afresh
 * each frame.
 */
#include "store/SkinGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

int SkinGrid::Columns() const
{
    const float width = gameObject().TransformAs<RectTransform>().GetRect().size.x;
    // One spacing is added to the width because n tiles have n - 1 gaps: tiles of 300 with gaps of
    // 30 in a width of 960 give 990 / 330 = 3. The minimum of 1 keeps Arrange from dividing by
    // zero.
    return std::max(1, static_cast<int>(std::floor((width + _spacing.x) / (_cellSize.x + _spacing.x))));
}

void SkinGrid::Arrange()
{
    auto& own = gameObject().TransformAs<RectTransform>();
    const int columns = Columns();
    const float rowWidth = columns * _cellSize.x + (columns - 1) * _spacing.x;
    int index = 0;
    for (const auto& child : gameObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroying())
            continue;
        const int row = index / columns;
        const int column = index % columns;
        auto& rect = child->TransformAs<RectTransform>();
        rect.SetAnchorMin({0.5f, 1.0f});
        rect.SetAnchorMax({0.5f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetSizeDelta(_cellSize);
        rect.SetAnchoredPosition({-rowWidth * 0.5f + _cellSize.x * 0.5f + column * (_cellSize.x + _spacing.x),
                                  -_top - row * (_cellSize.y + _spacing.y)});
        ++index;
    }
    // Rounds up: 7 tiles in 3 columns give 9 / 3 = 3 rows, and no tiles give 0.
    const int rows = (index + columns - 1) / columns;
    const float height = _top + _bottom + rows * _cellSize.y + std::max(0, rows - 1) * _spacing.y;
    own.SetSizeDelta({own.SizeDelta().x, height});
}
