/*
 * Keeps a shared reference to the core of each tween taken in by Add and steps them from OnTweens.
 * Entries leave the list only in the sweep that ends OnTweens, so until then it can still hold
 * tweens that have ended or been taken over by a sequence. That is why the kills and queries test
 * InSequence(), and why they can walk by index while callbacks add tweens.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"

TweenManager::~TweenManager()
{
    for (const auto& tween : _tweens) {
        // No OnKill runs during teardown; dropping the callbacks then frees cores whose callbacks
        // hold their own handle.
        tween->DieSilently();
        tween->ReleaseCallbacks();
    }
}

TweenManager& TweenManager::Current() { return Engine::Current().Service<TweenManager>(); }

Tween TweenManager::Add(std::shared_ptr<TweenCore> core)
{
    // The core owns the completion handle that stores this stopper, so a shared pointer here would
    // keep the core alive for ever.
    std::weak_ptr<TweenCore> weak = core;
    core->Completion().SetStopper([weak] {
        if (auto tween = weak.lock())
            tween->Kill(false);
    });
    _tweens.push_back(core);
    ++_added;
    return Tween(std::move(core));
}

void TweenManager::OnTweens(float delta)
{
    const std::uint64_t frame = Time::FrameCount();
    // Callbacks may make tweens (the vector may grow and move): walk by index, up to the count at the start.
    const std::size_t count = _tweens.size();
    bool ended = false;
    for (std::size_t i = 0; i < count; ++i) {
        // A callback's Add may reallocate the vector, but the core stays where it is and nothing
        // is erased during the walk, so this pointer holds through Step.
        TweenCore* tween = _tweens[i].get();
        if (!tween->IsActive() || tween->InSequence()) {
            ended = true;
            continue;
        }
        if (tween->CreatedFrame() == frame)
            continue;
        tween->Step(delta);
        if (!tween->IsActive())
            ended = true;
    }
    if (ended) {
        // Erasing keeps creation order. A tween inside a sequence leaves with its callbacks
        // intact, because the sequence still runs it.
        std::erase_if(_tweens, [](const auto& tween) {
            if (tween->InSequence())
                return true;
            if (tween->IsActive())
                return false;
            tween->ReleaseCallbacks();
            return true;
        });
    }
}

void TweenManager::Kill(const Object& target, bool complete)
{
    // Killing may call back into game code that makes tweens: walk a count fixed at the start.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that adds a tween may move the vector's storage.
        std::shared_ptr<TweenCore> tween = _tweens[i];
        if (tween->Target() == &target && !tween->InSequence())
            tween->Kill(complete);
    }
}

int TweenManager::Kill(const std::string& id, bool complete)
{
    int killed = 0;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> tween = _tweens[i];
        // Ended tweens may still be listed, so IsActive() keeps them out of the count.
        if (tween->IsActive() && !tween->InSequence() && tween->Id() == id) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const Object& target) const
{
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& tween) {
        // Targets are compared by address, which a new object may have reused; TargetsAlive()
        // rules out a tween whose own target is dead.
        return tween->IsActive() && !tween->InSequence() && tween->Target() == &target && tween->TargetsAlive();
    });
}

bool TweenManager::IsTransitioning(const std::function<bool(const Object&)>& matches) const
{
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& tween) {
        if (!tween->IsActive() || tween->InSequence() || tween->loops() < 0)
            return false;
        bool found = false;
        tween->VisitTargets([&](const Object& target) { found = found || matches(target); });
        return found;
    });
}

void TweenManager::KillAll(bool complete)
{
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> tween = _tweens[i];
        if (!tween->InSequence())
            tween->Kill(complete);
    }
}

TweenManager::Wake TweenManager::NextWake() const
{
    Wake wake;
    for (const auto& tween : _tweens) {
        if (!tween->IsActive() || tween->InSequence())
            continue;
        wake.event = std::min(wake.event, tween->SecondsUntilEnd());
        const double move = tween->SecondsUntilMove();
        // Zero means moving now and would pull the minimum to 0. With 0.3 s left on a moving tween
        // and 0.1 s of delay on another, event becomes 0.1.
        if (move <= 0.0)
            continue;
        // A snapping tween that has started shows steps; before that it waits like any other.
        if (tween->Snapping() > 0.0 && tween->IsStarted() && !tween->IsSequence())
            wake.step = std::min(wake.step, move);
        else
            wake.event = std::min(wake.event, move);
    }
    return wake;
}

std::size_t TweenManager::ActiveCount() const
{
    return static_cast<std::size_t>(std::count_if(
        _tweens.begin(), _tweens.end(), [](const auto& tween) { return tween->IsActive() && !tween->InSequence(); }));
}
