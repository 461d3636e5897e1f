/*
 * Passes calls on a handle through to the shared TweenCore, so copies of a handle change and read
 * one tween. A default-made handle has no core: its settings and controls do nothing, and its
 * queries answer false, zero or an empty string. Settings return the handle itself so that calls
 * chain. Playhead, callbacks and state live in the core; the handle keeps nothing but the pointer.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

Tween& Tween::SetEase(Ease ease)
{
    if (_core)
        _core->SetEase(ease);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type)
{
    if (_core)
        _core->SetLoops(count, type);
    return *this;
}

Tween& Tween::SetDelay(float delay)
{
    if (_core)
        _core->SetDelay(delay);
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    if (_core)
        _core->SetRelative(relative);
    return *this;
}

Tween& Tween::From()
{
    // SetFrom writes to the property at once, so an ended tween is left out; a late call would
    // otherwise move the object again.
    if (_core && _core->IsActive())
        _core->SetFrom(nullptr);
    return *this;
}

Tween& Tween::From(const TweenValue& start)
{
    // start may be a temporary, so the address is good for this call alone and SetFrom has to copy
    // what it keeps.
    if (_core && _core->IsActive())
        _core->SetFrom(&start);
    return *this;
}

Tween& Tween::SetSnapping(float step)
{
    if (_core)
        _core->SetSnapping(step);
    return *this;
}

Tween& Tween::SetId(std::string id)
{
    if (_core)
        _core->SetId(std::move(id));
    return *this;
}

Tween& Tween::SetTarget(const Object& target)
{
    if (_core)
        _core->SetTarget(target);
    return *this;
}

Tween& Tween::SetTarget(const Transform& target) { return SetTarget(target.gameObject()); }

Tween& Tween::OnComplete(Callback callback)
{
    if (_core)
        _core->SetOnComplete(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(Callback callback)
{
    if (_core)
        _core->SetOnUpdate(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(Callback callback)
{
    if (_core)
        _core->SetOnKill(std::move(callback));
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback)
{
    if (_core)
        _core->SetOnStepComplete(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete)
{
    // Keep the state alive through the callbacks even if the caller drops its last handle in one.
    if (std::shared_ptr<TweenCore> core = _core)
        core->Kill(complete);
}

void Tween::Pause()
{
    if (_core)
        _core->SetPaused(true);
}

void Tween::Play()
{
    if (_core)
        _core->SetPaused(false);
}

bool Tween::IsActive() const { return _core && _core->IsActive(); }

// IsActive() is false without a core, so the && also guards the dereference.
bool Tween::IsPlaying() const { return IsActive() && !_core->IsPaused(); }

bool Tween::IsComplete() const { return _core && _core->IsComplete(); }

float Tween::Duration(bool includeLoops) const
{
    if (!_core)
        return 0.0f;
    // An endless tween's infinity survives the cast to float.
    return static_cast<float>(includeLoops ? _core->FullDuration() : _core->duration());
}

float Tween::Elapsed(bool includeLoops) const
{
    return _core ? static_cast<float>(_core->Elapsed(includeLoops)) : 0.0f;
}

int Tween::CompletedLoops() const { return _core ? static_cast<int>(_core->CompletedLoops()) : 0; }

const std::string& Tween::Id() const
{
    // The return is a reference, so an empty handle needs a string that outlives the call.
    static const std::string none;
    return _core ? _core->Id() : none;
}

WaitHandle Tween::Handle() const { return _core ? _core->Completion() : WaitHandle(); }
