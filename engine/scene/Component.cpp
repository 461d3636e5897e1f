/*
 * Passes a component's enabled state on to its object and its routines to the engine's scheduler,
 * with the component as their owner.
 */
#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy() && !_destroying; }

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    // Stored before the call below, because Activate tests it before running OnEnable.
    _enabled = enabled;
    GameObject::NoteStructureChange();
    if (enabled)
        _gameObject->Activate(*this);
    else
        _gameObject->Deactivate(*this);
}

WaitHandle Component::StartRoutine(Routine routine)
{
    // The component's own enabled flag is not tested, so a disabled one can still start routines.
    if (!_gameObject->ActiveInHierarchy() || _destroying || _gameObject->IsDestroying()) {
        Log::Error("Routine couldn't be started because the game object '" + _gameObject->Name() + "' is inactive");
        // An empty handle would count as complete and let a waiter carry on.
        WaitHandle stopped = WaitHandle::Pending();
        stopped.Stop();
        return stopped;
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAllOwnedBy(this); }
