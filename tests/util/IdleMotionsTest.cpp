#include "util/IdleMotions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {
class Look : public Component {
public:
    // A look's routine: counts the frames it moves, held while the view is covered.
    Routine DriftRoutine()
    {
        while (true) {
            if (IdleMotions::Current().Covered())
                co_await IdleMotions::Current().Uncovered();
            ++steps;
            co_await Wait::NextFrame();
        }
    }
    int steps = 0;
};

struct IdleMotionsTest : ::testing::Test {
    Engine engine;
    GameObject& object = GameObject::Create("Look");
    Look& look = object.AddComponent<Look>();
    IdleMotions& motions = IdleMotions::Current();
};
}

// Covered, a held tween stops where it stands, however long; uncovered it goes on from there, and one
// made while covered waits from its start.
TEST_F(IdleMotionsTest, HeldTweensStopWhereTheyStandAndGoOnFromThere)
{
    Tween drift = motions.Hold(Tweens::LocalMoveX(object.transform(), 10.0f, 10.0f).SetEase(Ease::Linear));
    engine.Advance(2.0f);
    const float before = object.transform().LocalPosition().x;
    ASSERT_GT(before, 1.5f);

    motions.SetCovered(true);
    GameObject& late = GameObject::Create("Late");
    motions.Hold(Tweens::LocalMoveX(late.transform(), 10.0f, 1.0f).SetEase(Ease::Linear));
    EXPECT_EQ(motions.HeldCount(), 2);
    engine.Advance(30.0f);
    EXPECT_EQ(object.transform().LocalPosition().x, before);
    EXPECT_EQ(late.transform().LocalPosition().x, 0.0f);
    EXPECT_TRUE(drift.IsActive());

    motions.SetCovered(false);
    EXPECT_EQ(motions.HeldCount(), 0);
    engine.Frame(0.5f);
    EXPECT_NEAR(object.transform().LocalPosition().x, before + 0.5f, 1e-4f);
    EXPECT_NEAR(late.transform().LocalPosition().x, 5.0f, 1e-4f);
}

// A look's routine waits on the uncovering instead of testing each frame: while covered nothing
// asks the window for frames, and it moves again from the next frame after.
TEST_F(IdleMotionsTest, ARoutineWaitsForTheUncoveringWithoutAskingForFrames)
{
    look.StartRoutine(look.DriftRoutine());
    engine.RunFrames(3);
    const int moving = look.steps;
    EXPECT_TRUE(engine.Routines().NextWake().everyFrame);

    motions.SetCovered(true);
    engine.RunFrames(2);
    const int held = look.steps;
    engine.RunFrames(60);
    EXPECT_EQ(look.steps, held);
    EXPECT_LE(held, moving + 1);
    EXPECT_FALSE(engine.Routines().NextWake().everyFrame);

    motions.SetCovered(false);
    engine.RunFrames(2);
    EXPECT_GT(look.steps, held);
    // Covering again and again leaves one routine and one pending wait, not a pile.
    for (int i = 0; i < 5; ++i) {
        motions.SetCovered(true);
        engine.Frame();
        motions.SetCovered(false);
        engine.Frame();
    }
    EXPECT_EQ(engine.Routines().RunningCount(), 1u);
}

// A resting look plays on while the player acts, stops at the first loop's end once they have left the
// game alone for RestAfter, and goes on from there at the next press; a game nobody watches never rests.
TEST_F(IdleMotionsTest, AnEndlessLookRestsAtALoopsEndUntilThePlayerActs)
{
    Tween spin = motions.HoldAndRest(
        Tweens::LocalMoveX(object.transform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental));
    engine.Advance(IdleMotions::RestAfter + 5.0f);
    EXPECT_TRUE(spin.IsPlaying()) << "nobody watches";

    const auto watch = [&](float seconds, bool acted) {
        for (float passed = 0.0f; passed < seconds; passed += engine.FixedStep()) {
            engine.Frame();
            motions.Watch(Time::TimeAsDouble(), acted);
            acted = false;
        }
    };
    watch(0.1f, true);
    watch(static_cast<float>(IdleMotions::RestAfter) - 1.0f, false);
    EXPECT_TRUE(spin.IsPlaying()) << "the player acted a moment ago";
    watch(3.0f, false);
    ASSERT_FALSE(spin.IsPlaying());
    const float rested = object.transform().LocalPosition().x;
    EXPECT_NEAR(rested, std::round(rested), 0.05f) << "at a loop's end";
    watch(30.0f, false);
    EXPECT_EQ(object.transform().LocalPosition().x, rested);

    watch(0.5f, true);
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_NEAR(object.transform().LocalPosition().x, rested + 0.5f, 0.05f);
}
