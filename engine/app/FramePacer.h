#pragma once
#include <cstdint>
#include <limits>

class Engine;

// Decides how long the window loop may wait before the next frame. While the picture changes, or the
// player holds the pointer or a key (a hold is timed), frames come at the frame rate. Once a few frames
// in a row would have looked exactly like the one on screen (the renderer compares each frame with it:
// camera, batches, instance values, UI quads and picture versions), nothing that moves shows, and the
// loop may sleep until the earliest moment something can change by itself:
//   - the end of the earliest routine delay (game time),
//   - the start of the first tween that waits (its delay, or a sequence's interval),
//   - the poll interval, when a routine tests something every frame: such a routine may be counting
//     time without showing it, so it still runs a few times a second;
//   - the end of the earliest tween that ends by itself (what waits on it goes on then),
//   - the next step of a snapping tween (a slow drift shown a pixel at a time),
// and input wakes the loop at once. Tweens that move while the picture stays the same animate
// something that is not shown, and wait for nothing. After a timer's wake, and whenever a routine or a
// tween starts, a few frames run at the frame rate again, since what starts may show only later. A
// step's wake starts nothing, and what else moved was seen to show nothing before the sleep: the frame
// that shows the step is followed by a sleep until the next one at once.
class FramePacer {
public:
    static constexpr int QuietFramesBeforeSleep = 3;
    static constexpr double PollInterval = 0.25;
    static constexpr double StepMargin = 0.001;
    static constexpr double Forever = std::numeric_limits<double>::infinity();

    // After a frame: seconds of game time until the next frame is needed; `period` while anything
    // changes, more when nothing does (Forever: only input can change anything).
    double NextFrameIn(Engine& engine, double period);
    // Frames in a row that looked like the one before.
    int QuietFrames() const { return _quietFrames; }

private:
    // Why the loop was last told to sleep.
    enum class Wake { None, Timer, Step };

    int _quietFrames = 0;
    std::uint64_t _started = 0;  // routines and tweens started, as last seen
    Wake _wake = Wake::None;
};
