/*
 * Exercises the routine waits against an engine that is stepped by hand: combining handles,
 * polling a condition, calling an action on completion and delaying an action by frames. A test
 * starts routines of a known length on the fixture's owner, advances the engine, then reads the
 * state of the handles. Some tests also compare the engine's count of running routines with the
 * count taken before they began, so a watcher left behind shows up as a number.
 */
#include "engine/Waits.h"

#include <gtest/gtest.h>

#include "engine/DeferredRunner.h"
#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
class Owner : public Component {};

// Started between frames, a routine with count 5 is still running after four engine frames and
// ends in the fifth.
Routine Frames(int count)
{
    for (int i = 0; i < count; ++i)
        co_await Wait::NextFrame();
}

struct WaitsTest : ::testing::Test {
    // Members are initialised in declaration order, so the engine must stay above the owner, whose
    // initialiser already creates a scene object.
    Engine engine;
    Owner& owner = GameObject::Create("owner").AddComponent<Owner>();
};
}

TEST_F(WaitsTest, WaitAllOnAnEmptyListCompletesAtOnce)
{
    EXPECT_TRUE(WaitAll(owner, std::span<const WaitHandle>()).IsComplete());
}

TEST_F(WaitsTest, WaitAllOnCompleteHandlesCompletesWithinAFrame)
{
    const WaitHandle all = WaitAll(owner, {WaitHandle::Completed(), WaitHandle::Completed()});
    // Unlike the empty list, handles that are already complete do not complete the result inside
    // the call; that takes the next frame.
    EXPECT_FALSE(all.IsComplete());
    engine.Frame();
    EXPECT_TRUE(all.IsComplete());
}

TEST_F(WaitsTest, WaitAllWaitsForTheLastHandle)
{
    // Watchers start after the routines they watch, so they see an end in the frame it happens.
    const WaitHandle all = WaitAll(owner, {owner.StartRoutine(Frames(2)), owner.StartRoutine(Frames(5))});
    // After four frames the two-frame routine has ended and the five-frame one has not, so the
    // result must still be open.
    engine.RunFrames(4);
    EXPECT_FALSE(all.IsComplete());
    engine.Frame();
    EXPECT_TRUE(all.IsComplete());
}

TEST_F(WaitsTest, WaitAnyCompletesWithTheFirstAndLeavesTheOtherRunning)
{
    const WaitHandle quick = owner.StartRoutine(Frames(2));
    const WaitHandle slow = owner.StartRoutine(Frames(10));
    const WaitHandle any = WaitAny(owner, {quick, slow});
    engine.RunFrames(3);
    EXPECT_TRUE(any.IsComplete());
    EXPECT_TRUE(slow.IsRunning());
    // Eleven frames in all, one more than the slow routine needs: losing to the quick one must not
    // have stopped it.
    engine.RunFrames(8);
    EXPECT_TRUE(slow.IsComplete());
}

TEST_F(WaitsTest, DecidedResultsLeaveNoWatchersBehind)
{
    const std::size_t before = engine.Routines().RunningCount();
    const WaitHandle quick = owner.StartRoutine(Frames(2));
    const WaitHandle endless = owner.StartRoutine(Frames(1000000));
    const WaitHandle any = WaitAny(owner, {quick, endless});
    engine.RunFrames(3);
    ASSERT_TRUE(any.IsComplete());
    // Only the endless routine itself is left: its watcher went with the decision.
    EXPECT_EQ(engine.Routines().RunningCount(), before + 1);
    EXPECT_TRUE(endless.IsRunning());
}

