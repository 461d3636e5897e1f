#pragma once
#include <glm/glm.hpp>

// Component-wise editing and reordering of 3-vectors. Axis numbers: x = 0, y = 1, z = 2; any other
// is an index error.
class Vector3Extensions {
public:
    Vector3Extensions() = delete;

    static glm::vec3 With(const glm::vec3& v, int axis, float value);
    static glm::vec3 WithX(const glm::vec3& v, float x) { return {x, v.y, v.z}; }
    static glm::vec3 WithY(const glm::vec3& v, float y) { return {v.x, y, v.z}; }
    static glm::vec3 WithZ(const glm::vec3& v, float z) { return {v.x, v.y, z}; }
    // The second replacement is applied after the first, so it wins when both name one axis.
    static glm::vec3 With(const glm::vec3& v, int axis1, float value1, int axis2, float value2);
    static glm::vec3 WithXY(const glm::vec3& v, float x, float y) { return {x, y, v.z}; }
    static glm::vec3 WithXZ(const glm::vec3& v, float x, float z) { return {x, v.y, z}; }
    static glm::vec3 WithYZ(const glm::vec3& v, float y, float z) { return {v.x, y, z}; }

    static glm::vec2 Get(const glm::vec3& v, int axis1, int axis2);
    static glm::vec2 GetXY(const glm::vec3& v) { return {v.x, v.y}; }
    static glm::vec2 GetXZ(const glm::vec3& v) { return {v.x, v.z}; }
    static glm::vec2 GetYX(const glm::vec3& v) { return {v.y, v.x}; }
    static glm::vec2 GetYZ(const glm::vec3& v) { return {v.y, v.z}; }
    static glm::vec2 GetZX(const glm::vec3& v) { return {v.z, v.x}; }
    static glm::vec2 GetZY(const glm::vec3& v) { return {v.z, v.y}; }

    static glm::vec3 Get(const glm::vec3& v, int axis1, int axis2, int axis3);
    static glm::vec3 GetXZY(const glm::vec3& v) { return {v.x, v.z, v.y}; }
    static glm::vec3 GetYXZ(const glm::vec3& v) { return {v.y, v.x, v.z}; }
    static glm::vec3 GetYZX(const glm::vec3& v) { return {v.y, v.z, v.x}; }
    static glm::vec3 GetZXY(const glm::vec3& v) { return {v.z, v.x, v.y}; }
    static glm::vec3 GetZYX(const glm::vec3& v) { return {v.z, v.y, v.x}; }

    // A 4-vector with the new value at that place and the others shifted after it.
    static glm::vec4 InsertX(const glm::vec3& v, float x) { return {x, v.x, v.y, v.z}; }
    static glm::vec4 InsertY(const glm::vec3& v, float y) { return {v.x, y, v.y, v.z}; }
    static glm::vec4 InsertZ(const glm::vec3& v, float z) { return {v.x, v.y, z, v.z}; }
    static glm::vec4 InsertW(const glm::vec3& v, float w) { return {v.x, v.y, v.z, w}; }

    // Each component truncated toward zero.
    static glm::ivec3 AsInts(const glm::vec3& v) { return glm::ivec3(v); }
    // Each component to the nearest whole number, exact halves to the even one.
    static glm::vec3 Rounded(const glm::vec3& v);
    static float MaxAxis(const glm::vec3& v) { return glm::max(v.x, glm::max(v.y, v.z)); }
    static float MinAxis(const glm::vec3& v) { return glm::min(v.x, glm::min(v.y, v.z)); }
    static glm::vec3 Absolute(const glm::vec3& v) { return glm::abs(v); }

private:
    static int CheckedAxis(int axis);
};
