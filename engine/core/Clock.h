#pragma once
#include <chrono>

// Where a frame's game-time delta comes from: the wall clock when playing, a fixed step in tests
// and headless runs (which never read the wall clock, so they replay exactly).
class Clock {
public:
    virtual ~Clock() = default;
    // Game seconds the next frame covers.
    virtual float NextDelta() = 0;
};

class FixedStepClock final : public Clock {
public:
    static constexpr float DefaultStep = 1.0f / 60.0f;
    explicit FixedStepClock(float step = DefaultStep) : _step(step) {}
    float NextDelta() override { return _step; }
    float Step() const { return _step; }

private:
    float _step;
};

class RealClock final : public Clock {
public:
    // A stall (a breakpoint, a dragged window) must not turn into one huge step: a slide would teleport.
    static constexpr float MaxDelta = 0.1f;

    float NextDelta() override;
    // While paused, wall time passes but game time does not; resuming does not count the pause.
    void SetPaused(bool paused);
    // The loop slept on purpose, in a scene where nothing moved: the next delta is the whole time it
    // slept, so that the delay it slept for is over when it wakes.
    void AllowLongStep() { _longStep = true; }
    bool Paused() const { return _paused; }

private:
    using ClockType = std::chrono::steady_clock;
    ClockType::time_point _last = ClockType::now();
    bool _started = false;
    bool _paused = false;
    bool _longStep = false;
};
