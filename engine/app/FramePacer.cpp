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
    if (changed || startedSomething || _timerDue || Input::PointerHeld() || Input::AnyKeyHeld()) {
        _quietFrames = 0;
        _timerDue = false;
        return period;
    }
    if (++_quietFrames < QuietFramesBeforeSleep)
        return period;

    const RoutineScheduler::Wake routines = engine.Routines().NextWake();
    double timer = routines.delayEnd - Time::TimeAsDouble();
    if (tweens)
        timer = std::min(timer, tweens->SecondsUntilNextStart());
    const double poll = routines.everyFrame ? PollInterval : Forever;
    if (timer <= poll) {
        // What the timer starts is watched for a few frames again after the wake.
        _timerDue = true;
        return std::max(timer, period);
    }
    return std::max(poll, period);
}
