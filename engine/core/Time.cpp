/*
 * Keeps the static game clock: BeginFrame advances it by one delta, Reset zeroes it.
 */
#include "engine/core/Time.h"

double Time::_time = 0.0;
float Time::_deltaTime = 0.0f;
std::uint64_t Time::_frameCount = 0;

void Time::Reset()
{
    _time = 0.0;
    _deltaTime = 0.0f;
    _frameCount = 0;
}

void Time::BeginFrame(float delta)
{
    _deltaTime = delta;
    _time += delta;
    ++_frameCount;
}
