#include "engine/render/GlDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiQuadRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

// A real window on Mesa's offscreen driver (a software rasteriser, so partial redraws are on): what a
// frame drawn in part leaves in the window must be what drawing it whole gives.
namespace {
// A 200 × 300 window on the offscreen driver, without multisampling (so frames may be drawn in part).
std::unique_ptr<Application> OffscreenWindow()
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Application::Options options;
    options.size = {200, 300};
    options.multisampling = false;
    return std::make_unique<Application>(options);
}

// Two cubes and a badge in a small window, run until frames are drawn in part.
struct PartlyRedrawnWindow {
    PartlyRedrawnWindow()
    {
        application = OffscreenWindow();
        opened = application->Open();
        if (!opened)
            return;
        renderer = &application->GetEngine().Service<Renderer>();
        UiQuad badge;
        badge.min = {10, 10};
        badge.max = {40, 40};
        badge.color = {1.0f, 0.5f, 0.0f, 1.0f};
        ui.quads.push_back(badge);
        renderer->SetUiSource([this] { return &ui; });

        GameObject::Create("Camera").AddComponent<Camera>();
        auto material = std::make_shared<Material>(Material::LitShader);
        material->SetColor({0.9f, 0.3f, 0.2f, 1.0f});
        left = &GameObject::Create("Left");
        left->transform().SetPosition({-1.5f, 0.0f, 10.0f});
        left->AddComponent<MeshRenderer>(Mesh::BevelledCube(), material);
        GameObject& right = GameObject::Create("Right");
        right.transform().SetPosition({1.5f, 0.0f, 10.0f});
        right.AddComponent<MeshRenderer>(Mesh::BevelledCube(), std::make_shared<Material>(Material::LitShader));

        // Small changes, each in a place of its own: the block slides, the badge moves. The first frames
        // are drawn whole; once every back buffer has had a whole frame, frames are drawn in part.
        for (int step = 1; step <= GlDevice::BackBuffers + 3; ++step) {
            left->transform().SetPosition({-1.5f, 0.15f * static_cast<float>(step), 10.0f});
            MoveBadge();
            application->GetEngine().Frame();
        }
    }

    void MoveBadge()
    {
        ui.quads[0].min.x += 3.0f;
        ui.quads[0].max.x += 3.0f;
    }

    // The window as it stands, and as a whole frame draws it: the number of bytes that differ.
    std::size_t DifferingFromWhole()
    {
        glm::ivec2 size{0};
        const std::vector<std::uint8_t> part = renderer->CaptureNow(1, size);
        renderer->Invalidate();
        application->GetEngine().Frame();
        EXPECT_FALSE(renderer->Device()->DrewInPart());
        const std::vector<std::uint8_t> whole = renderer->CaptureNow(1, size);
        EXPECT_EQ(part.size(), whole.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < std::min(part.size(), whole.size()); ++i)
            differing += part[i] != whole[i] ? 1 : 0;
        return differing;
    }

    std::unique_ptr<Application> application;
    bool opened = false;
    Renderer* renderer = nullptr;
    UiDrawList ui;
    GameObject* left = nullptr;
};
}

TEST(GlDevicePartialRedraw, AFrameDrawnInPartLooksLikeOneDrawnWhole)
{
    PartlyRedrawnWindow window;
    ASSERT_TRUE(window.opened) << "no GL context with SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(window.renderer->DrewLastFrame());
    ASSERT_TRUE(window.renderer->ChangedArea());
    ASSERT_TRUE(window.renderer->Device()->DrewInPart());
    EXPECT_EQ(window.DifferingFromWhole(), 0u);
}

TEST(GlDevicePartialRedraw, AfterAFrameShownByCopyOnlyTheNewChangeIsDrawn)
{
    PartlyRedrawnWindow window;
    ASSERT_TRUE(window.opened) << "no GL context with SDL_VIDEODRIVER=offscreen";
    GlDevice& device = *window.renderer->Device();
    // Swapped, a back buffer may hold a frame from before: the block's last moves are drawn again too.
    window.MoveBadge();
    window.application->GetEngine().Frame();
    ASSERT_TRUE(device.DrewInPart());
    const glm::ivec4 caughtUp = device.LastPart();
    const glm::ivec4 badge = *window.renderer->ChangedArea();
    EXPECT_GT(caughtUp.z * caughtUp.w, 2 * badge.z * badge.w);

    // Copied, the back buffer holds the frame shown: the badge's move is all that is drawn.
    device.ShownByCopy();
    window.MoveBadge();
    window.application->GetEngine().Frame();
    ASSERT_TRUE(device.DrewInPart());
    EXPECT_EQ(device.LastPart(), *window.renderer->ChangedArea());
    EXPECT_EQ(window.DifferingFromWhole(), 0u) << "the back buffer kept the frame before, so nothing is missing";
}

