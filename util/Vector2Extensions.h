#pragma once
#include <glm/glm.hpp>

// Component-wise editing of 2-vectors. Axis numbers: x = 0, y = 1; any other is an index error.
class Vector2Extensions {
public:
    Vector2Extensions() = delete;

    static glm::vec2 With(const glm::vec2& v, int axis, float value);
    static glm::vec2 WithX(const glm::vec2& v, float x) { return {x, v.y}; }
    static glm::vec2 WithY(const glm::vec2& v, float y) { return {v.x, y}; }

    static glm::vec2 GetYX(const glm::vec2& v) { return {v.y, v.x}; }

    // A 3-vector with the new value at that place and the others shifted after it.
    static glm::vec3 InsertX(const glm::vec2& v, float x) { return {x, v.x, v.y}; }
    static glm::vec3 InsertY(const glm::vec2& v, float y) { return {v.x, y, v.y}; }
    static glm::vec3 InsertZ(const glm::vec2& v, float z) { return {v.x, v.y, z}; }

    // Each component truncated toward zero.
    static glm::ivec2 AsInts(const glm::vec2& v) { return glm::ivec2(v); }
    // Each component to the nearest whole number, exact halves to the even one.
    static glm::vec2 Rounded(const glm::vec2& v);
    static float MaxAxis(const glm::vec2& v) { return glm::max(v.x, v.y); }
    static float MinAxis(const glm::vec2& v) { return glm::min(v.x, v.y); }
    static glm::vec2 Absolute(const glm::vec2& v) { return glm::abs(v); }

    // Round half to even, whatever the floating-point rounding mode is.
    static float RoundHalfToEven(float value);
};
