/*
 * Declares static helpers that derive a changed colour block from an existing one; the caller must
 * keep the returned block, since the argument passed in isn't altered.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ColorBlock.h"

// Copies of a button's colour block with one value replaced.
class ColorBlockExtensions {
public:
    // Every function is static, so there is no state to construct.
    ColorBlockExtensions() = delete;

    static ColorBlock WithNormal(ColorBlock block, const glm::vec4& color);
    static ColorBlock WithHighlighted(ColorBlock block, const glm::vec4& color);
    static ColorBlock WithPressed(ColorBlock block, const glm::vec4& color);
    static ColorBlock WithSelected(ColorBlock block, const glm::vec4& color);
    static ColorBlock WithDisabled(ColorBlock block, const glm::vec4& color);
    static ColorBlock WithMultiplier(ColorBlock block, float multiplier);
    static ColorBlock WithFadeDuration(ColorBlock block, float duration);
};
