/*
 * Runs coroutines through the engine's frames and checks in which frame each step happens.
 * Routines write a label and the current frame number into the fixture's trace, so one comparison
 * covers order and timing together. A routine runs up to its first wait inside StartRoutine and is
 * resumed from the engine's frames after that, while the returned handle tells whether it is
 * running, complete or stopped. Much of the rest concerns how stopping spreads: from an owner to
 * its routines, and from a routine to those waiting on it.
 */
#include "engine/routine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace {
class Owner : public Component {};

// A struct, so that the free coroutines below can reach the members through a reference to the
// fixture.
struct RoutineSchedulerTest : ::testing::Test {
    Engine engine;
    GameObject& object = GameObject::Create("owner");
    Owner& owner = object.AddComponent<Owner>();
    std::vector<std::string> trace;

    // Appends the label with the frame count, so a step run in the first frame after the start
    // reads "b@1" and one run before any frame ends in "@0".
    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

Routine Steps(RoutineSchedulerTest& f)
{
    f.Mark("a");
    co_await Wait::NextFrame();
    f.Mark("b");
    co_await Wait::NextFrame();
    f.Mark("c");
}

Routine Delay(RoutineSchedulerTest& f, float seconds)
{
    co_await Wait::Seconds(seconds);
    f.Mark("delay");
}

// The handle and the name are taken by value, so they are kept in the coroutine's own frame.
// References to a caller's temporaries would dangle once the routine is suspended.
Routine Await(RoutineSchedulerTest& f, WaitHandle handle, std::string name)
{
    co_await handle;
    f.Mark(name);
}

Routine Immediate(RoutineSchedulerTest& f)
{
    // With no co_await in the body, the co_return below is what makes this function a coroutine.
    f.Mark("only");
    co_return;
}
}

TEST_F(RoutineSchedulerTest, FirstStepRunsInsideTheStartCall)
{
    const WaitHandle handle = owner.StartRoutine(Steps(*this));
    EXPECT_EQ(trace, (std::vector<std::string>{"a@0"}));
    EXPECT_TRUE(handle.IsRunning());
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
    EXPECT_TRUE(handle.IsComplete());
}

TEST_F(RoutineSchedulerTest, RoutineThatNeverWaitsIsCompleteWhenStartReturns)
{
    const WaitHandle handle = owner.StartRoutine(Immediate(*this));
    EXPECT_TRUE(handle.IsComplete());
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineSchedulerTest, DelaysEndOnTheFirstFrameWithEnoughGameTime)
{
    struct Case {
        float seconds;
        std::uint64_t frames;  // frames after the start at 1/60 s a frame
    };
    // The expected count is the delay times 60, rounded up, and at least one: 0.25 s gives 15
    // frames, 0.26 s gives 15.6 and so 16, and a delay of zero still waits for the next frame.
    const Case cases[] = {{0.0f, 1}, {1.0f / 60.0f, 1}, {0.25f, 15}, {0.26f, 16}, {0.6f, 36}, {1.0f, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Let some time pass first so the start time is not a round number.
        engine.Advance(0.1f);
        const std::uint64_t start = Time::FrameCount();
        const WaitHandle handle = owner.StartRoutine(Delay(*this, c.seconds));
        std::uint64_t frames = 0;
        // The limit of 200 is far above the longest case and keeps a routine that never completes
        // from hanging the test; the comparison below then fails.
        while (!handle.IsComplete() && frames < 200) {
            engine.Frame();
            ++frames;
        }
        EXPECT_EQ(Time::FrameCount() - start, c.frames);
    }
}

TEST_F(RoutineSchedulerTest, WaitOnACompleteHandleLastsUntilTheNextFrame)
{
    owner.StartRoutine(Await(*this, WaitHandle::Completed(), "resumed"));
    EXPECT_TRUE(trace.empty());
    engine.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed@1"}));
}

TEST_F(RoutineSchedulerTest, RoutineStartedDuringTheWalkIsNotSteppedAgainThatFrame)
{
    struct Starter {
        static Routine Outer(RoutineSchedulerTest& f)
        {
            co_await Wait::NextFrame();
            // The inner routine runs its first step within this call, in frame 1. Its next step
            // must wait for frame 2 even though it joined while frame 1 was still stepping
            // routines.
            f.owner.StartRoutine(Steps(f));
        }
    };
    owner.StartRoutine(Starter::Outer(*this));
    engine.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a@1"}));
    engine.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a@1", "b@2"}));
}

TEST_F(RoutineSchedulerTest, StoppedRoutineNeverResumesAndNeitherDoItsWaiters)
{
    const WaitHandle inner = owner.StartRoutine(Steps(*this));
    owner.StartRoutine(Await(*this, inner, "waiter"));
    inner.Stop();
    // Five frames are more than Steps needs to finish, so a routine that was still alive would
    // have left further marks.
    engine.RunFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"a@0"}));
    EXPECT_TRUE(inner.IsStopped());
    EXPECT_FALSE(inner.IsComplete());
}

