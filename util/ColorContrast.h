#pragma once
#include <glm/glm.hpp>

// How well one colour reads against another, as the web's accessibility guidelines measure it: the
// ratio of relative luminances, from 1 (the same) to 21 (black on white); 4.5 is enough for text.
class ColorContrast {
public:
    static constexpr float ReadableRatio = 4.5f;

    static float Luminance(const glm::vec3& srgb);
    static float Ratio(const glm::vec3& a, const glm::vec3& b);
    // A see-through colour laid over an opaque one.
    static glm::vec3 Over(const glm::vec4& top, const glm::vec3& below);
};
