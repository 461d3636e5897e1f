/*
 * Builds the first-look scene, draws one frame and checks the result from three sides: the line
 * objects in the scene, the board's corners as the camera sees them and the renderer's counts for
 * that frame. It then clicks the button by name and reads the effect from both the scene and its
 * text.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "scene/FirstLookScene.h"

TEST(FirstLookScene, BoardLinesAndAButtonThatCountsClicks)
{
    Engine engine;
    UiSystem& ui = engine.Service<UiSystem>();
    Renderer& renderer = engine.Service<Renderer>();
    // Has to be set before the frame is drawn, as the uiQuads check below relies on the renderer
    // receiving the UI's draw list.
    renderer.SetUiSource([&ui] { return &ui.DrawList(); });
    FirstLookScene& scene = FirstLookScene::Build();
    engine.Frame();

    const auto lines = engine.ActiveScene().FindObjectsOfType<LineRenderer>();
    ASSERT_EQ(lines.size(), 12u);
    for (const LineRenderer* line : lines) {
        EXPECT_EQ(line->gameObject().Name(), "line");
        EXPECT_FLOAT_EQ(line->transform().Position().y, 0.01f);
    }
    // The whole board is in view: its four corners land inside the portrait screen.
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (const glm::vec3 corner : {glm::vec3(-2.5f, 0, -2.5f), glm::vec3(2.5f, 0, -2.5f), glm::vec3(-2.5f, 0, 2.5f),
                                   glm::vec3(2.5f, 0, 2.5f)}) {
        const glm::vec3 viewport = camera->WorldToViewportPoint(corner);
        EXPECT_GT(viewport.x, 0.0f);
        EXPECT_LT(viewport.x, 1.0f);
        // Tighter than the sides: a fifth of the screen's height stays free above and below the
        // board's corners.
        EXPECT_GT(viewport.y, 0.2f);
        EXPECT_LT(viewport.y, 0.8f);
    }
    EXPECT_LE(renderer.LastFrame().drawCalls, 40);
    EXPECT_GT(renderer.LastFrame().uiQuads, 0);

    ASSERT_TRUE(UiDriver::Click("PlayButton"));
    ASSERT_TRUE(UiDriver::Click("PlayButton"));
    EXPECT_EQ(scene.Clicks(), 2);
    EXPECT_EQ(UiDriver::Find<Text>("Status")->String(), "Play pressed 2 times");
}
