#pragma once
#include <functional>
#include <memory>

// What a routine can wait on: a started routine, a tween's completion, or a helper's result.
// An operation that returns a handle has already started its work; the caller may wait or not.
// A handle completes at most once; a stopped handle never completes.
class WaitHandle {
public:
    // An empty handle counts as already complete (waiting on it lasts one frame).
    WaitHandle() = default;

    static WaitHandle Pending();
    static WaitHandle Completed();

    bool IsComplete() const { return !_state || _state->completed; }
    bool IsStopped() const { return _state && _state->stopped; }
    // Still running: neither complete nor stopped.
    bool IsRunning() const { return _state && !_state->completed && !_state->stopped; }

    // For whoever produces the handle: the work has finished.
    void Complete() const;
    // Stops the work behind the handle (a routine stops, a tween is killed); it will never complete.
    void Stop() const;
    // Producers register how their work is stopped; called once by Stop().
    void SetStopper(std::function<void()> stopper) const;

    bool operator==(const WaitHandle& other) const { return _state == other._state; }

private:
    struct State {
        bool completed = false;
        bool stopped = false;
        std::function<void()> stopper;
    };
    explicit WaitHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};
