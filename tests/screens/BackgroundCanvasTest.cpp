/*
 * Checks that the background writes its two gradient colours to the camera again on a frame,
 * whatever the camera held before, and keeps its plane distance tied to the far clip plane.
 */
#include "screens/BackgroundCanvas.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

TEST(BackgroundCanvas, KeepsTheCameraShowingItsGradientOneUnitShortOfTheFarPlane)
{
    Engine engine;
    auto& background = GameObject::Create("BackgroundCanvas").AddComponent<BackgroundCanvas>();
    const glm::vec4 bottom{0.1f, 0.2f, 0.3f, 1.0f};
    const glm::vec4 top{0.4f, 0.5f, 0.6f, 1.0f};
    background.SetColors(bottom, top);

    // A camera made later, or one whose background something else changed, shows the gradient again.
    auto& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
    // The distance follows this value: 250 - 1 = 249.
    camera.SetFarClipPlane(250.0f);
    engine.Frame();
    EXPECT_EQ(camera.BackgroundBottom(), bottom);
    EXPECT_EQ(camera.BackgroundTop(), top);
    EXPECT_FLOAT_EQ(background.PlaneDistance(), 249.0f);
    // One clear colour replaces both ends of the gradient, and the next frame has to put them
    // back.
    camera.SetClearColor(glm::vec4(1.0f));
    engine.Frame();
    EXPECT_EQ(camera.BackgroundTop(), top);
}
