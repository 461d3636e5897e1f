#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/WaitHandle.h"

// A resumable procedure owned by a component (see Component::StartRoutine). Each co_await ends a step:
//   co_await Wait::NextFrame();      resume on the next frame
//   co_await Wait::Seconds(0.25f);   resume once that much game time has passed
//   co_await handle;                 resume once a WaitHandle completes; if it is stopped instead,
//                                    this routine stops too (it would otherwise wait forever)
//   co_await Wait::Ended(handle);    resume once the handle completes or stops; true when it completed
//   co_await Wait::Until(predicate); resume at the first frame the predicate holds
//   co_await Wait::ForInput(predicate); the same, for a predicate that only input (a press, a key, the
//                                    device's attitude) can make hold: input wakes a sleeping loop, so
//                                    the loop need not keep polling for it
// Every wait lasts at least until the next frame. A Routine object does nothing until started;
// a routine that is never started is destroyed unrun.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset()
    {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

namespace Wait {
struct NextFrameTag {};
struct SecondsTag {
    float seconds;
};
struct UntilTag {
    std::function<bool()> predicate;
};
struct ForInputTag {
    std::function<bool()> predicate;
};
struct EndedTag {
    WaitHandle handle;
};
inline NextFrameTag NextFrame() { return {}; }
inline SecondsTag Seconds(float seconds) { return {seconds}; }
inline UntilTag Until(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline ForInputTag ForInput(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline EndedTag Ended(WaitHandle handle) { return {std::move(handle)}; }
}

struct Routine::promise_type {
    enum class WaitKind { None, NextFrame, Delay, Handle, Predicate, InputPredicate };

    WaitKind waitKind = WaitKind::None;
    std::uint64_t waitFrame = 0;  // frame in which the current wait began
    double delayStart = 0.0;
    float delay = 0.0f;
    WaitHandle awaited;
    bool resumeOnStop = false;      // Wait::Ended: a stopped handle resumes the routine instead of stopping it
    bool awaitedCompleted = false;  // what Wait::Ended hands back
    std::function<bool()> predicate;
    WaitHandle completion;  // the routine's own handle
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { completion.Complete(); }
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    Awaiter await_transform(Wait::NextFrameTag);
    Awaiter await_transform(Wait::SecondsTag delay);
    Awaiter await_transform(WaitHandle handle);
    Awaiter await_transform(Wait::UntilTag until);
    Awaiter await_transform(Wait::ForInputTag until);
    struct EndedAwaiter {
        const promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        bool await_resume() const noexcept { return promise->awaitedCompleted; }
    };
    EndedAwaiter await_transform(Wait::EndedTag ended);

private:
    void BeginWait(WaitKind kind);
};
