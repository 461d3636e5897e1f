#include "engine/app/FramePacer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"

double FramePacer::NextFrameIn(Engine& engine, double period)
{
    const Renderer* renderer = engine.FindService<Renderer>();
    const bool changed = !renderer || renderer->DrewLastFrame();
    if (changed || Input::PointerHeld() || Input::AnyKeyHeld()) {
        _quietFrames = 0;
        return period;
    }
    if (++_quietFrames < QuietFramesBeforeSleep)
        return period;

    const RoutineScheduler::Wake routines = engine.Routines().NextWake();
    double wait = routines.everyFrame ? PollInterval : Forever;
    wait = std::min(wait, routines.delayEnd - Time::TimeAsDouble());
    if (const TweenManager* tweens = engine.FindService<TweenManager>())
        wait = std::min(wait, tweens->SecondsUntilNextStart());
    return std::max(wait, period);
}
