/*
 * Replaces, picks and rounds components of a 3-vector; axis numbers given at run time pass one
 * range check before they index.
 */
#include "util/Vector3Extensions.h"

#include <stdexcept>

#include "util/Vector2Extensions.h"

int Vector3Extensions::CheckedAxis(int axis)
{
    if (axis < 0 || axis > 2)
        throw std::out_of_range("Axis index out of range of the vector");
    // Handing the index back lets callers check it inside the subscript itself.
    return axis;
}

glm::vec3 Vector3Extensions::With(const glm::vec3& v, int axis, float value)
{
    glm::vec3 result = v;
    result[CheckedAxis(axis)] = value;
    return result;
}

glm::vec3 Vector3Extensions::With(const glm::vec3& v, int axis1, float value1, int axis2, float value2)
{
    // The inner call returns a changed copy, so v stays intact even if axis2 throws.
    return With(With(v, axis1, value1), axis2, value2);
}

glm::vec2 Vector3Extensions::Get(const glm::vec3& v, int axis1, int axis2)
{
    // Axes may repeat: axes 2 and 2 of {1, 2, 3} give {3, 3}.
    return {v[CheckedAxis(axis1)], v[CheckedAxis(axis2)]};
}

glm::vec3 Vector3Extensions::Get(const glm::vec3& v, int axis1, int axis2, int axis3)
{
    return {v[CheckedAxis(axis1)], v[CheckedAxis(axis2)], v[CheckedAxis(axis3)]};
}

glm::vec3 Vector3Extensions::Rounded(const glm::vec3& v)
{
    return {Vector2Extensions::RoundHalfToEven(v.x), Vector2Extensions::RoundHalfToEven(v.y),
            Vector2Extensions::RoundHalfToEven(v.z)};
}
