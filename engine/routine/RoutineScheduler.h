#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/routine/Routine.h"

class Component;

// Steps every running routine once per frame, in the order they were started.
//
// - Start runs the first step inside the call and returns the routine's handle.
// - A routine started during the walk (its first step already ran) is not stepped again in that frame.
// - Waits are tested at each step: a delay of d resumes at the first step at which at least d of game
//   time has passed since the wait began; every wait, even on a complete handle or a delay of 0, lasts
//   at least until the next frame.
// - A stopped routine (through its handle, or with its owner) never resumes and its handle never
//   completes. A routine waiting on a stopped handle is stopped in turn at its next step (it could never
//   resume), so waiters do not pile up over a long session. Frames are freed only between steps, never
//   while they run.
// - An exception ends the routine as a stop: thrown to the caller from the first step, logged from later ones.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    WaitHandle Start(Component* owner, Routine routine);
    void Step();
    void StopAllOwnedBy(const Component* owner);
    // Frees the frames of routines that ended or were stopped. Called between steps.
    void Collect();

    std::size_t RunningCount() const;

    // What the running routines wait for, as a loop that sleeps needs to know it: whether one tests
    // something every frame (a next-frame wait or a condition), and the game time at which the earliest
    // delay ends (infinity when none). A routine waiting on a handle wakes with whatever completes it, one
    // waiting for input with the input.
    struct Wake {
        bool everyFrame = false;
        double delayEnd = std::numeric_limits<double>::infinity();
    };
    Wake NextWake() const;
    // Routines started since the scheduler was made.
    std::uint64_t StartedCount() const { return _lastId; }

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::uint64_t id;
        bool dead;
    };
    bool IsReady(const Routine::promise_type& promise) const;
    void Resume(std::size_t index, bool firstStep);
    void StopById(std::uint64_t id);
    void StopEntry(Entry& entry);

    std::vector<Entry> _entries;
    std::vector<Routine::Handle> _doomed;  // reused by Collect, so that freeing allocates nothing
    std::uint64_t _lastId = 0;
    std::size_t _deadCount = 0;
};
