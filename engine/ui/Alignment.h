#pragma once
#include <cstdint>
#include <glm/glm.hpp>

// Where a text sits in its rectangle, or where a layout group places its children.
enum class Alignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The alignment as fractions of a rectangle: x 0 left, 0.5 centre, 1 right; y 0 bottom, 0.5 middle, 1 top.
inline glm::vec2 AlignmentFraction(Alignment alignment)
{
    const int index = static_cast<int>(alignment);
    return glm::vec2(static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f);
}
