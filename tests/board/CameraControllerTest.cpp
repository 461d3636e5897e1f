/*
 * Checks how CameraController sets the frame rate and places the camera around the board.
 * FrameBoard gets a pivot and a camera on its child object, and returns the distance between them;
 * the tests then judge the picture by projecting world points through the camera. The screen size
 * has to be set before FrameBoard, because the fit depends on the shape of the screen.
 */
#include "board/CameraController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

TEST(CameraController, AsksForSixtyFramesASecond)
{
    Engine engine;
    // Starts from another rate, so that the 60 below can only come from adding the component.
    Application::SetTargetFrameRate(30);
    GameObject::Create("Main Camera").AddComponent<CameraController>();
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST(CameraController, FramesTheBoardAndTheFallOnEveryScreen)
{
    const glm::vec2 screens[] = {{540.0f, 960.0f}, {1080.0f, 1920.0f}, {720.0f, 1600.0f}, {1280.0f, 720.0f}};
    for (const glm::vec2& screen : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + " x " + std::to_string(static_cast<int>(screen.y)));
        Engine engine;
        Camera::SetScreenSize(screen);
        GameObject& pivot = GameObject::Create("Camera Pivot");
        GameObject& view = GameObject::Create("Main Camera", pivot);
        Camera& camera = view.AddComponent<Camera>();
        view.AddComponent<CameraController>();
        const float distance = CameraController::FrameBoard(pivot.transform(), camera);
        EXPECT_GT(distance, 0.0f);
        // The clip planes must leave more than 8 units free on both sides of the pivot's distance.
        EXPECT_LT(camera.NearClipPlane(), distance - 8.0f);
        EXPECT_GT(camera.FarClipPlane(), distance + 8.0f);

        // Looking down 50 degrees, from over the (-x, -z) corner.
        const glm::vec3 forward = view.transform().Forward();
        EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 50.0f, 1e-3f);
        // Equal and positive x and z mean a view along the board's diagonal, a turn of 45 degrees.
        EXPECT_NEAR(forward.x, forward.z, 1e-5f);
        EXPECT_GT(forward.x, 0.0f);
        EXPECT_LT(view.transform().Position().x, -2.5f);
        EXPECT_LT(view.transform().Position().z, -2.5f);

        // The board's corners, and a piece at the top of its fall over any cell, are in the frame; one of them
        // touches the margin.
        std::vector<glm::vec3> points;
        // The step of 5 visits only -2.5 and 2.5, giving the four corners. With the 25 cells at
        // the fall height below, 29 points are tested.
        for (float x = -2.5f; x <= 2.5f; x += 5.0f)
            for (float z = -2.5f; z <= 2.5f; z += 5.0f)
                points.emplace_back(x, 0.0f, z);
        for (int x = -2; x <= 2; ++x)
            for (int z = -2; z <= 2; ++z)
                points.emplace_back(x, CameraController::FallHeight, z);
        float widest = 0.0f;
        for (const glm::vec3& world : points) {
            const glm::vec3 point = camera.WorldToViewportPoint(world);
            // A point behind the camera could still project into the frame, so its depth is
            // checked first.
            EXPECT_GT(point.z, 0.0f);
            // Viewport coordinates run from 0 to 1, so reach is 0 at the middle and 1 at the edge.
            // A point at x 0.95, y 0.5 has a reach of 0.9.
            const float reach = std::max(std::abs(point.x - 0.5f), std::abs(point.y - 0.5f)) * 2.0f;
            EXPECT_LE(reach, 1.0f - CameraController::FrameMargin + 1e-3f)
                << world.x << " " << world.y << " " << world.z;
            widest = std::max(widest, reach);
        }
        // The loop alone would accept a camera much too far away; this asks that the widest point
        // lies on the margin itself.
        EXPECT_NEAR(widest, 1.0f - CameraController::FrameMargin, 1e-3f) << "no farther back than needed";

        // The swipes' diagonals: +z goes to the upper left of the screen, +x to the upper right.
        const glm::vec3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        const glm::vec3 forwardCell = camera.WorldToScreenPoint({0.0f, 0.0f, 1.0f});
        const glm::vec3 rightCell = camera.WorldToScreenPoint({1.0f, 0.0f, 0.0f});
        EXPECT_LT(forwardCell.x, centre.x);
        EXPECT_GT(forwardCell.y, centre.y);
        EXPECT_GT(rightCell.x, centre.x);
        EXPECT_GT(rightCell.y, centre.y);
        EXPECT_NEAR(forwardCell.x - centre.x, centre.x - rightCell.x, 1e-2f) << "the two diagonals mirror each other";
        EXPECT_NEAR(forwardCell.y, rightCell.y, 1e-2f);
    }
}

TEST(CameraController, TurningThePivotTurnsTheView)
{
    Engine engine;
    GameObject& pivot = GameObject::Create("Camera Pivot");
    GameObject& view = GameObject::Create("Main Camera", pivot);
    Camera& camera = view.AddComponent<Camera>();
    const float distance = CameraController::FrameBoard(pivot.transform(), camera);
    // The view is a child of the pivot, so turning the pivot carries the camera round this point
    // without changing its distance.
    const glm::vec3 centre = pivot.transform().Position();

    // The camera orbits the board's middle as Origin leans the pivot.
    pivot.transform().SetEulerAngles({CameraController::Pitch + 3.0f, CameraController::Yaw - 3.0f, 0.0f});
    EXPECT_NEAR(glm::length(view.transform().Position() - centre), distance, 1e-3f);
    const glm::vec3 looking = glm::normalize(centre - view.transform().Position());
    // A dot product of 1 between two unit vectors means the same direction: the camera still faces
    // the pivot after the turn.
    EXPECT_NEAR(glm::dot(looking, view.transform().Forward()), 1.0f, 1e-5f);
}
