/*
 * Checks a single tween from its first step to its end: when it starts, how it loops, delays,
 * pauses and snaps, and how completing, killing or losing the target differ for callbacks and
 * waiting routines. Tests set up a value behind a getter and setter, step the engine by chosen
 * amounts and compare the value with one worked out by hand. Linear easing is used throughout
 * except where the default is under test, so that a value shows directly how much time was
 * counted. The last tests ask the manager when it next needs a frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// An empty component is enough here, as it is only needed for starting routines on an object.
struct Host : Component {};

// A float property with its own object, so that a tween can die with it.
struct Fixture {
    // The engine must come first: members are constructed in the order written, and the object and
    // its component are created right after it.
    Engine engine;
    GameObject& object = GameObject::Create("animated");
    Host& host = object.AddComponent<Host>();
    float value = 0.0f;

    // Passing the object makes it the tween's target, so destroying it ends the tween. The lambdas
    // hold a pointer to the fixture, which must outlive the tween's steps.
    Tween Linear(float end, float duration)
    {
        return Tweens::To(
                   object, [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Frames of 1/60 s until at least this much game time has passed since the engine started.
    void RunUntil(double seconds)
    {
        while (Time::TimeAsDouble() + Time::Epsilon < seconds)
            engine.Frame();
    }
};

// The parameters are references kept across suspensions, so the caller's variables must live until
// the routine ends. The wait at the top puts the making of the tween inside a frame rather than
// before the first one.
Routine AwaitTween(Transform& transform, std::uint64_t& madeIn, std::uint64_t& completedIn, std::uint64_t& resumedIn)
{
    co_await Wait::NextFrame();
    madeIn = Time::FrameCount();
    co_await Tweens::LocalMoveY(transform, 5.0f, 0.25f).OnComplete([&] { completedIn = Time::FrameCount(); });
    resumedIn = Time::FrameCount();
}

// The flag is set only if the wait ends normally, which lets a test tell a completed handle from a
// stopped one.
Routine AwaitHandle(WaitHandle handle, bool& resumed)
{
    co_await handle;
    resumed = true;
}

}

TEST(Tween, CompletesOnTheFrameTheRoutineCountsOn)
{
    Fixture f;
    std::uint64_t madeIn = 0, completedIn = 0, resumedIn = 0;
    f.host.StartRoutine(AwaitTween(f.object.transform(), madeIn, completedIn, resumedIn));
    f.engine.RunFrames(20);
    EXPECT_EQ(madeIn, 1u);
    // A quarter second is 15 frames of 1/60 s, counted from the frame after the one that made the
    // tween. The waiting routine goes on one frame after the completion.
    EXPECT_EQ(completedIn, madeIn + 15);
    EXPECT_EQ(resumedIn, madeIn + 16);
    EXPECT_EQ(f.object.transform().LocalPosition().y, 5.0f);
}

TEST(Tween, FirstStepReadsTheStartAndAdvancesByItsFrame)
{
    Fixture f;
    f.value = 2.0f;
    Tween tween = f.Linear(4.0f, 1.0f);
    f.value = 3.0f;  // changed before the first step: this is the start
    EXPECT_TRUE(tween.IsActive());
    f.engine.Frame(0.25f);
    // The start is 3 and the end 4, so a quarter of the way gives 3.25; a start read when the
    // tween was made would give 2.5.
    EXPECT_FLOAT_EQ(f.value, 3.25f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
}

TEST(Tween, MadeDuringATweenStepStartsInTheNextFrame)
{
    Fixture f;
    float other = 0.0f;
    Tween second;
    // The second tween is created while the manager is stepping the first, and must not receive a
    // share of that same frame.
    f.Linear(1.0f, 0.1f).OnComplete([&] {
        second = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    f.engine.Advance(0.1f);
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(other, 0.0f);
    f.engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(other, 0.5f);
}

TEST(Tween, DefaultEaseIsOutQuad)
{
    Fixture f;
    Tweens::To([&] { return f.value; }, [&](float v) { f.value = v; }, 1.0f, 1.0f);
    f.engine.Frame(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would show 0.5.
    EXPECT_FLOAT_EQ(f.value, 0.75f);
}

// Each case gives a tween, a moment and what must be seen there.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    double at;         // seconds after the start (steps of 0.05 s)
    float expected;    // 0 → 1 over 1 s, linear
    bool activeAfter;  // still running at that time
};

TEST(Tween, LoopsFollowTheirKind)
{
    // At 101.25 s the endless yoyo has finished 101 loops; the current one has an odd index and
    // runs backwards, so it shows 1 - 0.25 = 0.75. An incremental tween adds its whole change per
    // loop: at 10.5 s it shows 10 + 0.5, and past its last loop it stays at 3.
    const LoopCase cases[] = {
        {"restart, in the second loop", 3, LoopType::Restart, 1.25, 0.25f, true},
        {"restart, at the end", 3, LoopType::Restart, 3.0, 1.0f, false},
        {"yoyo, going back", 2, LoopType::Yoyo, 1.25, 0.75f, true},
        {"yoyo of 2 ends at the start", 2, LoopType::Yoyo, 2.0, 0.0f, false},
        {"yoyo of 3 ends at the end", 3, LoopType::Yoyo, 3.0, 1.0f, false},
        {"incremental, in the third loop", 3, LoopType::Incremental, 2.5, 2.5f, true},
        {"incremental, at the end", 3, LoopType::Incremental, 3.5, 3.0f, false},
        {"endless restart", -1, LoopType::Restart, 100.5, 0.5f, true},
        {"endless yoyo, odd loop", -1, LoopType::Yoyo, 101.25, 0.75f, true},
        {"endless incremental", -1, LoopType::Incremental, 10.5, 10.5f, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        float value = 0.0f;
        Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type);
        // Adding a half rounds to the nearest count; plain truncation could lose a frame when the
        // division falls just below a whole number.
        const int frames = static_cast<int>(c.at / 0.05 + 0.5);
        for (int i = 0; i < frames; ++i)
            engine.Frame(0.05f);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(tween.IsActive(), c.activeAfter);
    }
}

TEST(Tween, TimeLeftOverAtALoopsEndCarriesIntoTheNext)
{
    Fixture f;
    int steps = 0;
    Tween tween = f.Linear(1.0f, 0.25f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    f.engine.Frame(0.1f);
    f.engine.Frame(0.1f);
    // The 0.05 s past the loop's end is a fifth of 0.25 s, hence 0.2. If it were dropped, each
    // loop would take three frames and a thousand frames would give 333 loops instead of 400.
    f.engine.Frame(0.1f);  // 0.3 s: 0.05 s into the second loop
    EXPECT_NEAR(f.value, 0.2f, 1e-5f);
    EXPECT_EQ(steps, 1);
    for (int i = 0; i < 997; ++i)
        f.engine.Frame(0.1f);  // 100 s: exactly 400 loops, no drift
    EXPECT_EQ(steps, 400);
    EXPECT_EQ(tween.CompletedLoops(), 400);
    EXPECT_NEAR(f.value, 0.0f, 1e-3f);
}

TEST(Tween, DelayCountsOnceAndCarriesIntoTheTween)
{
    Fixture f;
    Tween tween = f.Linear(1.0f, 1.0f).SetDelay(0.5f).SetLoops(2);
    f.engine.Frame(0.3f);
    EXPECT_EQ(f.value, 0.0f);
    // At 0.6 s the delay has used up 0.5, and the remaining 0.1 goes into the tween in the same
    // frame.
    f.engine.Frame(0.3f);
    EXPECT_NEAR(f.value, 0.1f, 1e-5f);
    // Of 1.8 s, 0.5 is delay and 1.0 the first loop. A delay repeated for each loop would leave
    // the second one not yet begun.
    f.engine.Frame(1.2f);  // 1.8 s: 0.3 s into the second loop
    EXPECT_NEAR(f.value, 0.3f, 1e-5f);
    // The length counts both loops but not the delay.
    EXPECT_EQ(tween.Duration(), 2.0f);
    EXPECT_EQ(tween.Duration(false), 1.0f);
}

TEST(Tween, FromAndRelative)
{
    struct Case {
        const char* name;
        bool relative;
        bool explicitFrom;
        bool from;
        float shownAtOnce;  // the property right after the call (starts at 10)
        float half;         // after 0.5 s of 1 s, linear
        float end;
    };
    // The property starts at 10 and the tween is given 15. Relative makes the far end 10 + 15 =
    // 25, and From swaps the direction, so the property jumps to the far end at once and travels
    // back to 10. An explicit start of 2 gives 2 + 6.5 = 8.5 at half time.
    const Case cases[] = {
        {"to", false, false, false, 10.0f, 12.5f, 15.0f},
        {"relative", true, false, false, 10.0f, 17.5f, 25.0f},
        {"from the end value", false, false, true, 15.0f, 12.5f, 10.0f},
        {"from, relative", true, false, true, 25.0f, 17.5f, 10.0f},
        {"from an explicit start", false, true, true, 2.0f, 8.5f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.value = 10.0f;
        Tween tween = f.Linear(15.0f, 1.0f).SetRelative(c.relative);
        if (c.explicitFrom)
            tween.From(2.0f);
        else if (c.from)
            tween.From();
        EXPECT_FLOAT_EQ(f.value, c.shownAtOnce);
        f.value = 100.0f;  // From fixed both ends already; a plain tween reads its start at the first step
        f.engine.Frame(0.5f);
        if (c.from) {
            EXPECT_FLOAT_EQ(f.value, c.half);
        }
        f.engine.Frame(0.5f);
        // Plain tweens started from 100 after the change above, so the relative one ends at 100 +
        // 15 while the absolute one still ends at 15.
        EXPECT_FLOAT_EQ(f.value, c.from ? c.end : (c.relative ? 115.0f : 15.0f));
    }
}

TEST(Tween, FromValueOfTheWrongTypeIsRefused)
{
    Fixture f;
    Tween tween = f.Linear(1.0f, 1.0f);
    // The property is a float, so a vector start has to be rejected by the call itself.
    EXPECT_THROW(tween.From(glm::vec3(1.0f)), std::invalid_argument);
}

TEST(Tween, KillWithAndWithoutComplete)
{
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "with complete" : "without complete");
        Fixture f;
        std::vector<std::string> calls;
        Tween tween = f.Linear(1.0f, 1.0f).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
            calls.push_back("kill");
        });
        bool resumed = false;
        // The tween serves as the handle to wait on; the routine must be waiting before the kill
        // below for its outcome to mean something.
        f.host.StartRoutine(AwaitHandle(tween, resumed));
        f.engine.Frame(0.5f);
        tween.Kill(complete);
        // Without completion the value stays where the last step left it, at 0.5.
        EXPECT_FLOAT_EQ(f.value, complete ? 1.0f : 0.5f);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(tween.IsComplete(), complete);
        const std::vector<std::string> expected =
            complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(tween.Handle().IsComplete(), complete);
        EXPECT_EQ(tween.Handle().IsStopped(), !complete);
        // Resuming may take another frame, so a few are run before the flag is read. After a plain
        // kill the routine is never resumed.
        f.engine.RunFrames(3);
        EXPECT_EQ(resumed, complete);
        tween.Kill(true);  // a second kill changes nothing
        EXPECT_EQ(calls.size(), complete ? 2u : 1u);
    }
}

TEST(Tween, CompletingAnEndlessTweenEndsItsCurrentLoop)
{
    Fixture f;
    bool completed = false;
    Tween tween = f.Linear(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    f.engine.Frame(1.5f);
    // With no last loop to jump to, completing finishes the loop in progress, here the second one,
    // which runs backwards.
    tween.Complete();
    EXPECT_TRUE(completed);
    EXPECT_EQ(f.value, 0.0f);  // a backward loop ends at the start
}

TEST(Tween, StoppingTheHandleKillsTheTween)
{
    Fixture f;
    bool completed = false;
    Tween tween = f.Linear(1.0f, 1.0f).OnComplete([&] { completed = true; });
    // The stop comes before the first step, so neither the value nor the completion callback may
    // ever be touched.
    tween.Handle().Stop();
    EXPECT_FALSE(tween.IsActive());
    f.engine.Advance(2.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(f.value, 0.0f);
}

TEST(Tween, DiesSilentlyWithItsTarget)
{
    Fixture f;
    // The waiting routine lives on another object, so that it survives the target; it then stays
    // suspended because of the stopped handle, not because its own host died.
    GameObject& waiter = GameObject::Create("waiter");
    Host& waiting = waiter.AddComponent<Host>();
    int callbacks = 0;
    Tween tween = f.Linear(1.0f, 1.0f)
                      .OnComplete([&] { ++callbacks; })
                      .OnUpdate([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; })
                      .OnStepComplete([&] { ++callbacks; });
    bool resumed = false;
    waiting.StartRoutine(AwaitHandle(tween, resumed));
    f.engine.Frame(0.25f);
    const int beforeDeath = callbacks;
    GameObject::Destroy(&f.object);
    f.engine.Frame(0.25f);  // still alive during this frame: the last step runs
    const int lastFrame = callbacks;
    f.engine.Advance(2.0f);
    // Only the update callback has counted: once in the first frame and once in the target's last.
    // Neither completion, step nor kill is reported when the target dies.
    EXPECT_EQ(beforeDeath, 1);
    EXPECT_EQ(lastFrame, 2);
    EXPECT_EQ(callbacks, lastFrame);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.Handle().IsStopped());
    EXPECT_FALSE(resumed);
    tween.Kill(true);  // safe on a dead target: nothing happens
    EXPECT_EQ(callbacks, lastFrame);
}

TEST(Tween, ValueTypes)
{
    Engine engine;
    int count = 10;
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // These tweens are given no target object. Each value type is blended in its own way: after
    // 0.26 s the count is at 10 - 2.6 = 7.4 and the turn at 0.26 * 90 = 23.4 degrees.
    Tweens::To([&] { return count; }, [&](int v) { count = v; }, 0, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, glm::vec4(0, 0, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return turn; }, [&](const glm::quat& q) { turn = q; }, quarter, 1.0f).SetEase(Ease::Linear);
    engine.Frame(0.26f);
    EXPECT_EQ(count, 7);  // 7.4 rounds to 7
    EXPECT_FLOAT_EQ(colour.w, 0.74f);
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 23.4f, 1e-3f);
    engine.Frame(0.74f);
    // The ends are compared exactly, so the last step must set the end value itself and not a
    // blend that comes close.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(colour, glm::vec4(0.0f));
    EXPECT_EQ(turn, quarter);
}

TEST(Tween, PauseHoldsTheTween)
{
    Fixture f;
    Tween tween = f.Linear(1.0f, 1.0f);
    f.engine.Frame(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // Paused time must not be counted later: had this half second been kept, the tween would
    // finish at 1 in the frame after Play.
    f.engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(f.value, 0.25f);
    tween.Play();
    f.engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
}

TEST(Tween, SnappingShowsWholeStepsFromTheStartAndTheEndsExactly)
{
    Fixture f;
    f.value = 0.3f;
    // 0.3 to 2.0 over a second, linear, in steps of 0.5 counted from the start: 0.3, 0.8, 1.3, 1.8, 2.0.
    f.Linear(2.0f, 1.0f).SetSnapping(0.5f);
    // The step time of the next wake is how long, from the last frame, until the shown value
    // changes; frames before that would draw the same thing.
    TweenManager& tweens = TweenManager::Current();
    f.engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(f.value, 0.3f);
    // 0.3 + 1.7 t passes the half-step 0.55 at t = 0.25/1.7.
    EXPECT_NEAR(tweens.NextWake().step, 0.25 / 1.7 - 0.1, 1e-4);
    f.engine.Frame(0.2f);  // t = 0.3: 0.81 shows as 0.8
    EXPECT_FLOAT_EQ(f.value, 0.8f);
    // The next change is at the half-step 0.75 above the start, reached at 0.75 / 1.7 = 0.441 s,
    // which is 0.141 s from now.
    EXPECT_NEAR(tweens.NextWake().step, 0.75 / 1.7 - 0.3, 1e-4);
    f.engine.Frame(0.6f);  // t = 0.9: 1.83 shows as 1.8
    EXPECT_FLOAT_EQ(f.value, 1.8f);
    // Counted in steps, the end would show as 1.8, since 1.7 above the start rounds to 1.5.
    f.engine.Frame(0.1f);  // the end is the end value itself, not a step
    EXPECT_FLOAT_EQ(f.value, 2.0f);
    // With the only tween finished, nothing is left to wake for.
    EXPECT_EQ(tweens.NextWake().step, std::numeric_limits<double>::infinity());
}

TEST(Tween, TheManagerWakesForStartsEndsAndSteps)
{
    Fixture f;
    TweenManager& tweens = TweenManager::Current();
    f.Linear(1.0f, 2.0f).SetDelay(0.5f);
    f.engine.Frame(0.1f);
    // Of the 0.5 s delay 0.1 has passed. The wake is measured from the last frame, not from the
    // start.
    EXPECT_NEAR(tweens.NextWake().event, 0.4, 1e-6) << "the delay's end";
    f.engine.Frame(0.5f);
    // At 0.6 s the tween has had 0.1 of its 2 s.
    EXPECT_NEAR(tweens.NextWake().event, 1.9, 1e-6) << "the tween's end";
    EXPECT_EQ(tweens.NextWake().step, std::numeric_limits<double>::infinity()) << "a smooth tween is no step";

    float endless = 0.0f;
    Tweens::To([&] { return endless; }, [&](float v) { endless = v; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    f.engine.Frame(0.1f);
    // The endless tween's loop ends in 0.9 s, sooner than the first tween's remaining 1.8, but
    // with no callback to run it must not cause a wake.
    EXPECT_NEAR(tweens.NextWake().event, 1.8, 1e-6) << "an endless loop that calls back nobody never ends";
}
