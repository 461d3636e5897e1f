/*
 * Replaces one component of a 2-vector by checked index, and supplies the half-to-even rounding
 * that the 3- and 4-vector versions share.
 */
#include "util/Vector2Extensions.h"

#include <cmath>
#include <stdexcept>

glm::vec2 Vector2Extensions::With(const glm::vec2& v, int axis, float value)
{
    if (axis < 0 || axis > 1)
        throw std::out_of_range("Axis index out of range of the vector");
    glm::vec2 result = v;
    result[axis] = value;
    return result;
}

float Vector2Extensions::RoundHalfToEven(float value)
{
    float whole = 0.0f;
    // The fractional part is exact, so only true halves take the even branch.
    const float fraction = std::modf(value, &whole);
    if (std::abs(fraction) != 0.5f)
        return std::round(value);
    // The whole part is truncated toward zero, so an odd one steps away from zero: 2.5 gives 2,
    // -1.5 gives -2.
    return std::fmod(whole, 2.0f) == 0.0f ? whole : whole + std::copysign(1.0f, value);
}

glm::vec2 Vector2Extensions::Rounded(const glm::vec2& v) { return {RoundHalfToEven(v.x), RoundHalfToEven(v.y)}; }
