/*
 * Undoes the sRGB curve on each channel, weighs the channels into a luminance and compares two of
 * those.
 */
#include "util/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {
float Linear(float channel)
{
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
}

float ColorContrast::Luminance(const glm::vec3& srgb)
{
    return 0.2126f * Linear(srgb.x) + 0.7152f * Linear(srgb.y) + 0.0722f * Linear(srgb.z);
}

float ColorContrast::Ratio(const glm::vec3& a, const glm::vec3& b)
{
    const float la = Luminance(a);
    const float lb = Luminance(b);
    // The larger goes on top, so argument order doesn't matter; white and black give 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec3 ColorContrast::Over(const glm::vec4& top, const glm::vec3& below)
{
    return glm::vec3(top) * top.w + below * (1.0f - top.w);
}
