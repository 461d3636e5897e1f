/*
 * Checks the manager that steps the tweens of an Engine: killing by target, by id or all at once,
 * the order of steps, and how it copes with changes made from inside callbacks. Tweens register
 * when made and leave when they complete or are killed. Callbacks run while the manager is walking
 * its tweens, so making or killing tweens there must neither disturb the walk nor step a new tween
 * early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// The engine comes first because both objects are created in its scene.
struct Fixture {
    Engine engine;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    std::vector<std::string> log;

    // Moves x from 0 to 1 over a second and logs its end under the given name. The name is
    // captured by copy, since the callbacks outlive the argument.
    Tween Move(GameObject& object, const std::string& name)
    {
        return Tweens::LocalMoveX(object.transform(), 1.0f, 1.0f)
            .OnComplete([this, name] { log.push_back(name + " complete"); })
            .OnKill([this, name] { log.push_back(name + " kill"); });
    }
};

}

TEST(TweenManager, KillsEveryTweenOfATarget)
{
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "with complete" : "without complete");
        Fixture f;
        Tween first = f.Move(f.a, "a1");
        Tween second = Tweens::ScaleY(f.a.transform(), 3.0f, 1.0f);
        Tween other = f.Move(f.b, "b");
        f.engine.Frame(0.5f);
        EXPECT_TRUE(Tweens::IsTweening(f.a));
        // A transform and its game object stand for the same target: tweens made on the transform
        // are found through either.
        Tweens::Kill(f.a.transform(), complete);
        EXPECT_FALSE(Tweens::IsTweening(f.a.transform()));
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        EXPECT_TRUE(other.IsActive());
        EXPECT_FLOAT_EQ(f.a.transform().LocalScale().y, complete ? 3.0f : 2.5f);  // out-quad halfway: 0.75
        // With completion, the complete callback runs before the kill callback; without it, only
        // kill runs. The tween on b must not appear in either case.
        const std::vector<std::string> expected =
            complete ? std::vector<std::string>{"a1 complete", "a1 kill"} : std::vector<std::string>{"a1 kill"};
        EXPECT_EQ(f.log, expected);
        EXPECT_EQ(TweenManager::Current().ActiveCount(), 1u);
    }
}

TEST(TweenManager, KillsById)
{
    Fixture f;
    Tween one = f.Move(f.a, "a").SetId("swim");
    Tween two = f.Move(f.b, "b").SetId("swim");
    Tween three = Tweens::LocalMoveY(f.b.transform(), 1.0f, 1.0f).SetId("other");
    // The result is the number of tweens killed, so a second call with the same id finds none.
    EXPECT_EQ(Tweens::Kill("swim"), 2);
    EXPECT_FALSE(one.IsActive());
    EXPECT_FALSE(two.IsActive());
    EXPECT_TRUE(three.IsActive());
    EXPECT_EQ(Tweens::Kill("swim"), 0);
    EXPECT_EQ(three.Id(), "other");
}

TEST(TweenManager, KillAll)
{
    Fixture f;
    Tween one = f.Move(f.a, "a");
    Sequence sequence = Tweens::Sequence();
    // The move of b is run by the sequence, so it can only reach its end through the sequence's
    // completion.
    sequence.Append(f.Move(f.b, "b"));
    Tweens::KillAll(true);
    EXPECT_FALSE(one.IsActive());
    EXPECT_TRUE(sequence.IsComplete());
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
    EXPECT_EQ(f.a.transform().LocalPosition().x, 1.0f);
    EXPECT_EQ(f.b.transform().LocalPosition().x, 1.0f);
}

TEST(TweenManager, StepsInCreationOrder)
{
    Fixture f;
    // Each update callback appends its own index, so the log shows the order of the steps within
    // one frame.
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        Tweens::LocalMoveX(f.a.transform(), static_cast<float>(i), 1.0f).OnUpdate([&order, i] { order.push_back(i); });
    f.engine.Frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(TweenManager, CallbacksMayKillAndMakeTweens)
{
    Fixture f;
    // Made first, so it is already in the manager when the callback below kills it during the
    // walk.
    Tween later = f.Move(f.b, "b");
    Tween made;
    Tweens::LocalMoveY(f.a.transform(), 1.0f, 0.1f).OnComplete([&] {
        Tweens::Kill(f.b);
        Tweens::Kill(f.a);  // itself, already complete: nothing happens
        made = Tweens::LocalMoveZ(f.a.transform(), 1.0f, 0.1f);
    });
    f.engine.Frame(0.1f);
    EXPECT_FALSE(later.IsActive());
    EXPECT_TRUE(made.IsActive());
    // The new tween was made during the step and gets none of this frame's time. It runs its full
    // 0.1 s in the next one.
    EXPECT_EQ(f.a.transform().LocalPosition().z, 0.0f);
    f.engine.Frame(0.1f);
    EXPECT_EQ(f.a.transform().LocalPosition().z, 1.0f);
    EXPECT_EQ(f.log, std::vector<std::string>{"b kill"});
}

TEST(TweenManager, ForgetsEndedTweensEvenWhenTheyHoldThemselves)
{
    Fixture f;
    // Weak pointers show whether anything still owns the tweens once the handles in the block
    // below are gone.
    std::weak_ptr<TweenCore> finished;
    std::weak_ptr<TweenCore> killed;
    {
        Tween tween = Tweens::LocalMoveX(f.a.transform(), 1.0f, 0.1f);
        // The callback holds the tween that holds the callback, a cycle that reference counting
        // alone never frees. The manager has to break it when the tween ends.
        tween.OnComplete([tween] { (void)tween; });
        finished = tween.Core();
        Tween other = Tweens::LocalMoveX(f.b.transform(), 1.0f, 0.1f);
        other.OnKill([other] { (void)other; });
        other.Kill();
        killed = other.Core();
    }
    // Completes the first tween and gives the manager frames in which to let go of both.
    f.engine.Advance(0.2f);
    EXPECT_TRUE(finished.expired());
    EXPECT_TRUE(killed.expired());
}

namespace {
// Each N makes a separate type, and so a separate service in the engine.
template <int N>
struct LateProbe : EngineService {
    int lateCalls = 0;
    void OnLate() override { ++lateCalls; }
};

// The fold asks for the services one after another, and the engine makes each on first request.
template <int... N>
void MakeProbes(Engine& engine, std::integer_sequence<int, N...>)
{
    (engine.Service<LateProbe<N>>(), ...);
}
}

TEST(TweenManager, ACallbackMayMakeEngineServices)
{
    // Services made on first use inside a tween callback grow the engine's list during its walk.
    Fixture f;
    Tweens::LocalMoveX(f.a.transform(), 1.0f, 0.1f).OnComplete([&] {
        MakeProbes(f.engine, std::make_integer_sequence<int, 16>());
    });
    f.engine.Advance(0.1f);
    // Exactly one call means that a service made midway through the frame still gets that frame's
    // late call, and that the walk neither skips nor repeats it. Asking for the service here
    // returns the same instance, with its count.
    EXPECT_EQ(f.engine.Service<LateProbe<0>>().lateCalls, 1);
    EXPECT_EQ(f.engine.Service<LateProbe<15>>().lateCalls, 1);
}
