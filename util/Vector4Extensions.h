/*
 * Builds changed copies of a 4-vector: the With functions take the named components from their
 * arguments and the rest from v, which is left as it was. The components are fixed by the function
 * name, so no axis index needs checking.
 */
#pragma once
#include <glm/glm.hpp>

// Component-wise editing of 4-vectors (colours among them).
class Vector4Extensions {
public:
    Vector4Extensions() = delete;

    static glm::vec4 WithX(const glm::vec4& v, float x) { return {x, v.y, v.z, v.w}; }
    static glm::vec4 WithY(const glm::vec4& v, float y) { return {v.x, y, v.z, v.w}; }
    static glm::vec4 WithZ(const glm::vec4& v, float z) { return {v.x, v.y, z, v.w}; }
    static glm::vec4 WithW(const glm::vec4& v, float w) { return {v.x, v.y, v.z, w}; }
    static glm::vec4 WithXY(const glm::vec4& v, float x, float y) { return {x, y, v.z, v.w}; }
    static glm::vec4 WithXZ(const glm::vec4& v, float x, float z) { return {x, v.y, z, v.w}; }
    static glm::vec4 WithYZ(const glm::vec4& v, float y, float z) { return {v.x, y, z, v.w}; }
    // Values are plain floats matched by position, so swapped arguments still compile: {1, 2, 3,
    // 4} with 9 and 8 gives {9, 2, 3, 8}.
    static glm::vec4 WithXW(const glm::vec4& v, float x, float w) { return {x, v.y, v.z, w}; }
    static glm::vec4 WithYW(const glm::vec4& v, float y, float w) { return {v.x, y, v.z, w}; }
    static glm::vec4 WithZW(const glm::vec4& v, float z, float w) { return {v.x, v.y, z, w}; }
    // For a colour stored as r, g, b, a, this replaces the colour and keeps its alpha.
    static glm::vec4 WithXYZ(const glm::vec4& v, float x, float y, float z) { return {x, y, z, v.w}; }
    static glm::vec4 WithXYW(const glm::vec4& v, float x, float y, float w) { return {x, y, v.z, w}; }
    static glm::vec4 WithXZW(const glm::vec4& v, float x, float z, float w) { return {x, v.y, z, w}; }
    static glm::vec4 WithYZW(const glm::vec4& v, float y, float z, float w) { return {v.x, y, z, w}; }

    // Each component to the nearest whole number, exact halves to the even one.
    static glm::vec4 Rounded(const glm::vec4& v);
    // Gives the value, not the axis, and compares with sign: {-5, 1, 2, 0} gives 2, but 5 after
    // Absolute.
    static float MaxAxis(const glm::vec4& v) { return glm::max(glm::max(v.x, v.y), glm::max(v.z, v.w)); }
    static float MinAxis(const glm::vec4& v) { return glm::min(glm::min(v.x, v.y), glm::min(v.z, v.w)); }
    static glm::vec4 Absolute(const glm::vec4& v) { return glm::abs(v); }
};
