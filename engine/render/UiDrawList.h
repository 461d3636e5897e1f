#pragma once
#include <glm/glm.hpp>
#include <vector>

class Texture;

// What the UI toolkit hands the renderer each frame: screen-space quads in drawing order (back to
// front). Coordinates are screen pixels, x to the right and y upward, origin at the bottom left.
struct UiQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec4 color{1.0f};                     // multiplies the texture; alpha includes every UI group above
    const Texture* texture = nullptr;          // null: plain colour
    float cornerRadius = 0.0f;                 // pixels; rounded corners drawn with a smooth edge
    float saturation = 1.0f;                   // 0 grey, 1 full colour
    bool alphaMask = false;                    // texture's alpha only (glyphs), colour from `color`
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // min x, min y, max x, max y in pixels (scroll lists)
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};
