#include "engine/Waits.h"

#include <memory>

#include "engine/DeferredRunner.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace {
// One flag per handle. The watcher that decides the result completes (or stops) it in the same step,
// so handles that are already complete are noticed within one frame; the watchers still waiting are
// stopped then, since nothing reads their flags any more.
struct Watch {
    WaitHandle result = WaitHandle::Pending();
    std::vector<WaitHandle> watchers;
    std::size_t total = 0;
    std::size_t completed = 0;
    std::size_t stopped = 0;
    bool all = true;
    bool decided = false;
};

Routine WatchRoutine(WaitHandle handle, std::shared_ptr<Watch> watch, std::size_t index)
{
    const bool completed = co_await Wait::Ended(std::move(handle));
    if (watch->decided)
        co_return;
    ++(completed ? watch->completed : watch->stopped);
    // A stopped handle never completes: WaitAll can no longer succeed, WaitAny only when all stopped.
    const bool succeeded = watch->all ? watch->completed == watch->total : completed;
    const bool failed = watch->all ? !completed : watch->stopped == watch->total;
    if (!succeeded && !failed)
        co_return;
    watch->decided = true;
    for (std::size_t i = 0; i < watch->watchers.size(); ++i)
        if (i != index)
            watch->watchers[i].Stop();
    watch->result.SetStopper(nullptr);
    if (succeeded)
        watch->result.Complete();
    else
        watch->result.Stop();
}

WaitHandle WaitFlags(Component& owner, std::span<const WaitHandle> handles, bool all)
{
    if (handles.empty())
        return WaitHandle::Completed();
    auto watch = std::make_shared<Watch>();
    watch->total = handles.size();
    watch->all = all;
    watch->watchers.reserve(handles.size());
    for (std::size_t i = 0; i < handles.size(); ++i)
        watch->watchers.push_back(owner.StartRoutine(WatchRoutine(handles[i], watch, i)));
    // Stopping the result stops the watchers; the handles they watch run on.
    watch->result.SetStopper([watchers = watch->watchers] {
        for (const WaitHandle& watcher : watchers)
            watcher.Stop();
    });
    return watch->result;
}

Routine WaitUntilRoutine(std::function<bool()> predicate) { co_await Wait::Until(std::move(predicate)); }

Routine OnCompleteRoutine(WaitHandle handle, std::function<void()> action)
{
    co_await handle;
    if (action)
        action();
}
}

WaitHandle WaitAll(Component& owner, std::span<const WaitHandle> handles) { return WaitFlags(owner, handles, true); }

WaitHandle WaitAll(Component& owner, std::initializer_list<WaitHandle> handles)
{
    return WaitFlags(owner, std::span<const WaitHandle>(handles.begin(), handles.size()), true);
}

WaitHandle WaitAny(Component& owner, std::span<const WaitHandle> handles) { return WaitFlags(owner, handles, false); }

WaitHandle WaitAny(Component& owner, std::initializer_list<WaitHandle> handles)
{
    return WaitFlags(owner, std::span<const WaitHandle>(handles.begin(), handles.size()), false);
}

WaitHandle WaitUntil(Component& owner, std::function<bool()> predicate)
{
    return owner.StartRoutine(WaitUntilRoutine(std::move(predicate)));
}

WaitHandle OnComplete(WaitHandle handle, std::function<void()> action, Ref<Component> owner)
{
    Component* runner = owner.Get();
    if (!runner || runner->gameObject().IsDestroying())
        runner = &DeferredRunner::Instance();
    return runner->StartRoutine(OnCompleteRoutine(std::move(handle), std::move(action)));
}
