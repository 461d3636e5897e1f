/*
 * Checks that a follower stands at its target's anchored position plus an offset, first with the
 * target at rest and then while a tween moves it. Both objects share one parent, so their anchored
 * positions can be compared directly.
 */
#include "screens/UIPositionTracker.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

TEST(UIPositionTracker, FollowsItsTargetAtItsOffsetEveryFrame)
{
    Engine engine;
    GameObject& parent = GameObject::Create("Panel", nullptr, GameObject::TransformKind::Rect);
    auto& target = GameObject::Create("Target", parent, GameObject::TransformKind::Rect).TransformAs<RectTransform>();
    auto& follower = GameObject::Create("Follower", parent, GameObject::TransformKind::Rect);
    auto& tracker = follower.AddComponent<UIPositionTracker>();
    tracker.SetTarget(&target);
    tracker.SetOffset({10.0f, -20.0f});
    target.SetAnchoredPosition({100.0f, 50.0f});
    engine.Frame();
    // The target's (100, 50) plus the offset (10, -20) gives (110, 30).
    EXPECT_EQ(follower.TransformAs<RectTransform>().AnchoredPosition(), glm::vec2(110.0f, 30.0f));

    // Linear from 100 to 200 in 1 s is 100 units a second, so the 2 units allowed below stand for
    // 0.02 s of lag.
    Tweens::AnchorPosX(target, 200.0f, 1.0f).SetEase(Ease::Linear);
    engine.Advance(0.5f);
    engine.Frame();
    // One frame behind the slide at most: the tracker reads before the tweens step.
    EXPECT_NEAR(follower.TransformAs<RectTransform>().AnchoredPosition().x, target.AnchoredPosition().x + 10.0f, 2.0f);
    // This runs well past the end of the slide; with the target at rest the lag is gone and the
    // position can be compared exactly.
    engine.Advance(1.0f);
    EXPECT_EQ(follower.TransformAs<RectTransform>().AnchoredPosition(), glm::vec2(210.0f, 30.0f));
}
