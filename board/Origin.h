#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

// Tilts the object that carries the view a few degrees as the phone is tilted, and lets the tilt fade
// while the phone is held still in its new attitude: a reference attitude follows the device slowly, and
// the pivot leans by the device's angle from that reference. With the fixed attitude of a device without
// a gyroscope nothing moves.
//
// How to wire: put it on the camera's pivot (the parent of the camera) after the pivot has its resting
// angles; the scene's values are _maxDeviation (3, 3), _angleMultiplier 0.3 and _interpolation 1.
class Origin : public Component {
public:
    // The tilt begins this long after the pivot starts, once the sensor has settled.
    static constexpr float StartDelay = 1.0f;

    // The pivot's angles before any tilt, recorded when the tilt begins.
    glm::vec3 SourceAngles() const { return _sourceAngles; }
    glm::quat CurrentRotation() const { return _currentRotation; }

    // Scene settings.
    void SetMaxDeviation(const glm::vec2& degrees) { _maxDeviation = degrees; }
    void SetAngleMultiplier(float multiplier) { _angleMultiplier = multiplier; }
    void SetInterpolation(float perSecond) { _interpolation = perSecond; }

protected:
    void Start() override;

private:
    Routine BeginTiltRoutine();
    Routine TiltRoutine();

    glm::vec3 _sourceAngles{0.0f};
    float _interpolation = 1.0f;          // how fast, per second, the reference follows the device
    glm::vec2 _maxDeviation{3.0f, 3.0f};  // degrees about x and about y
    float _angleMultiplier = 0.3f;        // degrees of pivot tilt per degree of device tilt
    glm::quat _currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