TEST_F(WaitsTest, StoppedHandlesDecideTheResultAsStopped)
{
    struct Case {
        const char* name;
        bool all;
        bool stopBoth;
        bool stops;  // false: the result is still waiting for the running handle
    };
    // One stopped handle is enough to stop WaitAll, which can no longer succeed, while WaitAny
    // still has a candidate and stops only when both are gone.
    const Case cases[] = {
        {"WaitAll with one handle stopped", true, false, true},
        {"WaitAny with one handle stopped", false, false, false},
        {"WaitAny with every handle stopped", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = engine.Routines().RunningCount();
        const WaitHandle first = owner.StartRoutine(Frames(1000000));
        const WaitHandle second = owner.StartRoutine(Frames(1000000));
        const WaitHandle result = c.all ? WaitAll(owner, {first, second}) : WaitAny(owner, {first, second});
        bool resumed = false;
        // Watches the result at second hand: the action must not run for a stopped result, and the
        // waiter must end as stopped with it.
        const WaitHandle waiter = OnComplete(
            result, [&resumed] { resumed = true; }, &owner);
        first.Stop();
        if (c.stopBoth)
            second.Stop();
        engine.RunFrames(3);
        EXPECT_FALSE(resumed);
        EXPECT_FALSE(result.IsComplete());
        EXPECT_EQ(result.IsStopped(), c.stops);
        EXPECT_EQ(waiter.IsStopped(), c.stops);
        if (c.stops) {
            // Only the routine that was not stopped may remain: before + 1 with one handle
            // stopped, before with both. The undecided row is left out because its watchers are
            // still rightly at work.
            EXPECT_EQ(engine.Routines().RunningCount(), before + (c.stopBoth ? 0 : 1));
        }
        // Ends what the row left running, so that the undecided row is settled too and the next
        // row starts from the same count.
        second.Stop();
        engine.RunFrames(2);
        EXPECT_EQ(engine.Routines().RunningCount(), before);
    }
}

TEST_F(WaitsTest, WaitAllNeverCompletesWhenItsOwnerGoes)
{
    GameObject& other = GameObject::Create("other");
    Owner& otherOwner = other.AddComponent<Owner>();
    // The watched routine runs on the owner that stays, so it does end within the six frames; only
    // the loss of the result's own owner keeps the result open.
    const WaitHandle all = WaitAll(otherOwner, {owner.StartRoutine(Frames(3))});
    GameObject::Destroy(&other);
    engine.RunFrames(6);
    EXPECT_FALSE(all.IsComplete());
}

TEST_F(WaitsTest, WaitUntilCompletesAtTheFirstTestThatHolds)
{
    bool ready = false;
    const WaitHandle until = WaitUntil(owner, [&] { return ready; });
    engine.RunFrames(3);
    EXPECT_FALSE(until.IsComplete());
    ready = true;
    engine.Frame();
    EXPECT_TRUE(until.IsComplete());
}

TEST_F(WaitsTest, OnCompleteCallsTheActionOnceAfterTheHandle)
{
    int calls = 0;
    const WaitHandle done = OnComplete(
        owner.StartRoutine(Frames(2)), [&] { ++calls; }, &owner);
    engine.RunFrames(1);
    EXPECT_EQ(calls, 0);
    // Four frames in all for a two-frame routine, so a second call would have had time to show in
    // the count.
    engine.RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(done.IsComplete());
}

TEST_F(WaitsTest, OnCompleteWithANullActionOnlyWaits)
{
    const WaitHandle done = OnComplete(owner.StartRoutine(Frames(1)), nullptr, &owner);
    engine.RunFrames(3);
    EXPECT_TRUE(done.IsComplete());
}

TEST_F(WaitsTest, OnCompleteWithAMissingOwnerRunsOnTheDeferredRunner)
{
    GameObject& doomed = GameObject::Create("doomed");
    Ref<Component> missing(&doomed.AddComponent<Owner>());
    GameObject::Destroy(&doomed);
    // The reference is checked only after a frame has run, and must read as null before it is
    // handed to OnComplete as the missing owner.
    engine.Frame();
    ASSERT_FALSE(missing);
    int calls = 0;
    OnComplete(
        owner.StartRoutine(Frames(1)), [&] { ++calls; }, missing);
    engine.RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(WaitsTest, RunAfterFramesCountsFramesFromTheCall)
{
    struct Case {
        int frames;
        std::uint64_t calledAt;  // frame count when the action ran; called before frame 1
    };
    // A delay of 0 runs the action before any frame passes, and -1 is treated the same; 5 runs it
    // when the frame count has grown by 5.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 5}, Case{-1, 0}}) {
        SCOPED_TRACE(c.frames);
        const std::uint64_t start = Time::FrameCount();
        // No row expects 999, so an action that never ran fails the comparison.
        std::uint64_t calledAt = 999;
        DeferredRunner::RunAfterFrames(c.frames, [&] { calledAt = Time::FrameCount() - start; });
        // One frame more than the longest delay, so the action has run before the locals it
        // captures by reference go out of scope.
        engine.RunFrames(6);
        EXPECT_EQ(calledAt, c.calledAt);
    }
}

TEST_F(WaitsTest, DeferredRunnerIsHiddenFromTheOpenScenes)
{
    DeferredRunner& runner = DeferredRunner::Instance();
    EXPECT_EQ(&runner, &DeferredRunner::Instance());
    EXPECT_TRUE(engine.ActiveScene().FindObjectsOfType<DeferredRunner>().empty());
}
