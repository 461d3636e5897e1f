/*
 * Each function takes the block by value, overwrites one field of that copy and returns it, so the
 * caller's block stays as it was and calls can be nested to replace several values.
 */
#include "util/ColorBlockExtensions.h"

ColorBlock ColorBlockExtensions::WithNormal(ColorBlock block, const glm::vec4& color)
{
    block.normalColor = color;
    return block;
}

ColorBlock ColorBlockExtensions::WithHighlighted(ColorBlock block, const glm::vec4& color)
{
    block.highlightedColor = color;
    return block;
}

ColorBlock ColorBlockExtensions::WithPressed(ColorBlock block, const glm::vec4& color)
{
    block.pressedColor = color;
    return block;
}

ColorBlock ColorBlockExtensions::WithSelected(ColorBlock block, const glm::vec4& color)
{
    block.selectedColor = color;
    return block;
}

ColorBlock ColorBlockExtensions::WithDisabled(ColorBlock block, const glm::vec4& color)
{
    block.disabledColor = color;
    return block;
}

ColorBlock ColorBlockExtensions::WithMultiplier(ColorBlock block, float multiplier)
{
    // The number is stored as given, with no range check; WithFadeDuration does the same.
    block.colorMultiplier = multiplier;
    return block;
}

ColorBlock ColorBlockExtensions::WithFadeDuration(ColorBlock block, float duration)
{
    block.fadeDuration = duration;
    return block;
}
