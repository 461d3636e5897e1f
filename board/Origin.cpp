#include "board/Origin.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Gyroscope.h"
#include "engine/scene/Transform.h"
#include "input/GyroscopeExtensions.h"

namespace {
const glm::vec3 Right(1.0f, 0.0f, 0.0f);
const glm::vec3 Up(0.0f, 1.0f, 0.0f);
const glm::vec3 Forward(0.0f, 0.0f, 1.0f);

// Degrees between two directions, 0 when either has no length. atan2 keeps small angles exact, where
// acos of a dot product near 1 would leave a jitter of hundredths of a degree on a still phone.
float AngleBetween(const glm::vec3& a, const glm::vec3& b)
{
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-12f)
        return 0.0f;
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

// Degrees of the turn from one rotation to the other.
float DegreesBetween(const glm::quat& a, const glm::quat& b)
{
    const glm::quat turn = glm::conjugate(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

// A reference this close to the device leans the pivot by a few thousandths of a degree at most.
constexpr float SettledDegrees = 0.01f;

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// Component-wise blend, normalised, taking the shorter way round.
glm::quat Lerp(const glm::quat& from, glm::quat to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    return glm::normalize(glm::quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                    from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

glm::quat DeviceRotation() { return GyroscopeExtensions::GetRotation(Engine::Current().Service<Gyroscope>()); }
}

void Origin::Start() { StartRoutine(BeginTiltRoutine()); }

Routine Origin::BeginTiltRoutine()
{
    Engine::Current().Service<Gyroscope>().SetEnabled(true);
    co_await Wait::Seconds(StartDelay);
    _sourceAngles = transform().EulerAngles();
    _currentRotation = DeviceRotation();
    StartRoutine(TiltRoutine());
}

Routine Origin::TiltRoutine()
{
    while (true) {
        const glm::quat device = DeviceRotation();
        const glm::vec3 reference = _currentRotation * Forward;
        const float c = glm::dot(reference, device * Right);
        const float d = glm::dot(reference, device * Forward);
        const float e = glm::dot(reference, device * Up);
        const glm::vec3 deviceForward = device * Forward;
        const float horizontal = AngleBetween(deviceForward, device * glm::vec3(c, 0.0f, d));
        const float vertical = AngleBetween(deviceForward, device * glm::vec3(0.0f, e, d));

        // The angles above use the reference as it was before this frame's catching up.
        _currentRotation = Lerp(_currentRotation, device, _interpolation * Time::DeltaTime());

        const float tiltX = std::clamp(vertical * Sign(e) * _angleMultiplier, -_maxDeviation.x, _maxDeviation.x);
        const float tiltY = std::clamp(horizontal * Sign(c) * _angleMultiplier, -_maxDeviation.y, _maxDeviation.y);
        transform().SetEulerAngles({_sourceAngles.x + tiltX, _sourceAngles.y + tiltY, _sourceAngles.z});

        if (DegreesBetween(_currentRotation, device) < SettledDegrees) {
            // Caught up with a device held still: nothing moves until the device does, so the loop is
            // left to sleep rather than asked to look every frame.
            _currentRotation = device;
            transform().SetEulerAngles(_sourceAngles);
            co_await Wait::ForInput([device] { return DeviceRotation() != device; });
            continue;
        }
        co_await Wait::NextFrame();
    }
}
