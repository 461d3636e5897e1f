#pragma once
#include <glm/gtc/quaternion.hpp>

class Gyroscope;

// The sensor's right-handed attitude as the scene's left-handed rotation.
class GyroscopeExtensions {
public:
    static glm::quat GetRotation(const Gyroscope& gyroscope);
    static glm::quat GetRotation(const glm::quat& attitude);
};
