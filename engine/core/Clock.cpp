/*
 * Measures frame deltas on a steady clock; the first call only sets the starting point.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <utility>

float RealClock::NextDelta()
{
    const auto now = ClockType::now();
    if (!_started) {
        _started = true;
        _last = now;
        return 0.0f;
    }
    const float elapsed = std::chrono::duration<float>(now - _last).count();
    _last = now;
    // Taken before the pause check, so the long-step permission lasts for one call even while
    // paused.
    const bool longStep = std::exchange(_longStep, false);
    if (_paused)
        return 0.0f;
    return longStep ? std::max(elapsed, 0.0f) : std::clamp(elapsed, 0.0f, MaxDelta);
}

void RealClock::SetPaused(bool paused)
{
    _paused = paused;
    _last = ClockType::now();
}