TEST(GlDeviceCover, UnderASheetOverTheWholeWindowOnlyTheSheetAndWhatLiesOnItAreDrawn)
{
    const std::unique_ptr<Application> window = OffscreenWindow();
    Application& application = *window;
    ASSERT_TRUE(application.Open()) << "no GL context with SDL_VIDEODRIVER=offscreen";
    Renderer& renderer = application.GetEngine().Service<Renderer>();
    // A cube in the middle, under an opaque sheet with a mark on it.
    GameObject::Create("Camera").AddComponent<Camera>();
    GameObject& cube = GameObject::Create("Cube");
    cube.transform().SetPosition({0.0f, 0.0f, 5.0f});
    cube.AddComponent<MeshRenderer>(Mesh::BevelledCube(), std::make_shared<Material>(Material::LitShader));
    UiDrawList ui;
    UiQuad sheet;
    sheet.max = {200.0f, 300.0f};
    sheet.color = {0.2f, 0.4f, 0.6f, 1.0f};
    UiQuad mark;
    mark.min = {90.0f, 140.0f};
    mark.max = {110.0f, 160.0f};
    mark.color = {1.0f, 1.0f, 1.0f, 1.0f};
    ui.quads = {sheet, mark};
    renderer.SetUiSource([&ui] { return &ui; });
    GlDevice& device = *renderer.Device();
    Engine& engine = application.GetEngine();

    const auto pixelAt = [&](int x, int y) {
        const std::vector<std::uint8_t> pixels = device.ReadPixels({200, 300});
        const std::size_t at = (static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4;
        return glm::ivec3(pixels[at], pixels[at + 1], pixels[at + 2]);
    };
    const glm::ivec3 sheetColour(51, 102, 153);
    const auto near = [](glm::ivec3 a, glm::ivec3 b) {
        return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(1)));
    };
    const auto moveMarkAndDraw = [&] {
        mark.min.x += 2.0f;
        ui.quads[1] = mark;
        engine.Frame();
    };

    engine.Frame();
    EXPECT_EQ(device.LastDrawCalls(), 1) << "the first frame: the sheet and its mark, in one run";
    EXPECT_TRUE(near(pixelAt(100, 100), sheetColour));

    // The next frame that is drawn draws the scene once as well, into a pixel the sheet covers.
    moveMarkAndDraw();
    EXPECT_GT(device.LastDrawCalls(), 2);
    EXPECT_TRUE(near(pixelAt(0, 299), sheetColour)) << "the pixel at the bottom left";
    EXPECT_TRUE(near(pixelAt(100, 100), sheetColour));

    moveMarkAndDraw();
    EXPECT_EQ(device.LastDrawCalls(), 1) << "after that, again only the sheet";

    // A sheet the scene shows through is no cover.
    ui.quads[0].color.w = 0.5f;
    engine.Frame();
    EXPECT_GT(device.LastDrawCalls(), 2);
    EXPECT_FALSE(near(pixelAt(100, 150), sheetColour));
}

TEST(GlDeviceCover, OnlyAPlainOpaqueSquareQuadOverTheWholeScreenCovers)
{
    const glm::vec2 screen(200.0f, 300.0f);
    UiQuad whole;
    whole.max = screen;
    whole.color = {0.1f, 0.1f, 0.1f, 1.0f};
    UiQuad small = whole;
    small.min = {1.0f, 0.0f};
    UiQuad translucent = whole;
    translucent.color.w = 0.99f;
    UiQuad rounded = whole;
    rounded.cornerRadius = 4.0f;
    UiQuad clipped = whole;
    clipped.clip = {0.0f, 0.0f, 200.0f, 150.0f};
    UiQuad larger = whole;
    larger.min = {-10.0f, -10.0f};
    larger.max = {210.0f, 310.0f};
    struct Case {
        const char* name;
        std::vector<UiQuad> quads;
        std::optional<std::size_t> cover;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt},
        {"a sheet over the whole screen", {small, whole, small}, 1},
        {"the last of two sheets", {whole, small, larger, small}, 2},
        {"a sheet short of an edge", {small}, std::nullopt},
        {"a translucent sheet", {translucent}, std::nullopt},
        {"rounded corners", {rounded}, std::nullopt},
        {"clipped to half the screen", {clipped}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        list.quads = c.quads;
        EXPECT_EQ(UiQuadRenderer::LastCover(list, screen), c.cover);
    }
}

