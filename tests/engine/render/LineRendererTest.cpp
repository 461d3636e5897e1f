/*
 * Builds line ribbons on game objects and checks the four corners LineRenderer::Ribbon returns for
 * a given camera position. Corners 0 and 1 straddle the start, 2 and 3 the end, so subtracting
 * within a pair gives the width and averaging it gives the end point. The first test varies line
 * and camera, the second varies the object's transform.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"

namespace {
struct RibbonCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 end;
    glm::vec3 camera;
};
}

TEST(LineRenderer, RibbonFacesTheCameraWithItsWidth)
{
    Engine engine;
    // The last two cases put the camera on the line's own axis, where the cross product of line
    // and view is zero. A side 0.2 wide must still come out.
    const RibbonCase cases[] = {
        {"a grid line seen from above and in front", {-2.5f, 0, 0.5f}, {2.5f, 0, 0.5f}, {-10, 15, -10}},
        {"a line along z", {0.5f, 0, -2.5f}, {0.5f, 0, 2.5f}, {3, 4, -8}},
        {"seen end-on", {0, 0, 0}, {0, 0, 5}, {0, 0, -10}},
        {"vertical, seen end-on from above", {0, 0, 0}, {0, 3, 0}, {0, 10, 0}},
    };
    for (const RibbonCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = GameObject::Create("line");
        auto& line = object.AddComponent<LineRenderer>(c.start, c.end, 0.2f, nullptr);
        const auto corners = line.Ribbon(c.camera);
        const glm::vec3 side = corners[1] - corners[0];
        EXPECT_NEAR(glm::length(side), 0.2f, 1e-5f);
        // Both ends must share one side vector, in length and direction, or the ribbon would taper
        // or twist.
        EXPECT_NEAR(glm::length((corners[3] - corners[2]) - side), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(side, c.end - c.start), 0.0f, 1e-5f);
        // Centred on the line's ends.
        EXPECT_NEAR(glm::length((corners[0] + corners[1]) * 0.5f - c.start), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length((corners[2] + corners[3]) * 0.5f - c.end), 0.0f, 1e-5f);
        // The ribbon's face turns toward the camera: its width is across the view.
        EXPECT_NEAR(glm::dot(side, c.camera - (c.start + c.end) * 0.5f), 0.0f, 1e-4f);
    }
}

TEST(LineRenderer, PointsFollowTheTransform)
{
    Engine engine;
    GameObject& container = GameObject::Create("Lines");
    container.transform().SetPosition({0, 0, 1});
    GameObject& object = GameObject::Create("line");
    auto& line = object.AddComponent<LineRenderer>(glm::vec3(-2.5f, 0, 0), glm::vec3(2.5f, 0, 0), 0.1f, nullptr);
    object.transform().SetPosition({0, 0.01f, 0});
    object.transform().SetParent(&container.transform(), true);
    const auto corners = line.Ribbon({0, 10, -10});
    // The container shifts along z alone, so y shows the object's own 0.01 and x the unshifted end
    // at 2.5.
    EXPECT_NEAR(((corners[0] + corners[1]) * 0.5f).y, 0.01f, 1e-6f);
    EXPECT_NEAR(((corners[2] + corners[3]) * 0.5f).x, 2.5f, 1e-6f);
    line.SetPoints({0, 0, 0}, {0, 0, 1});
    // EndPoint gives back the point as set, without the transform's offset of 0.01 in y.
    EXPECT_EQ(line.EndPoint(), glm::vec3(0, 0, 1));
}
