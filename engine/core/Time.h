#pragma once
#include <cstdint>

// Game time as the frame loop sees it. Only the engine's frame step writes it.
class Time {
public:
    // Seconds of game time since the engine started; does not advance while the game is paused.
    static float time() { return static_cast<float>(_time); }
    static double TimeAsDouble() { return _time; }
    // Game seconds covered by the current frame.
    static float DeltaTime() { return _deltaTime; }
    // Frames begun since the engine started; the first frame is 1.
    static std::uint64_t FrameCount() { return _frameCount; }

    // Tolerance when comparing accumulated game time with a duration: 1/60 added fifteen times is
    // not exactly 0.25 in binary, and a quarter-second slide must still end on its fifteenth frame.
    static constexpr double Epsilon = 1e-5;

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(float delta);

    static double _time;
    static float _deltaTime;
    static std::uint64_t _frameCount;
};
