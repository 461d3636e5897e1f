/*
 * Checks how a sequence places tweens, intervals, callbacks and other sequences on one timeline
 * and plays them as the engine's frames advance it. Each test builds the timeline first and then
 * steps the engine by chosen amounts, comparing values, call order and state at points worked out
 * by hand. The order matters, because a sequence that has begun to run refuses further parts.
 * Children take their time from the sequence, and so share its delay, ease, loops and end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// The engine is the first member, so it is constructed before the object is created. The tweens
// and callbacks made here hold a pointer to the fixture, which therefore must stay in place while
// they run.
struct Fixture {
    Engine engine;
    GameObject& object = GameObject::Create("animated");
    Transform& transform = object.transform();
    float value = 0.0f;
    std::vector<std::string> log;

    // The tween is tied to the object as its target, and it reads the value through the getter
    // only when it starts, so a chain of these carries on from wherever the last one stopped.
    Tween Linear(float end, float duration)
    {
        return Tweens::To(
                   object, [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // The text is captured by value, as the callback runs long after this call has returned.
    Tween::Callback Note(std::string what)
    {
        return [this, what] { log.push_back(what); };
    }
};

}

TEST(Sequence, LongChainsEndOnTheirFrame)
{
    Fixture f;
    Sequence sequence = Tweens::Sequence();
    // Each move is relative, so its start depends on the one before. A hundred times 0.1 s is 10
    // s, or 600 frames of 1/60 s; rounding piled up over the joins must not cost a frame either
    // way.
    for (int i = 0; i < 100; ++i)
        sequence.Append(Tweens::LocalMoveY(f.transform, 1.0f, 0.1f).SetRelative().SetEase(Ease::Linear));
    std::uint64_t completedIn = 0;
    sequence.OnComplete([&] { completedIn = Time::FrameCount(); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 10.0f);
    f.engine.RunFrames(599);
    EXPECT_TRUE(sequence.IsActive());
    f.engine.RunFrames(1);
    EXPECT_EQ(completedIn, 600u);
    EXPECT_FLOAT_EQ(f.transform.LocalPosition().y, 100.0f);
}

TEST(Sequence, AppendJoinInsertAndIntervalsPlaceTheirParts)
{
    Fixture f;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    auto make = [&](float& v, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration).SetEase(Ease::Linear);
    };
    Sequence sequence = Tweens::Sequence();
    // Before the prepend, a and b both start at 0.5, after the interval, and c at 0, since Insert
    // takes an absolute time. Prepending 0.5 shifts them all: a runs from 1.0 to 2.0, b from 1.0
    // to 1.5 and c from 0.5 to 0.75.
    sequence.AppendInterval(0.5f).Append(make(a, 1.0f)).Join(make(b, 0.5f)).Insert(0.0f, make(c, 0.25f));
    sequence.PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);
    f.engine.Frame(0.5f);
    EXPECT_EQ(c, 0.0f);  // inserted at 0, moved to 0.5 by the prepended interval
    f.engine.Frame(0.25f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(a, 0.0f);
    f.engine.Frame(0.5f);  // 1.25 s: a and b began at 1.0
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    f.engine.Frame(0.75f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(Sequence, ChildrenReadTheirStartWhenReached)
{
    Fixture f;
    Sequence sequence = Tweens::Sequence();
    sequence.Append(Tweens::LocalMoveY(f.transform, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(f.transform, 1.0f, 0.5f).SetRelative().SetEase(Ease::Linear));
    // One frame crosses the join, so the first move must be finished at 2 before the second reads
    // its start there. Halfway through, the relative move shows 2 + 0.5; a start read while
    // building would have been 0.
    f.engine.Frame(0.75f);
    EXPECT_FLOAT_EQ(f.transform.LocalPosition().y, 2.5f);
    f.engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(f.transform.LocalPosition().y, 3.0f);
}

TEST(Sequence, OwnsItsChildren)
{
    Fixture f;
    Tween child = f.Linear(1.0f, 1.0f);
    Sequence sequence = Tweens::Sequence();
    // The delay belongs to the sequence and holds back the child as well. Running alone, the child
    // would already show 0.5 after the next frame.
    sequence.SetDelay(1.0f).Append(child);
    f.engine.Frame(0.5f);
    EXPECT_EQ(f.value, 0.0f);  // not stepped on its own
    child.Kill();              // refused: the sequence runs it
    EXPECT_TRUE(child.IsActive());
    // At 1.5 s in all, less the delay of 1 s, the child is halfway.
    f.engine.Frame(1.0f);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    // Killing by target must leave a child alone when its sequence still runs it; only the end of
    // the sequence stops the child, and its handle with it.
    Tweens::Kill(f.object);
    EXPECT_TRUE(sequence.IsActive());  // its children's target is not the sequence's
    sequence.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(child.Handle().IsStopped());
}

TEST(Sequence, RefusesWhatItCanNotRun)
{
    Fixture f;
    Sequence sequence = Tweens::Sequence();
    // An endless tween has no end after which the next part could be placed.
    Tween endless = f.Linear(1.0f, 1.0f).SetLoops(-1);
    EXPECT_THROW(sequence.Append(endless), std::invalid_argument);
    Tween started = f.Linear(1.0f, 1.0f);
    f.engine.Frame();
    EXPECT_THROW(sequence.Append(started), std::logic_error);
    Tween child = f.Linear(1.0f, 1.0f);
    Sequence other = Tweens::Sequence();
    // A tween can have only one sequence driving it, so once taken here it must be refused
    // elsewhere.
    other.Append(child);
    EXPECT_THROW(sequence.Append(child), std::logic_error);
    EXPECT_THROW(sequence.SetLoops(2, LoopType::Incremental), std::invalid_argument);
    // This frame starts the other sequence, which closes its timeline to new parts.
    f.engine.Frame();
    EXPECT_THROW(other.AppendInterval(1.0f), std::logic_error);
}

TEST(Sequence, CallbacksRunInTimeOrder)
{
    Fixture f;
    Sequence sequence = Tweens::Sequence();
    // The inserted callbacks are added last but belong between the others. At 0.5 the first
    // child's completion comes before the callback appended after it.
    sequence.AppendCallback(f.Note("start"))
        .Append(f.Linear(1.0f, 0.5f).OnComplete(f.Note("first done")))
        .AppendCallback(f.Note("between"))
        .Append(f.Linear(2.0f, 0.5f).OnComplete(f.Note("second done")))
        .InsertCallback(0.25f, f.Note("at 0.25"))
        .InsertCallback(0.75f, f.Note("at 0.75"))
        .OnStepComplete(f.Note("step"))
        .OnComplete(f.Note("sequence done"))
        .OnKill(f.Note("killed"));
    f.engine.Frame(0.1f);
    EXPECT_EQ(f.log, std::vector<std::string>{"start"});
    // A step far beyond the end must still visit each part in order of time, and must not repeat
    // the start callback from the frame before.
    f.engine.Frame(5.0f);  // everything else in one step
    const std::vector<std::string> expected = {"start",       "at 0.25", "first done",    "between", "at 0.75",
                                               "second done", "step",    "sequence done", "killed"};
    EXPECT_EQ(f.log, expected);
    EXPECT_EQ(f.value, 2.0f);
}

TEST(Sequence, EaseMapsTheWholeTimeline)
{
    Fixture f;
    Sequence sequence = Tweens::Sequence();
    sequence.Append(f.Linear(1.0f, 0.5f)).Append(f.Linear(2.0f, 0.5f)).SetEase(Ease::InQuad);
    f.engine.Frame(0.5f);
    // Sequence time 0.5 of 1 eases to 0.25: halfway through the first child, not at its end.
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    f.engine.Frame(0.25f);  // 0.75 → 0.5625
    // Sequence time 0.5625 is 0.0625 into the second child, an eighth of its 0.5 s, so the value
    // is 1 + 0.125.
    EXPECT_FLOAT_EQ(f.value, 1.125f);
    f.engine.Frame(0.25f);
    EXPECT_EQ(f.value, 2.0f);
}

TEST(Sequence, RestartLoopsRewindAndRunCallbacksEachLoop)
{
    Fixture f;
    int calls = 0;
    Sequence sequence = Tweens::Sequence();
    sequence.AppendCallback([&] { ++calls; }).Append(f.Linear(1.0f, 0.5f)).Append(f.Linear(3.0f, 0.5f)).SetLoops(3);
    f.engine.Frame(0.75f);
    EXPECT_FLOAT_EQ(f.value, 2.0f);
    // The rewind has to put the first child back to its own start of 0: a quarter second into its
    // half second gives 0.5. The callback at time 0 runs again for the new loop.
    f.engine.Frame(0.5f);  // 1.25: a quarter into the second loop
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    EXPECT_EQ(calls, 2);
    // The total of 3.25 s overshoots the three loops, which must end on the last child's value,
    // not begin a fourth.
    f.engine.Frame(2.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(f.value, 3.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(Sequence, YoyoLoopsPlayBackwards)
{
    Fixture f;
    Sequence sequence = Tweens::Sequence();
    int calls = 0;
    sequence.Append(f.Linear(1.0f, 0.5f))
        .Append(f.Linear(3.0f, 0.5f))
        .InsertCallback(0.6f, [&] { ++calls; })
        .SetLoops(2, LoopType::Yoyo);
    // The callback at 0.6 was passed going forward, but at 0.75 on the way back it has not been
    // reached again, hence one call.
    f.engine.Frame(1.25f);  // backwards, a quarter in: sequence time 0.75
    EXPECT_FLOAT_EQ(f.value, 2.0f);
    EXPECT_EQ(calls, 1);
    f.engine.Frame(0.5f);  // sequence time 0.25
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    EXPECT_EQ(calls, 2);  // once per loop, going back too
    f.engine.Frame(0.25f);
    EXPECT_EQ(f.value, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(Sequence, ABouncingTimelineRunsACallbackOnce)
{
    Fixture f;
    int calls = 0;
    Sequence sequence = Tweens::Sequence();
    // The callback lies at 1.4 / 1.5, or 0.933 of the timeline. The bounce rises past that, falls
    // back to 0.75 and rises again, so the point is crossed more than once but must count once.
    sequence.Append(f.Linear(1.0f, 1.5f)).InsertCallback(1.4f, [&] { ++calls; }).SetEase(Ease::OutBounce);
    f.engine.Advance(1.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.value, 1.0f);
}

TEST(Sequence, JoinTakesThePlaceOfTheLastPartAdded)
{
    Fixture f;
    auto part = [&] { return f.Linear(1.0f, 1.0f); };
    Sequence sequence = Tweens::Sequence();
    // Join uses the start of the last part, and an interval counts as a part: the joined tween
    // runs from 1.0 to 2.0 instead of beside the first.
    sequence.Append(part()).AppendInterval(0.5f).Join(part());  // with the interval: at 1.0
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);
    Sequence callbacks = Tweens::Sequence();
    // An inserted callback counts as the last part too, so the join starts at 3.0 and ends at 4.0.
    callbacks.Append(part()).InsertCallback(3.0f, [] {}).Join(part());
    EXPECT_FLOAT_EQ(callbacks.Duration(), 4.0f);
}

TEST(Sequence, EndlessWithAYoyoChildKeepsItsCycle)
{
    // The bomb's pulse: a 0.2 s scale yoyo of 2, then a 1 s pause; one cycle is 1.4 s.
    Fixture f;
    f.transform.SetLocalScale(glm::vec3(0.92f));
    int pulses = 0;
    Sequence sequence = Tweens::Sequence();
    sequence.Append(Tweens::Scale(f.transform, 1.0f, 0.2f).SetEase(Ease::OutCirc).SetLoops(2, LoopType::Yoyo))
        .InsertCallback(0.0f, [&] { ++pulses; })
        .AppendInterval(1.0f)
        .SetLoops(-1);
    // A single cycle is asked for, since the whole has no finite length: 2 * 0.2 + 1.0 = 1.4.
    EXPECT_FLOAT_EQ(sequence.Duration(false), 1.4f);
    f.engine.Advance(0.2f);
    EXPECT_NEAR(f.transform.LocalScale().x, 1.0f, 1e-6f);
    f.engine.Advance(0.2f);
    EXPECT_NEAR(f.transform.LocalScale().x, 0.92f, 1e-6f);
    f.engine.Advance(14.0f - 0.4f);  // ten cycles
    EXPECT_EQ(pulses, 11);           // the eleventh began on the last frame
    EXPECT_TRUE(sequence.IsActive());
}

TEST(Sequence, NestedSequencesRunOnTheParentsTime)
{
    Fixture f;
    float other = 0.0f;
    Sequence inner = Tweens::Sequence();
    // The inner sequence lasts 1 s and starts at 0.5 in the outer one, which therefore takes 1.5 s
    // a loop and 3 s in all.
    inner.Append(f.Linear(1.0f, 0.5f)).AppendCallback(f.Note("inner end")).Append(f.Linear(2.0f, 0.5f));
    Sequence outer = Tweens::Sequence();
    outer.AppendCallback(f.Note("outer start"))
        .Append(Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(inner)
        .AppendCallback(f.Note("outer end"))
        .SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
    f.engine.Frame(0.75f);
    EXPECT_FLOAT_EQ(f.value, 0.5f);
    EXPECT_EQ(other, 1.0f);
    // Outer time 1.45 is inner time 0.95, nine tenths through the second child: 1 + 0.9.
    f.engine.Frame(0.7f);
    EXPECT_FLOAT_EQ(f.value, 1.9f);
    // The time is now 1.75, or 0.25 into the second loop: the outer tween is halfway and the inner
    // sequence has not begun again.
    f.engine.Frame(0.3f);  // rewound at 1.5 s: everything went back to its start
    EXPECT_EQ(f.value, 0.0f);
    EXPECT_FLOAT_EQ(other, 0.5f);
    f.engine.Frame(1.5f);
    const std::vector<std::string> expected = {"outer start", "inner end", "outer end",
                                               "outer start", "inner end", "outer end"};
    EXPECT_EQ(f.log, expected);
    EXPECT_TRUE(inner.IsComplete());
    EXPECT_TRUE(outer.IsComplete());
}

TEST(Sequence, DiesSilentlyWhenAChildsTargetDies)
{
    Fixture f;
    GameObject& other = GameObject::Create("other");
    Sequence sequence = Tweens::Sequence();
    sequence.Append(f.Linear(1.0f, 1.0f))
        .Append(Tweens::LocalMoveX(other.transform(), 1.0f, 1.0f))
        .AppendCallback(f.Note("callback"))
        .OnComplete(f.Note("complete"))
        .OnKill(f.Note("kill"));
    f.engine.Frame(0.5f);
    GameObject::Destroy(&other);
    f.engine.Frame(0.1f);
    f.engine.Advance(3.0f);
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_TRUE(sequence.Handle().IsStopped());
}

TEST(Sequence, DiesSilentlyWhenANestedChildsTargetDies)
{
    Fixture f;
    GameObject& other = GameObject::Create("other");
    Sequence inner = Tweens::Sequence();
    // The doomed target sits two levels down, and its death must carry up through the inner
    // sequence to the outer one.
    inner.Append(Tweens::LocalMoveX(other.transform(), 1.0f, 1.0f)).OnComplete(f.Note("inner complete"));
    Sequence outer = Tweens::Sequence();
    outer.Append(f.Linear(1.0f, 0.5f)).Append(inner).AppendCallback(f.Note("callback")).OnKill(f.Note("kill"));
    f.engine.Frame(0.25f);
    GameObject::Destroy(&other);
    f.engine.Frame(0.25f);
    f.engine.Advance(3.0f);
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(outer.IsActive());
    EXPECT_TRUE(inner.Handle().IsStopped());
}

TEST(Sequence, KilledWithCompleteRunsToTheEnd)
{
    Fixture f;
    Sequence sequence = Tweens::Sequence();
    sequence.Append(f.Linear(1.0f, 1.0f)).AppendCallback(f.Note("callback")).OnComplete(f.Note("complete"));
    f.engine.Frame(0.25f);
    // Killing with completion plays out the rest of the timeline first, so the callback at its end
    // still runs and the handle counts as complete, not stopped.
    sequence.Kill(true);
    EXPECT_EQ(f.value, 1.0f);
    const std::vector<std::string> expected = {"callback", "complete"};
    EXPECT_EQ(f.log, expected);
    EXPECT_TRUE(sequence.Handle().IsComplete());
}