TEST_F(RoutineSchedulerTest, OwnerDestroyedMidWaitEndsTheRoutineSilently)
{
    GameObject& other = GameObject::Create("other");
    Owner& otherOwner = other.AddComponent<Owner>();
    const WaitHandle handle = otherOwner.StartRoutine(Delay(*this, 0.5f));
    owner.StartRoutine(Await(*this, handle, "waiter"));
    // Ends well before the 0.5 s delay, so the owner is destroyed while the routine is waiting.
    // The longer advance after it goes past the deadline, where a surviving routine would have
    // left its mark.
    engine.Advance(0.1f);
    GameObject::Destroy(&other);
    engine.Advance(1.0f);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(handle.IsStopped());
    // The waiter could never resume: it is stopped too instead of staying suspended for good.
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineSchedulerTest, StoppingAHandleStopsTheChainOfItsWaiters)
{
    const WaitHandle inner = owner.StartRoutine(Steps(*this));
    const WaitHandle middle = owner.StartRoutine(Await(*this, inner, "middle"));
    const WaitHandle outer = owner.StartRoutine(Await(*this, middle, "outer"));
    // Only the innermost routine is stopped by hand. The stop passes to middle, which waits on it,
    // and from there to outer.
    inner.Stop();
    engine.RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a@0"}));
    EXPECT_TRUE(middle.IsStopped());
    EXPECT_TRUE(outer.IsStopped());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

namespace {
Routine AwaitEnded(RoutineSchedulerTest& f, WaitHandle handle)
{
    // Unlike awaiting the handle itself, this wait survives a stop and yields true for completion
    // and false for a stop.
    const bool completed = co_await Wait::Ended(handle);
    f.Mark(completed ? "completed" : "stopped");
}
}

TEST_F(RoutineSchedulerTest, EndedResumesOnCompletionAndOnStop)
{
    const WaitHandle finishing = owner.StartRoutine(Steps(*this));
    const WaitHandle stopped = owner.StartRoutine(Steps(*this));
    // Removes the two "a@0" marks of the first steps, so that only what happens in the frames is
    // compared.
    trace.clear();
    owner.StartRoutine(AwaitEnded(*this, finishing));
    owner.StartRoutine(AwaitEnded(*this, stopped));
    stopped.Stop();
    engine.RunFrames(3);
    // The waiter on the stopped routine resumes in frame 1, not inside Stop(). The other waiter
    // resumes in frame 2, the same frame in which its routine completes, because it was started
    // later and is reached after it.
    EXPECT_EQ(trace, (std::vector<std::string>{"b@1", "stopped@1", "c@2", "completed@2"}));
}

TEST_F(RoutineSchedulerTest, DeactivatingTheOwnerStopsItsRoutines)
{
    const WaitHandle handle = owner.StartRoutine(Steps(*this));
    object.SetActive(false);
    engine.RunFrames(3);
    EXPECT_TRUE(handle.IsStopped());
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineSchedulerTest, RoutineMayDestroyItsOwnObject)
{
    struct SelfDestroy {
        static Routine Run(RoutineSchedulerTest& f)
        {
            co_await Wait::NextFrame();
            // Destruction is put off to the end of the frame, so the running step goes on and
            // leaves its mark. The routine is gone before the next wait could end.
            GameObject::Destroy(&f.object);
            f.Mark("after destroy");
            co_await Wait::NextFrame();
            f.Mark("never");
        }
    };
    // The fixture's own references dangle once the object is destroyed, so its end is checked
    // through a Ref, which turns null.
    Ref<Owner> ref(owner);
    owner.StartRoutine(SelfDestroy::Run(*this));
    engine.RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"after destroy@1"}));
    EXPECT_FALSE(ref);
}

