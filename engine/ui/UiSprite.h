#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/render/Texture.h"

// A picture for UI images: a texture and the part of it to show. uv 0..1 with y up: (0, 0) is the
// bottom-left of the picture, whose pixel rows the texture holds from the top.
struct UiSprite {
    std::shared_ptr<Texture> texture;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};

    // Size of the shown part in texture pixels; zero without a texture.
    glm::vec2 PixelSize() const
    {
        if (!texture)
            return glm::vec2(0.0f);
        return glm::vec2(texture->Width(), texture->Height()) * glm::abs(uvMax - uvMin);
    }
    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const UiSprite&) const = default;
};
