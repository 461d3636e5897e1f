#pragma once
#include "engine/scene/Component.h"

// Spreads its children evenly over its width: the first at the left edge, the last at the right edge,
// each centred on its place and vertically centred (the sound selector's icons over the stops of its
// slider). It leaves the vertical places alone. It needs two children or more; a single child stands
// at the left edge.
class HorizontalLayoutGroupFullfill : public Component {
public:
    // Done every frame before the UI's layout; public so a test can lay out at once.
    void SetLayoutHorizontal();

protected:
    void Start() override { SetLayoutHorizontal(); }
    void LateUpdate() override { SetLayoutHorizontal(); }
};