// A picture of a model nobody sees on screen (a skin in the store) leaves no copy of its meshes in the
// driver; a mesh the window draws keeps its copy, and a second picture uploads again and looks the same.
TEST(GlDevicePicture, MeshesUploadedForAPictureAloneAreFreedAfterIt)
{
    PartlyRedrawnWindow window;
    if (!window.opened)
        GTEST_SKIP() << "no offscreen GL";
    const std::size_t onScreen = window.renderer->Device()->UploadedMeshes();
    ASSERT_GT(onScreen, 0u);

    Scene stage("Picture");
    GameObject& root = GameObject::CreateRoot(stage, "Stage");
    auto material = std::make_shared<Material>(Material::LitShader);
    GameObject::Create("Ball", root).AddComponent<MeshRenderer>(Mesh::Sphere(0.8f, 24, 16), material);
    GameObject& cube = GameObject::Create("Cube", root);
    cube.transform().SetPosition({1.2f, 0.0f, 0.0f});
    cube.AddComponent<MeshRenderer>(Mesh::BevelledCube(), material);
    Renderer::PictureView view;
    view.view = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 6.0f));

    const std::vector<std::uint8_t> first = window.renderer->RenderPicture(stage, view, {64, 64});
    ASSERT_EQ(first.size(), 64u * 64u * 4u);
    std::size_t covered = 0;
    for (std::size_t i = 3; i < first.size(); i += 4)
        covered += first[i] > 0 ? 1 : 0;
    EXPECT_GT(covered, 64u * 64u / 10);
    EXPECT_EQ(window.renderer->Device()->UploadedMeshes(), onScreen);

    EXPECT_EQ(window.renderer->RenderPicture(stage, view, {64, 64}), first);
    EXPECT_EQ(window.renderer->Device()->UploadedMeshes(), onScreen);
    window.application->GetEngine().Frame();
    EXPECT_EQ(window.renderer->Device()->UploadedMeshes(), onScreen);
}

// A picture held as runs (a flat two-colour badge) draws as its pixels; once nothing has drawn it for a
// while its copy in the driver is freed, and drawing it again uploads it from the runs and looks the same.
TEST(GlDeviceTextures, APictureHeldAsRunsDrawsTheSameAfterItsCopyWasFreed)
{
    PartlyRedrawnWindow window;
    if (!window.opened)
        GTEST_SKIP() << "no offscreen GL";
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const bool left = (i / 4) % 64 < 32;
        rgba[i] = left ? 230 : 20;
        rgba[i + 1] = 40;
        rgba[i + 2] = left ? 20 : 230;
        rgba[i + 3] = 255;
    }
    const Texture badge(64, 64, rgba, "two colours");
    ASSERT_LT(badge.HeldBytes(), rgba.size() / 10);
    UiQuad quad;
    quad.min = {60, 100};
    quad.max = {124, 164};
    quad.texture = &badge;
    Engine& engine = window.application->GetEngine();
    const auto draw = [&] {
        window.renderer->Invalidate();
        engine.Frame();
    };

    window.ui.quads.push_back(quad);
    draw();
    glm::ivec2 size{0};
    const std::vector<std::uint8_t> first = window.renderer->CaptureNow(1, size);
    // Both halves are on screen.
    std::size_t red = 0;
    std::size_t blue = 0;
    for (std::size_t i = 0; i + 3 < first.size(); i += 4) {
        red += first[i] > 200 && first[i + 2] < 50 ? 1 : 0;
        blue += first[i + 2] > 200 && first[i] < 50 ? 1 : 0;
    }
    EXPECT_GT(red, 32u * 64u / 2);
    EXPECT_GT(blue, 32u * 64u / 2);
    const std::size_t uploaded = window.renderer->Device()->UploadedTextures();

    window.ui.quads.pop_back();
    for (int frame = 0; frame < 700; ++frame)
        draw();
    EXPECT_LT(window.renderer->Device()->UploadedTextures(), uploaded);

    window.ui.quads.push_back(quad);
    draw();
    EXPECT_EQ(window.renderer->Device()->UploadedTextures(), uploaded);
    EXPECT_EQ(window.renderer->CaptureNow(1, size), first);
}
