#pragma once
#include <coroutine>
#include <exception>
#include <utility>

#include "engine/routine/WaitHandle.h"

// A strategy's own turn sequence, written as a coroutine that yields once per turn: each co_yield
// hands out the wait handle of that turn's work (an empty handle when the turn places nothing).
// It is advanced by the board, one turn per generation, and never runs on its own.
class TurnSequence {
public:
    struct promise_type {
        WaitHandle current;
        std::exception_ptr error;

        TurnSequence get_return_object() { return TurnSequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(WaitHandle handle)
        {
            current = std::move(handle);
            return {};
        }
        void return_void() { current = {}; }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TurnSequence(TurnSequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    TurnSequence& operator=(TurnSequence&& other) noexcept
    {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    TurnSequence(const TurnSequence&) = delete;
    TurnSequence& operator=(const TurnSequence&) = delete;
    ~TurnSequence()
    {
        if (_handle)
            _handle.destroy();
    }

    // Runs one turn; false once the sequence has ended.
    bool MoveNext()
    {
        if (!_handle || _handle.done())
            return false;
        _handle.resume();
        if (_handle.promise().error)
            std::rethrow_exception(std::exchange(_handle.promise().error, {}));
        return !_handle.done();
    }
    WaitHandle Current() const { return _handle ? _handle.promise().current : WaitHandle(); }

private:
    explicit TurnSequence(Handle handle) : _handle(handle) {}
    Handle _handle;
};
