/*
 * Checks the camera's conversions between world, viewport and screen against points worked out by
 * hand. Space is left-handed with +z ahead; viewport coordinates run from 0 to 1 and screen
 * coordinates in pixels, both from the bottom left, with the depth in z. The screen size is shared
 * by all cameras, so the fixture sets it to 540 by 960 around each test. The last test covers
 * which camera counts as the main one.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace {
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Camera::SetScreenSize({540.0f, 960.0f}); }
    void TearDown() override { Camera::SetScreenSize({540.0f, 960.0f}); }

    // Angles are in degrees, and the field of view is the vertical one. Each call makes a new
    // object, and the order of the calls matters to the test of Main.
    Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler, float fov = 60.0f)
    {
        GameObject& object = GameObject::Create("Camera");
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        Camera& camera = object.AddComponent<Camera>();
        camera.SetFieldOfView(fov);
        return camera;
    }

    Engine engine;
};
}

TEST_F(CameraTest, ProjectsKnownPointsLeftHanded)
{
    // At 90 degrees half the view's height equals the depth, because tan(45) is 1, which makes the
    // edges easy to work out.
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
    const float aspect = 540.0f / 960.0f;
    struct Case {
        const char* name;
        glm::vec3 world;
        glm::vec3 viewport;
    };
    // At depth 10 the view reaches 10 up and 10 * 0.5625 = 5.625 to the right, so those points
    // land on viewport 1. A point behind still projects, and its negative depth is the sign to
    // look for.
    const Case cases[] = {
        {"straight ahead is the centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"+x is to the right", {10 * aspect, 0, 10}, {1.0f, 0.5f, 10}},
        {"+y is up", {0, 10, 10}, {0.5f, 1.0f, 10}},
        {"-y is down", {0, -5, 5}, {0.5f, 0.0f, 5}},
        {"behind has a negative depth", {0, 0, -4}, {0.5f, 0.5f, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    }
    // The top right corner of the view at depth 10 is pixel (540, 960), so screen y grows upwards.
    ExpectNear(camera.WorldToScreenPoint({10 * aspect, 10, 10}), {540, 960, 10});
}

TEST_F(CameraTest, TurnedCameraFollowsTheTransform)
{
    // Turned +90 degrees about y the camera looks along +x, and +z is on its left.
    Camera& camera = MakeCamera({1, 2, 3}, {0, 90, 0});
    // The point lies 10 units along +x from the camera, so it is in the centre at depth 10. Moving
    // it 2 units along z then shifts it to one side.
    ExpectNear(camera.WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
    EXPECT_LT(camera.WorldToViewportPoint({11, 2, 5}).x, 0.5f);
    EXPECT_GT(camera.WorldToViewportPoint({11, 2, 1}).x, 0.5f);
}

TEST_F(CameraTest, ScreenRaysAndScreenPointsRoundTrip)
{
    Camera& camera = MakeCamera({-3, 6, -3}, {50, 45, 0}, 34.0f);
    const glm::vec3 points[] = {{0, 0, 0}, {2, 0, -2}, {-2, 0.5f, 2}, {1.5f, 3, 0.5f}};
    for (const glm::vec3& point : points) {
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        // The depth in screen.z is what makes this reversible; x and y alone only give a ray.
        ExpectNear(camera.ScreenToWorldPoint(screen), point);
        const Camera::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        // Projects the point onto the ray. The dot product is a distance because the direction has
        // length 1, and the result equals the point only if the ray passes through it.
        const glm::vec3 closest = ray.GetPoint(glm::dot(point - ray.origin, ray.direction));
        ExpectNear(closest, point);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
    // Rays start on the near plane.
    const Camera::Ray centre = camera.ScreenPointToRay({270, 480});
    // Measured along the camera's forward axis, since the near plane is flat and lies at that
    // distance for every pixel.
    EXPECT_NEAR(glm::dot(centre.origin - camera.transform().Position(), camera.transform().Forward()),
                camera.NearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, ScreenSizeScalesScreenPoints)
{
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Set after the camera was made, so an existing camera has to pick up the new size. The centre
    // moves from (270, 480) to (540, 960).
    Camera::SetScreenSize({1080, 1920});
    ExpectNear(camera.WorldToScreenPoint({0, 0, 5}), {540, 960, 5});
    EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The camera made first wins while both are enabled.
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Deactivating the object takes its camera out of the running just as disabling the component
    // does, which leaves none.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
