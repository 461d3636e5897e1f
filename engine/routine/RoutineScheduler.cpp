/*
 * Keeps running coroutines in one vector, in start order, and drives them by polling. Start takes
 * over the frame and runs it to its first co_await; Step then tests the wait held in the promise
 * of each live entry and resumes those whose wait is over. Ending or stopping a routine only marks
 * its entry dead and counts it, so indices hold during a walk, and Collect later compacts the
 * vector and destroys the frames.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

RoutineScheduler::~RoutineScheduler()
{
    // Handles may outlive the scheduler and their stoppers capture `this`, so they are unhooked
    // before the frames go.
    for (Entry& entry : _entries) {
        entry.handle.promise().completion.SetStopper(nullptr);
        entry.handle.destroy();
    }
}

WaitHandle RoutineScheduler::Start(Component* owner, Routine routine)
{
    Routine::Handle handle = routine.Release();
    if (!handle)
        return WaitHandle::Completed();
    WaitHandle completion = WaitHandle::Pending();
    handle.promise().completion = completion;
    const std::uint64_t id = ++_lastId;
    // The stopper holds an id, not an index or pointer, because entries move when the vector grows
    // or Collect compacts it.
    completion.SetStopper([this, id] { StopById(id); });
    _entries.push_back({handle, owner, id, false});
    // The entry is already in the list, so the first step can be stopped from within, and routines
    // it starts line up behind it.
    Resume(_entries.size() - 1, true);
    return completion;
}

bool RoutineScheduler::IsReady(const Routine::promise_type& promise) const
{
    using Kind = Routine::promise_type::WaitKind;
    // A wait begun in frame 10 is first tested in frame 11, whatever its kind.
    if (Time::FrameCount() <= promise.waitFrame)
        return false;
    switch (promise.waitKind) {
    case Kind::None:
    case Kind::NextFrame: return true;
    // With delayStart 2.0 and delay 0.25 this holds from time 2.25 on, or up to Time::Epsilon
    // earlier.
    case Kind::Delay: return Time::TimeAsDouble() - promise.delayStart + Time::Epsilon >= promise.delay;
    case Kind::Handle: return promise.awaited.IsComplete() || (promise.resumeOnStop && promise.awaited.IsStopped());
    case Kind::Predicate:
    case Kind::InputPredicate: return promise.predicate && promise.predicate();
    }
    return false;
}

void RoutineScheduler::Resume(std::size_t index, bool firstStep)
{
    Routine::Handle handle = _entries[index].handle;
    auto& promise = handle.promise();
    // Read before the handle is dropped: Wait::Ended returns this value while the frame resumes.
    // The old wait is cleared now because the step's next co_await fills the same fields.
    promise.awaitedCompleted = promise.awaited.IsComplete();
    promise.awaited = WaitHandle();
    promise.predicate = nullptr;
    handle.resume();
    // The step may have started routines (the vector may have moved) or stopped this one.
    Entry& entry = _entries[index];
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        // The step may have stopped its own routine, and counting it twice would spoil _deadCount.
        if (!entry.dead) {
            entry.dead = true;
            ++_deadCount;
        }
        // A routine that died of an exception has stopped: its handle must not go on reporting it running.
        promise.completion.SetStopper(nullptr);
        promise.completion.Stop();
        if (firstStep)
            std::rethrow_exception(error);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine stopped by an exception: ") + e.what());
        } catch (...) {
            Log::Error("Routine stopped by an unknown exception");
        }
        return;
    }
    // The final suspend keeps a finished frame alive, so done() can be asked here and Collect can
    // destroy it later.
    if (handle.done() && !entry.dead) {
        entry.dead = true;
        ++_deadCount;
    }
}

void RoutineScheduler::Step()
{
    // Entries added during the walk lie beyond this count. Collect must wait until the loop ends,
    // since it shifts the indices.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].dead)
            continue;
        const Routine::promise_type& promise = _entries[i].handle.promise();
        // Tested before IsReady, which would never let this wait end. If entry 5 waits on entry 2
        // and entry 2 is stopped here, 5 stops in the same walk; the other way round it takes the
        // next Step.
        if (promise.waitKind == Routine::promise_type::WaitKind::Handle && !promise.resumeOnStop &&
            promise.awaited.IsStopped())
            StopEntry(_entries[i]);
        else if (IsReady(promise))
            Resume(i, false);
    }
    Collect();
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner)
{
    for (Entry& entry : _entries)
        if (entry.owner == owner && !entry.dead)
            StopEntry(entry);
}

void RoutineScheduler::StopEntry(Entry& entry)
{
    // The entry must still be live, or it would be counted twice.
    entry.dead = true;
    ++_deadCount;
    // A copy: stopping may reach the waiters of this handle, never this entry's frame.
    const WaitHandle completion = entry.handle.promise().completion;
    completion.SetStopper(nullptr);
    completion.Stop();
}

void RoutineScheduler::StopById(std::uint64_t id)
{
    for (Entry& entry : _entries) {
        if (entry.id == id && !entry.dead) {
            entry.dead = true;
            ++_deadCount;
            return;
        }
    }
}

void RoutineScheduler::Collect()
{
    if (_deadCount == 0)
        return;
    // Freeing a frame runs the destructors of its locals, which may stop other routines: take the
    // dead entries out first, then free them.
    // Freeing may start routines that collect in turn: take this round's list out of the member.
    std::vector<Routine::Handle> doomed = std::move(_doomed);
    doomed.clear();
    // Compacting in place keeps the start order: of live, dead, live, the third moves to slot 1
    // and the size becomes 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].dead)
            doomed.push_back(_entries[i].handle);
        else
            _entries[kept++] = _entries[i];
    }
    _entries.resize(kept);
    // Reset before freeing, so that routines stopped by destructors count towards the next
    // Collect.
    _deadCount = 0;
    for (Routine::Handle handle : doomed)
        handle.destroy();
    doomed.clear();
    // A nested Collect may have left its own buffer in the member; the larger one is kept.
    if (_doomed.capacity() < doomed.capacity())
        _doomed = std::move(doomed);
}

RoutineScheduler::Wake RoutineScheduler::NextWake() const
{
    using Kind = Routine::promise_type::WaitKind;
    Wake wake;
    for (const Entry& entry : _entries) {
        if (entry.dead)
            continue;
        const Routine::promise_type& promise = entry.handle.promise();
        switch (promise.waitKind) {
        case Kind::None:
        case Kind::NextFrame:
        case Kind::Predicate: wake.everyFrame = true; break;
        // Delays ending at 3.5 and 2.25 give 2.25.
        case Kind::Delay: wake.delayEnd = std::min(wake.delayEnd, promise.delayStart + promise.delay); break;
        case Kind::Handle:
        case Kind::InputPredicate:  // input wakes the loop by itself
            break;
        }
    }
    return wake;
}

// Dead entries stay in the vector until Collect, hence the subtraction.
std::size_t RoutineScheduler::RunningCount() const { return _entries.size() - _deadCount; }
