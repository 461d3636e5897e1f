#include "engine/app/FramePacer.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"

double FramePacer::NextFrameIn(Engine& engine, double period)
{
    const Renderer* renderer = engine.FindService<Renderer>();
    const TweenManager* tweens = engine.FindService<TweenManager>();
    const bool changed = !renderer || renderer->DrewLastFrame();
    // Something that starts may show only from its second frame (a tween's first step shows its start).
    const std::uint64_t started = engine.Routines().StartedCount() + (tweens ? tweens->AddedCount() : 0);
    const bool startedSomething = std::exchange(_started, started) != started;
    const Wake woke = std::exchange(_wake, Wake::None);
    if (startedSomething || woke == Wake::Timer || Input::PointerHeld() || Input::AnyKeyHeld()) {
        _quietFrames = 0;
        return period;
    }
    if (changed && woke != Wake::Step) {
        _quietFrames = 0;
        return period;
    }
    if (!changed && ++_quietFrames < QuietFramesBeforeSleep)
        return period;
    // Here the picture stayed for a few frames, or it changed by the step woken for: whatever else moves
    // was seen to show nothing before the sleep, and nothing has started since.
    // Asked only on the way to a sleep: a snapping tween looks ahead to find its next step.
    const TweenManager::Wake next = tweens ? tweens->NextWake() : TweenManager::Wake{};
    const RoutineScheduler::Wake routines = engine.Routines().NextWake();
    const double timer = std::min(routines.delayEnd - Time::TimeAsDouble(), next.event);
    const double step = next.step;
    const double poll = routines.everyFrame ? PollInterval : Forever;
    if (timer <= poll && timer <= step) {
        // What the timer starts is watched for a few frames again after the wake.
        _wake = Wake::Timer;
        return std::max(timer, period);
    }
    if (step <= poll) {
        _wake = Wake::Step;
        // A hair late rather than early: a wake just short of the step would show nothing new.
        return std::max(step + StepMargin, period);
    }
    return std::max(poll, period);
}
