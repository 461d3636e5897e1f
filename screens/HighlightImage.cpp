#include "screens/HighlightImage.h"

#include <algorithm>

glm::vec4 HighlightImage::TintOf(const glm::vec4& color)
{
    // A channel at 0.8 multiplies what is below by 0.8: cover it by 0.2 of a dark shade of the colour,
    // which darkens the screen and tints it with the colour's hue.
    const float strength = 1.0f - std::min({color.x, color.y, color.z});
    return glm::vec4(glm::vec3(color) * DarkShade, std::clamp(strength * color.w, 0.0f, 1.0f));
}

void HighlightImage::Draw(UiDrawList& list, const DrawArgs& args) const
{
    const glm::vec4 tint = TintOf(DrawnColor(args.alpha));
    if (tint.w <= 0.0f)
        return;
    UiQuad quad;
    quad.min = args.screenRect.min;
    quad.max = args.screenRect.Max();
    quad.color = tint;
    quad.clip = args.clip;
    list.quads.push_back(quad);
}
