#include "engine/Waits.h"

#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/DeferredRunner.h"

namespace {
// One flag per handle. The last watcher to raise the deciding flag completes the result in the same
// step, so handles that are already complete are noticed within one frame.
struct Watch {
    WaitHandle result = WaitHandle::Pending();
    std::size_t total = 0;
    std::size_t done = 0;
    bool all = true;
};

Routine WatchRoutine(WaitHandle handle, std::shared_ptr<Watch> watch)
{
    co_await handle;
    ++watch->done;
    if (!watch->all || watch->done == watch->total)
        watch->result.Complete();
}

WaitHandle WaitFlags(Component& owner, std::span<const WaitHandle> handles, bool all)
{
    if (handles.empty())
        return WaitHandle::Completed();
    auto watch = std::make_shared<Watch>();
    watch->total = handles.size();
    watch->all = all;
    std::vector<WaitHandle> watchers;
    watchers.reserve(handles.size());
    for (const WaitHandle& handle : handles)
        watchers.push_back(owner.StartRoutine(WatchRoutine(handle, watch)));
    // Stopping the result stops the watchers; the handles they watch run on.
    watch->result.SetStopper([watchers] {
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
