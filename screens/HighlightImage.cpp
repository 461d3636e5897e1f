#include "screens/HighlightImage.h"

#include <algorithm>

glm::vec4 HighlightImage::TintOf(const glm::vec4& color)
{
    // What the colour multiplies by, once its own alpha has faded it towards white.
    const glm::vec3 multiplier = glm::vec3(1.0f) - (glm::vec3(1.0f) - glm::clamp(glm::vec3(color), 0.0f, 1.0f)) *
                                                       std::clamp(color.w, 0.0f, 1.0f);
    // Covering by a = 1 - the smallest channel leaves (1 - a) of every channel, and the tint adds back
    // what the brighter channels keep, so a picture at the reference level ends up multiplied exactly.
    const float strength = 1.0f - std::min({multiplier.x, multiplier.y, multiplier.z});
    if (strength <= 0.0f)
        return glm::vec4(0.0f);
    const glm::vec3 tint = ReferenceLevel * (multiplier - glm::vec3(1.0f - strength)) / strength;
    return glm::vec4(tint, strength);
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