TEST_F(RoutineSchedulerTest, StartingOnAnInactiveObjectLogsAndReturnsAStoppedHandle)
{
    std::vector<std::string> errors;
    auto previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error)
            errors.emplace_back(line);
    });
    object.SetActive(false);
    const WaitHandle handle = owner.StartRoutine(Steps(*this));
    // Put back before the checks, because the sink refers to the local errors vector and a failing
    // ASSERT would leave the test early.
    Log::SetSink(previous);
    EXPECT_TRUE(handle.IsStopped());
    // The trace is empty although Steps was called: calling a coroutine only creates it, and its
    // first step is left to StartRoutine, which refuses here.
    EXPECT_TRUE(trace.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'owner' is inactive"), std::string::npos);
}

TEST_F(RoutineSchedulerTest, ExceptionsInTheFirstStepReachTheCallerLaterOnesAreLogged)
{
    struct Throwing {
        static Routine Now()
        {
            throw std::runtime_error("at once");
            // Never reached, but its presence makes Now a coroutine, so the exception comes from
            // the first step and not from an ordinary call.
            co_return;
        }
        static Routine Later()
        {
            co_await Wait::NextFrame();
            throw std::runtime_error("later");
        }
    };
    EXPECT_THROW(owner.StartRoutine(Throwing::Now()), std::runtime_error);

    std::vector<std::string> errors;
    auto previous = Log::SetSink([&](Log::Level, std::string_view line) { errors.emplace_back(line); });
    const WaitHandle handle = owner.StartRoutine(Throwing::Later());
    // The step that throws runs here, where no caller could handle the exception: it is logged
    // once and the routine ends as stopped, not complete.
    engine.Frame();
    Log::SetSink(previous);
    EXPECT_FALSE(handle.IsComplete());
    EXPECT_TRUE(handle.IsStopped());
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("later"), std::string::npos);
}

TEST_F(RoutineSchedulerTest, RoutinesAreSteppedInStartOrder)
{
    struct Named {
        static Routine Run(RoutineSchedulerTest& f, std::string name)
        {
            co_await Wait::NextFrame();
            f.Mark(name);
        }
    };
    for (const char* name : {"first", "second", "third"})
        owner.StartRoutine(Named::Run(*this, name));
    engine.Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"first@1", "second@1", "third@1"}));
}

TEST_F(RoutineSchedulerTest, UntilTestsThePredicateOncePerFrame)
{
    int tests = 0;
    struct Until {
        static Routine Run(RoutineSchedulerTest& f, int& tests)
        {
            // The predicate is first tested in frame 1 and not during the start call, or "done"
            // would come at frame 2. Five frames leave the counter at 3, so testing ends once it
            // returns true.
            co_await Wait::Until([&tests] { return ++tests == 3; });
            f.Mark("done");
        }
    };
    owner.StartRoutine(Until::Run(*this, tests));
    engine.RunFrames(5);
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"done@3"}));
}
