#pragma once
#include <functional>
#include <span>
#include <vector>

#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"

class Component;

// Wait helpers. Each starts its watching routines on the owner and returns a handle; when the owner
// goes, the watchers stop and the handle never completes.

// Both stop their remaining watchers once the result is decided. A handle that stops instead of
// completing decides too: WaitAll stops at once, WaitAny once every handle has stopped.

// Completes when every handle has completed; an empty list completes in its first step.
WaitHandle WaitAll(Component& owner, std::span<const WaitHandle> handles);
WaitHandle WaitAll(Component& owner, std::initializer_list<WaitHandle> handles);
// Completes when at least one handle has completed; the others are not stopped and run on.
WaitHandle WaitAny(Component& owner, std::span<const WaitHandle> handles);
WaitHandle WaitAny(Component& owner, std::initializer_list<WaitHandle> handles);
// Completes at the first per-frame test at which the predicate holds.
WaitHandle WaitUntil(Component& owner, std::function<bool()> predicate);
// Waits for the handle, then calls the action (if any) once. A missing owner (null or destroyed)
// hands the routine to the DeferredRunner.
WaitHandle OnComplete(WaitHandle handle, std::function<void()> action, Ref<Component> owner = {});
