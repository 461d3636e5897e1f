/*
 * Keeps two lists: _tweens holds the looks that pause under a covering screen, and _resting those
 * that HoldAndRest also paused at a loop's end because the player was idle. SetCovered and Watch
 * play and pause them and complete the two wait handles that routines sleep on. Watch has to run
 * each frame, since the loop-end callbacks judge idleness by the time it stored.
 */
#include "util/IdleMotions.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"

IdleMotions& IdleMotions::Current() { return Engine::State<IdleMotions>(); }

void IdleMotions::Forget()
{
    std::erase_if(_tweens, [](const Tween& tween) { return !tween.IsActive(); });
    std::erase_if(_resting, [](const Tween& tween) { return !tween.IsActive(); });
}

void IdleMotions::SetCovered(bool covered)
{
    if (covered == _covered)
        return;
    _covered = covered;
    Forget();
    // Resting tweens are in both lists, so uncovering skips them here; they go on below if the
    // player acted recently, otherwise at the next act.
    for (Tween& tween : _tweens) {
        if (covered)
            tween.Pause();
        else if (std::find(_resting.begin(), _resting.end(), tween) == _resting.end())
            tween.Play();
    }
    if (!covered && MayFlourish(_now))
        WakeResting();
    if (covered) {
        _uncovered = WaitHandle::Pending();
    } else if (_uncovered.IsRunning()) {
        // Completed last: what wakes on it sees the tweens going again.
        const WaitHandle uncovered = _uncovered;
        uncovered.Complete();
    }
    if (!covered && _mayFlourish.IsRunning() && MayFlourish(_lastAct))
        _mayFlourish.Complete();
}

void IdleMotions::WakeResting()
{
    for (Tween& tween : _resting)
        tween.Play();
    _resting.clear();
}

Tween IdleMotions::HoldAndRest(Tween endless)
{
    // The callback belongs to the tween itself, so it captures a weak pointer; a shared one would
    // make the tween keep itself alive.
    const std::weak_ptr<TweenCore> core = endless.Core();
    endless.OnStepComplete([core] {
        IdleMotions& motions = Current();
        const auto tween = core.lock();
        if (!tween || motions.MayFlourish(motions._now))
            return;
        tween->SetPaused(true);
        motions._resting.emplace_back(tween);
    });
    return Hold(endless);
}

void IdleMotions::Watch(double now, bool playerActed)
{
    _now = now;
    // The first call starts the idle clock: with now at 40, flourishes may start until just before
    // 55.
    if (!_watched) {
        _watched = true;
        _lastAct = now;
    }
    if (!playerActed)
        return;
    _lastAct = now;
    if (_covered)
        return;
    WakeResting();
    if (_mayFlourish.IsRunning())
        _mayFlourish.Complete();
}

bool IdleMotions::MayFlourish(double now) const { return !_covered && (!_watched || now - _lastAct < RestAfter); }

WaitHandle IdleMotions::UntilMayFlourish(double now)
{
    if (MayFlourish(now))
        return WaitHandle::Completed();
    if (!_mayFlourish.IsRunning())
        _mayFlourish = WaitHandle::Pending();
    return _mayFlourish;
}

Tween IdleMotions::Hold(Tween tween)
{
    Forget();
    if (!tween.IsActive())
        return tween;
    if (_covered)
        tween.Pause();
    _tweens.push_back(tween);
    return tween;
}

WaitHandle IdleMotions::Uncovered()
{
    if (!_covered)
        return WaitHandle::Completed();
    if (!_uncovered.IsRunning())
        _uncovered = WaitHandle::Pending();
    return _uncovered;
}

Tween IdleMotions::StopAfterLoops(Tween endless, int loops)
{
    const std::weak_ptr<TweenCore> core = endless.Core();
    auto ended = std::make_shared<int>(0);
    // The count is shared with the callback and outlives this call; with loops at 3 the third
    // finished loop kills the tween, with 1 or less the first does.
    endless.OnStepComplete([core, ended, loops] {
        if (++*ended < loops)
            return;
        if (const auto tween = core.lock())
            tween->Kill(false);
    });
    return endless;
}

int IdleMotions::HeldCount() const
{
    if (!_covered)
        return 0;
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const Tween& tween) { return tween.IsActive(); }));
}
