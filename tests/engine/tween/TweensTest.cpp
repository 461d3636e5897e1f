/*
 * Runs the tween helpers on real objects and compares the property they drive with a value worked
 * out by hand. An Engine is built before any object or tween, and game time passes only through
 * its Frame and Advance calls, so the tests decide how far a tween has run. Linear easing is set
 * where a value is checked midway, and the shake tests seed Random so that their paths can be
 * repeated. End values are compared exactly where the tween writes them directly, and within a
 * tolerance where rotations are involved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tweens.h"

namespace {

// Because the yaw is read off a rotated vector, whole turns vanish: a rotation of 360 degrees
// reads as 0 and one of 270 as -90. Zero is +z and 90 is +x.
float YawOf(const glm::quat& rotation)
{
    // The turn about world y of the forward axis, in (-180, 180].
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}

TEST(Tweens, TransformHelpersWriteTheirProperty)
{
    Engine engine;
    GameObject& parent = GameObject::Create("parent");
    // The offset parent makes world and local positions differ, so a helper that wrote the wrong
    // one would be noticed: world x 20 has to come out as local x 10.
    parent.transform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    GameObject& child = GameObject::Create("child", parent);
    Transform& t = child.transform();
    t.SetLocalPosition(glm::vec3(1.0f, 2.0f, 3.0f));

    Tweens::Move(t, glm::vec3(20.0f, 0.0f, 0.0f), 0.5f);
    Tweens::LocalMoveY(t, 7.0f, 0.5f);
    Tweens::Scale(t, 2.0f, 0.5f);
    // Scale drives all three axes to 2, and this later tween then overwrites z alone, which gives
    // (2, 2, 4).
    Tweens::ScaleZ(t, 4.0f, 0.5f);
    engine.Advance(0.5f);
    // Made later, LocalMoveY writes after Move in each step, keeping Move's x and z.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(10.0f, 7.0f, 0.0f));
    EXPECT_EQ(t.Position(), glm::vec3(20.0f, 7.0f, 0.0f));
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f, 2.0f, 4.0f));

    // The target is a world x, so the local x has to go to -10, while the y and z left by the
    // earlier tweens stay.
    Tweens::MoveX(t, 0.0f, 0.5f);
    engine.Advance(0.5f);
    EXPECT_EQ(t.Position(), glm::vec3(0.0f, 7.0f, 0.0f));
}

TEST(Tweens, RectTransformHelpers)
{
    Engine engine;
    GameObject& object = GameObject::Create("panel", nullptr, GameObject::TransformKind::Rect);
    auto& rect = object.TransformAs<RectTransform>();
    rect.SetAnchoredPosition3D(glm::vec3(1.0f, 2.0f, 3.0f));
    // Linear easing makes the halfway value easy to work out: from 2 to 20, half the time gives
    // 11. The size tween keeps its default ease and is therefore checked only at its end.
    Tweens::AnchorPosY(rect, 20.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::SizeDelta(rect, glm::vec2(300.0f, 50.0f), 1.0f);
    engine.Frame(0.5f);
    EXPECT_EQ(rect.AnchoredPosition3D(), glm::vec3(1.0f, 11.0f, 3.0f));
    engine.Frame(0.5f);
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(300.0f, 50.0f));
    Tweens::AnchorPos3D(rect, glm::vec3(0.0f), 0.25f);
    engine.Frame(0.25f);
    EXPECT_EQ(rect.AnchoredPosition3D(), glm::vec3(0.0f));
}

TEST(Tweens, RotationBeyondHalfATurn)
{
    struct Case {
        const char* name;
        RotateMode mode;
        glm::vec3 end;
        float yawAtQuarter;  // after 0.25 s of 1 s, linear
        float yawAtEnd;
    };
    // Fast treats 270 as the equal turn of -90, so a quarter of the time gives -22.5.
    // FastBeyond360 really goes through 270 degrees and gives 67.5 at that moment. Both end in the
    // same orientation, so only the sample taken on the way tells them apart.
    const Case cases[] = {
        {"full turn", RotateMode::FastBeyond360, {0, 360, 0}, 90.0f, 0.0f},
        {"full turn backwards", RotateMode::FastBeyond360, {0, -360, 0}, -90.0f, 0.0f},
        {"fast takes the short way", RotateMode::Fast, {0, 270, 0}, -22.5f, -90.0f},
        {"beyond takes the long way", RotateMode::FastBeyond360, {0, 270, 0}, 67.5f, -90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts the wheel unrotated, with no tween left from the case
        // before.
        Engine engine;
        Transform& t = GameObject::Create("wheel").transform();
        Tweens::Rotate(t, c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        engine.Frame(0.25f);
        EXPECT_NEAR(YawOf(t.Rotation()), c.yawAtQuarter, 1e-3f);
        engine.Frame(0.75f);
        EXPECT_NEAR(YawOf(t.Rotation()), c.yawAtEnd, 1e-3f);
    }
}

TEST(Tweens, RelativeQuaternionTurnsAboutTheObjectsOwnAxes)
{
    Engine engine;
    Transform& t = GameObject::Create("cube").transform();
    t.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));  // its up now points to -x
    // The order of multiplication matters here. Turning about the world's y instead would take the
    // forward axis from +z to +x, and the check below would fail.
    Tweens::LocalRotateQuaternion(t, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 0.5f).SetRelative();
    engine.Advance(0.5f);
    // Turning about its own up (world -x) takes its forward (world +z) to world +y.
    const glm::vec3 forward = t.LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(forward, glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST(Tweens, IncrementalRelativeRotationTicks)
{
    Engine engine;
    Transform& t = GameObject::Create("hand").transform();
    // Each loop adds another -15 degrees to where the last one ended, like the hand of a clock,
    // and a loop count of -1 never runs out.
    Tweens::LocalRotate(t, glm::vec3(0, 0, -15), 1.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetLoops(-1, LoopType::Incremental)
        .SetEase(Ease::OutExpo);
    // The half second first puts the later samples in the middle of a loop, so the check covers
    // the finished loops and the easing inside the current one.
    engine.Frame(0.5f);
    for (int i = 0; i < 29; ++i)
        engine.Frame(1.0f);  // 29.5 s
    // A turn by an angle a about z takes up to (-sin a, cos a), so atan2(-x, y) gives a back.
    const glm::vec3 hand = t.LocalRotation() * glm::vec3(0, 1, 0);
    const float angle = glm::degrees(std::atan2(-hand.x, hand.y));
    // 29 finished loops make -435 degrees, and the thirtieth is halfway through its time.
    const float expected = -15.0f * 29.0f - 15.0f * Evaluate(Ease::OutExpo, 0.5f);
    // The measured angle lies within half a turn of zero while the expected one is below -435, so
    // whole turns have to be taken out before the two are compared.
    EXPECT_NEAR(std::remainder(angle - expected, 360.0f), 0.0f, 1e-2f);
}

TEST(Tweens, ShakesEndWhereTheyStarted)
{
    Engine engine;
    Random::Seed(7);
    GameObject& block = GameObject::Create("block");
    Transform& t = block.transform();
    t.SetLocalPosition(glm::vec3(1.5f, 0.25f, -2.0f));
    const glm::quat rotation = Transform::Euler(glm::vec3(10, 20, 30));
    t.SetLocalRotation(rotation);
    GameObject& counter = GameObject::Create("counter", nullptr, GameObject::TransformKind::Rect);
    auto& rect = counter.TransformAs<RectTransform>();
    rect.SetAnchoredPosition3D(glm::vec3(12.0f, -4.0f, 1.0f));

    // Read back from the transform, so that the end is compared with the rotation it really held
    // before the shake.
    const glm::quat start = t.LocalRotation();
    Tweens::ShakePosition(t, 0.5f, 0.05f, 50, 90.0f, false, false);
    Tweens::ShakeRotation(t, 0.5f, 5.0f, 20, 90.0f, false);
    // At 2 s this is the longest of the three shakes, so waiting for it also lets the two 0.5 s
    // shakes finish before the final checks.
    Tween anchor = Tweens::ShakeAnchorPos(rect, 2.0f, 1.5f, 50, 90.0f, true, false);
    float farthest = 0.0f;
    bool moved = false;
    while (anchor.IsActive()) {
        engine.Frame();
        if (t.LocalPosition() != glm::vec3(1.5f, 0.25f, -2.0f))
            moved = true;
        farthest = std::max(farthest, glm::length(t.LocalPosition() - glm::vec3(1.5f, 0.25f, -2.0f)));
        EXPECT_EQ(rect.AnchoredPosition3D().z, 1.0f);  // an anchored shake stays in its plane
    }
    // Without this, a shake that did nothing would pass the other checks, since the block would be
    // at its start all along.
    EXPECT_TRUE(moved);
    // The strength bounds each axis separately, so the farthest corner is 0.05 times the square
    // root of 3, about 0.087, and not 0.05.
    EXPECT_LE(farthest, 0.05f * std::sqrt(3.0f) + 1e-5f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1.5f, 0.25f, -2.0f));
    // For unit quaternions a dot product of 1 means the same orientation.
    EXPECT_NEAR(glm::dot(t.LocalRotation(), start), 1.0f, 1e-6f);
    EXPECT_EQ(rect.AnchoredPosition3D(), glm::vec3(12.0f, -4.0f, 1.0f));
}

TEST(Tweens, VibratoIsOscillationsPerSecond)
{
    struct Case {
        float duration;
        int vibrato;
        int points;
    };
    // The count is duration times vibrato: 0.5 s at 50 gives 25, and 2 s at 50 gives 100. In the
    // last case the product is only 1, but two points are expected as the least a shake may have.
    const Case cases[] = {{0.5f, 50, 25}, {2.0f, 50, 100}, {0.5f, 20, 10}, {0.1f, 10, 2}};
    Engine engine;
    Transform& t = GameObject::Create("block").transform();
    for (const Case& c : cases) {
        Tween shake = Tweens::ShakePosition(t, c.duration, 1.0f, c.vibrato);
        // No frame has run, so the points must exist as soon as the tween is made. The cast
        // reaches the count, which belongs to ShakeTween and not to the general tween core.
        EXPECT_EQ(std::dynamic_pointer_cast<ShakeTween>(shake.Core())->PointCount(), c.points)
            << c.duration << " s at " << c.vibrato;
    }
}

TEST(Tweens, ShakesReplayWithTheSeed)
{
    auto path = [] {
        Engine engine;
        // Both calls build their own engine and seed again, so the second run starts from the same
        // state as the first.
        Random::Seed(42);
        Transform& t = GameObject::Create("block").transform();
        Tweens::ShakePosition(t, 0.5f, 1.0f, 20, 90.0f);
        std::vector<glm::vec3> points;
        for (int i = 0; i < 30; ++i) {
            engine.Frame();
            points.push_back(t.LocalPosition());
        }
        return points;
    };
    const std::vector<glm::vec3> first = path();
    EXPECT_EQ(first, path());
    // Two paths that never moved would also be equal; this rules that out.
    EXPECT_NE(first[5], glm::vec3(0.0f));
}

TEST(Tweens, ShakeSnapsToWholeUnits)
{
    Engine engine;
    Random::Seed(3);
    GameObject& counter = GameObject::Create("counter", nullptr, GameObject::TransformKind::Rect);
    auto& rect = counter.TransformAs<RectTransform>();
    // The start is deliberately not a whole number: the values shown on the way must be rounded,
    // yet the end must bring back 0.5 exactly.
    rect.SetAnchoredPosition(glm::vec2(0.5f, 0.5f));
    Tween shake = Tweens::ShakeAnchorPos(rect, 1.0f, 10.0f, 10, 90.0f, true);
    engine.Frame(0.33f);
    const glm::vec2 shown = rect.AnchoredPosition();
    EXPECT_EQ(shown, glm::round(shown));
    engine.Frame(1.0f);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(0.5f, 0.5f));
}
