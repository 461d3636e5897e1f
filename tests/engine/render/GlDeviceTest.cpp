#include "engine/render/GlDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiDrawList.h"

// A real window on Mesa's offscreen driver (a software rasteriser, so partial redraws are on): what a
// frame drawn in part leaves in the window must be what drawing it whole gives.
TEST(GlDevicePartialRedraw, AFrameDrawnInPartLooksLikeOneDrawnWhole)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Application::Options options;
    options.size = {200, 300};
    options.multisampling = false;
    Application application(options);
    ASSERT_TRUE(application.Open()) << "no GL context with SDL_VIDEODRIVER=offscreen";
    Renderer& renderer = application.GetEngine().Service<Renderer>();
    UiDrawList ui;
    UiQuad badge;
    badge.min = {10, 10};
    badge.max = {40, 40};
    badge.color = {1.0f, 0.5f, 0.0f, 1.0f};
    ui.quads.push_back(badge);
    renderer.SetUiSource([&ui] { return &ui; });

    GameObject::Create("Camera").AddComponent<Camera>();
    auto material = std::make_shared<Material>(Material::LitShader);
    material->SetColor({0.9f, 0.3f, 0.2f, 1.0f});
    GameObject& left = GameObject::Create("Left");
    left.transform().SetPosition({-1.5f, 0.0f, 10.0f});
    left.AddComponent<MeshRenderer>(Mesh::BevelledCube(), material);
    GameObject& right = GameObject::Create("Right");
    right.transform().SetPosition({1.5f, 0.0f, 10.0f});
    right.AddComponent<MeshRenderer>(Mesh::BevelledCube(), std::make_shared<Material>(Material::LitShader));

    Engine& engine = application.GetEngine();
    // Small changes, each in a place of its own: the block slides, the badge moves. The first frames
    // are drawn whole; once every back buffer has had a whole frame, frames are drawn in part.
    for (int step = 1; step <= GlDevice::BackBuffers + 3; ++step) {
        left.transform().SetPosition({-1.5f, 0.15f * static_cast<float>(step), 10.0f});
        ui.quads[0].min.x += 3.0f;
        ui.quads[0].max.x += 3.0f;
        engine.Frame();
        ASSERT_TRUE(renderer.DrewLastFrame());
    }
    ASSERT_TRUE(renderer.ChangedArea());
    ASSERT_TRUE(renderer.Device()->DrewInPart());
    glm::ivec2 size{0};
    const std::vector<std::uint8_t> part = renderer.CaptureNow(1, size);
    renderer.Invalidate();
    engine.Frame();
    EXPECT_FALSE(renderer.Device()->DrewInPart());
    const std::vector<std::uint8_t> whole = renderer.CaptureNow(1, size);
    ASSERT_EQ(part.size(), whole.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < part.size(); ++i)
        differing += part[i] != whole[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}
