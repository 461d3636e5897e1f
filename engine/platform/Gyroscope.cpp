/*
 * Turns the gyroscope's rates into an attitude, one small turn for each OnInput call. SetEnabled
 * resets the attitude and opens the sensor; without a sensor, OnInput leaves it alone.
 */
#include "engine/platform/Gyroscope.h"

#include <SDL.h>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

Gyroscope::~Gyroscope()
{
    if (_sensor)
        SDL_SensorClose(_sensor);
    if (_subsystem)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void Gyroscope::SetEnabled(bool enabled)
{
    // Enabling while already enabled keeps the attitude gathered so far.
    if (enabled && !_enabled)
        _attitude = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    _enabled = enabled;
    if (enabled && !_triedSensor)
        OpenSensor();
}

void Gyroscope::OpenSensor()
{
    // Set before the attempt, so a failed one is not repeated at each enable.
    _triedSensor = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        Log::Info(std::string("No gyroscope (") + SDL_GetError() + "): the attitude stays fixed");
        return;
    }
    _subsystem = true;
    for (int index = 0; index < SDL_NumSensors() && !_sensor; ++index)
        if (SDL_SensorGetDeviceType(index) == SDL_SENSOR_GYRO)
            _sensor = SDL_SensorOpen(index);
    if (!_sensor)
        Log::Info("No gyroscope: the attitude stays fixed");
}

void Gyroscope::OnInput()
{
    if (!_enabled || !_sensor)
        return;
    SDL_SensorUpdate();
    float rates[3] = {0.0f, 0.0f, 0.0f};  // radians per second about the device's x, y and z
    if (SDL_SensorGetData(_sensor, rates, 3) != 0)
        return;
    const glm::vec3 rate(rates[0], rates[1], rates[2]);
    const float speed = glm::length(rate);
    const float angle = speed * Time::DeltaTime();
    // A device at rest has speed 0, and dividing by it below would spoil the attitude. Turning at
    // 2 radians per second for 0.016 s gives an angle of 0.032.
    if (angle <= 0.0f)
        return;
    // The rates are about the device's own axes, so each step turns the attitude in the device frame.
    _attitude = glm::normalize(_attitude * glm::angleAxis(angle, rate / speed));
}
