/*
 * Checks the rotation conventions of Transform and the conversion between local and world poses
 * through a parent. Angles are in degrees, forward is +z and up is +y. World values are read
 * straight after the setters with no frame in between, so a pose must never be stale after a
 * parent or child changes.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
}

TEST(TransformTest, QuarterTurnAboutUpTurnsForwardToRight)
{
    ExpectNear(Transform::Euler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(Transform::Euler({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1});
    ExpectNear(Transform::Euler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(TransformTest, EulerAnglesRoundTrip)
{
    // The cases include angles beyond 180 degrees, which may come back as a different triple for
    // the same rotation.
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 200, 0}, {0, 0, 270}, {300, 90.5f, 10}};
    for (const glm::vec3& angles : cases) {
        SCOPED_TRACE(angles.x + angles.y + angles.z);
        const glm::quat q = Transform::Euler(angles);
        const glm::quat back = Transform::Euler(Transform::ToEuler(q));
        // The rotations are compared, not the angles. A quaternion and its negative describe the
        // same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
}

TEST(TransformTest, WorldPoseGoesThroughTheParents)
{
    Engine engine;
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale(glm::vec3(2));
    GameObject& child = GameObject::Create("child", parent);
    child.transform().SetLocalPosition({0, 0, 1});

    // The parent's scale, rotation and position apply in that order: (0, 0, 1) becomes (0, 0, 2),
    // then (2, 0, 0), then (3, 0, 0).
    ExpectNear(child.transform().Position(), {3, 0, 0});
    child.transform().SetPosition({1, 4, 0});
    // The way back undoes them in reverse: (1, 4, 0) less the parent's position is (0, 4, 0), the
    // turn about y leaves that alone, and halving gives (0, 2, 0).
    ExpectNear(child.transform().LocalPosition(), {0, 2, 0});
    ExpectNear(child.transform().Forward(), {1, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseByDefault)
{
    Engine engine;
    GameObject& a = GameObject::Create("a");
    a.transform().SetPosition({5, 0, 0});
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition({1, 1, 1});
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().Position(), {1, 1, 1});
    // The local position absorbs the change of parent: (1, 1, 1) - (5, 0, 0).
    ExpectNear(b.transform().LocalPosition(), {-4, 1, 1});
    // Passing false keeps the local position instead, so (-4, 1, 1) becomes the world position
    // once there is no parent. The object must also be back among the scene's roots.
    b.transform().SetParent(nullptr, false);
    ExpectNear(b.transform().Position(), {-4, 1, 1});
    EXPECT_EQ(engine.ActiveScene().RootCount(), 2u);
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget)
{
    Engine engine;
    GameObject& camera = GameObject::Create("camera");
    camera.transform().SetPosition({0, 10, -10});
    camera.transform().LookAt({0, 0, 0});
    ExpectNear(camera.transform().Forward(), glm::normalize(glm::vec3(0, -1, 1)));
    // Forward alone would also accept a camera rolled upside down.
    EXPECT_GT(camera.transform().Up().y, 0.0f);
}
