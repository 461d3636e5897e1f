#pragma once
#include <SDL_sensor.h>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/Engine.h"

// The device attitude: a right-handed rotation from the device's rest pose, as sensors report it
// (GyroscopeExtensions turns it into the scene's rotation). Where SDL has a gyroscope, its angular rates
// are integrated over game time while enabled; elsewhere (desktop Linux has no sensors) the attitude stays
// fixed at the rest pose. Tests set the attitude directly.
class Gyroscope final : public EngineService {
public:
    Gyroscope() = default;
    ~Gyroscope() override;
    Gyroscope(const Gyroscope&) = delete;
    Gyroscope& operator=(const Gyroscope&) = delete;

    // Enabling opens the sensor the first time; the attitude starts from the rest pose.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }
    bool HasSensor() const { return _sensor != nullptr; }

    glm::quat Attitude() const { return _override.value_or(_attitude); }
    // The seam for tests and scripted runs: this attitude is reported until cleared with nullopt.
    void SetAttitude(std::optional<glm::quat> attitude) { _override = attitude; }

    void OnInput() override;

private:
    void OpenSensor();

    SDL_Sensor* _sensor = nullptr;
    bool _enabled = false;
    bool _triedSensor = false;
    bool _subsystem = false;
    glm::quat _attitude{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<glm::quat> _override;
};
