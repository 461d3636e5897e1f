/*
 * Turns each co_await into a record in the coroutine's promise, which the scheduler reads to
 * decide when to resume. Nothing is tested or resumed here.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Time.h"

void Routine::promise_type::BeginWait(WaitKind kind)
{
    waitKind = kind;
    resumeOnStop = false;
    // The scheduler resumes only in a later frame than this one, even if the condition already
    // holds.
    waitFrame = Time::FrameCount();
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Wait::NextFrameTag)
{
    BeginWait(WaitKind::NextFrame);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Wait::SecondsTag wait)
{
    BeginWait(WaitKind::Delay);
    delayStart = Time::TimeAsDouble();
    delay = wait.seconds;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitHandle handle)
{
    BeginWait(WaitKind::Handle);
    awaited = std::move(handle);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Wait::UntilTag until)
{
    BeginWait(WaitKind::Predicate);
    predicate = std::move(until.predicate);
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Wait::ForInputTag until)
{
    BeginWait(WaitKind::InputPredicate);
    predicate = std::move(until.predicate);
    return {};
}

Routine::promise_type::EndedAwaiter Routine::promise_type::await_transform(Wait::EndedTag ended)
{
    BeginWait(WaitKind::Handle);
    awaited = std::move(ended.handle);
    // Must follow BeginWait, which clears the flag. The awaiter keeps the promise because its
    // result is known only at resumption.
    resumeOnStop = true;
    return {this};
}
