/*
 * Copies of a handle share one state through a shared pointer, so completing or stopping one copy
 * shows in the others, and whichever of the two comes first is final.
 */
#include "engine/routine/WaitHandle.h"

WaitHandle WaitHandle::Pending() { return WaitHandle(std::make_shared<State>()); }

WaitHandle WaitHandle::Completed()
{
    // Shared and never changed: Stop() on a completed handle does nothing.
    static const std::shared_ptr<State> done = [] {
        auto state = std::make_shared<State>();
        state->completed = true;
        return state;
    }();
    return WaitHandle(done);
}

void WaitHandle::Complete() const
{
    if (_state && !_state->stopped && !_state->completed) {
        _state->completed = true;
        _state->stopper = nullptr;
    }
}

void WaitHandle::Stop() const
{
    if (!_state || _state->completed || _state->stopped)
        return;
    // Set before the stopper runs, so a stopper that calls Stop() or Complete() on this handle
    // finds it already stopped and returns.
    _state->stopped = true;
    if (auto stopper = std::move(_state->stopper)) {
        _state->stopper = nullptr;
        stopper();
    }
}

void WaitHandle::SetStopper(std::function<void()> stopper) const
{
    if (_state && !_state->completed && !_state->stopped)
        _state->stopper = std::move(stopper);
}
