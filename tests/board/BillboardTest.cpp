/*
 * Checks that a billboard faces the main camera once a frame has run, and that it keeps its
 * rotation when no camera was created. Each test builds its own Engine, places objects, runs
 * frames and then reads the transforms, since the turn happens inside Frame().
 */
#include "board/Billboard.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace {
void ExpectFacing(const Transform& flat, const Transform& view)
{
    const glm::vec3 away = glm::normalize(flat.Position() - view.Position());
    // Forward points away from the camera, so the picture looks the same way as the view does.
    // Both vectors have length one, so a dot product of 1 means they are parallel.
    EXPECT_NEAR(glm::dot(flat.Forward(), away), 1.0f, 1e-4f);
    // No roll against the view: the picture's right stays level with the camera's.
    EXPECT_NEAR(glm::dot(flat.Right(), view.Up()), 0.0f, 1e-4f);
    // A picture turned upside down would pass the level check above; this rules it out.
    EXPECT_GT(glm::dot(flat.Up(), view.Up()), 0.0f);
}
}

TEST(Billboard, TurnsToTheCameraInLateWork)
{
    Engine engine;
    GameObject& view = GameObject::Create("Main Camera");
    view.AddComponent<Camera>();
    view.transform().SetPosition({-9.0f, 12.0f, -9.0f});
    // The 5 degrees of roll set the camera's up apart from the world's, so a badge levelled
    // against the world would fail.
    view.transform().SetEulerAngles({50.0f, 45.0f, 5.0f});

    GameObject& badge = GameObject::Create("Badge");
    badge.transform().SetPosition({1.0f, 1.5f, 2.0f});
    badge.AddComponent<Billboard>();
    engine.Frame();
    ExpectFacing(badge.transform(), view.transform());

    // Whatever moves in the frame, the turn comes after it.
    struct Mover : Component {
        // The badge shifts in each Update, so a turn made before the move would aim from the old
        // place.
        void Update() override { transform().SetPosition(transform().Position() + glm::vec3(0.5f, 0.0f, -0.25f)); }
    };
    badge.AddComponent<Mover>();
    view.transform().SetPosition({-4.0f, 8.0f, -12.0f});
    engine.Frame();
    engine.Frame();
    ExpectFacing(badge.transform(), view.transform());
}

TEST(Billboard, WithoutACameraNothingTurns)
{
    Engine engine;
    GameObject& badge = GameObject::Create("Badge");
    badge.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    const glm::quat before = badge.transform().Rotation();
    badge.AddComponent<Billboard>();
    engine.Frame();
    // The comparison is exact: the rotation must be left alone, not recomputed to nearly the same
    // value.
    EXPECT_EQ(badge.transform().Rotation(), before);
}
