/*
 * Checks what the renderer decides to draw, without a graphics device: which items it lists and in
 * what order, how they merge into instanced batches, what floats each instance carries, and when a
 * frame or part of it needs drawing again. The fixture owns an engine, its Renderer service and a
 * camera; tests place objects in front of that camera. Some then call BuildFrame and read the
 * lists and batches, while others run whole engine frames and ask what was drawn.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/TestShader.h"

namespace {
// A camera at the origin looking along +z, and helpers to put things in front of it.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameObject& object = GameObject::Create("Camera");
        camera = &object.AddComponent<Camera>();
        camera->SetFarClipPlane(50.0f);
    }

    // A null mesh stands for the shared cube, so objects placed without one can fall into the same
    // batch. The component is returned so that a test can go on to change its material or switch
    // it off.
    MeshRenderer& Place(const char* name, const glm::vec3& position, const std::shared_ptr<Material>& material,
                        const std::shared_ptr<const Mesh>& mesh = nullptr)
    {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        return object.AddComponent<MeshRenderer>(mesh ? mesh : cube, material);
    }

    std::vector<std::string> Names(const std::vector<Renderer::DrawItem>& items) const
    {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item.source->gameObject().Name());
        return names;
    }

    // The engine has to be declared first: the renderer reference is initialised from it, and
    // since members are destroyed in reverse order, the mesh and material handles below are
    // released before it goes.
    Engine engine;
    Renderer& renderer = engine.Service<Renderer>();
    Camera* camera = nullptr;
    std::shared_ptr<const Mesh> cube = Mesh::BevelledCube();
    std::shared_ptr<Material> opaque = std::make_shared<Material>(GlowShader());
};
}

TEST_F(RendererTest, TransparentThingsGoBackToFront)
{
    auto faded = std::make_shared<Material>(Material::LitShader);
    faded->SetColor({1, 1, 1, 0.5f});
    Place("near", {0, 0, 3}, faded);
    Place("far", {0, 0, 12}, faded);
    Place("middle", {1, 0, 7}, faded);
    Place("solid", {0, 0, 5}, opaque);
    GameObject& spriteObject = GameObject::Create("sprite");
    spriteObject.transform().SetPosition({0, 0, 9});
    spriteObject.AddComponent<SpriteRenderer>(Texture::White());

    renderer.BuildFrame(camera);
    // Depths 12, 9, 7 and 3: the sprite is sorted in among the meshes by distance, not by kind or
    // by order of creation. An alpha of 0.5 is what puts the faded cubes in this list.
    EXPECT_EQ(Names(renderer.Transparent()), (std::vector<std::string>{"far", "sprite", "middle", "near"}));
    EXPECT_EQ(Names(renderer.Opaque()), (std::vector<std::string>{"solid"}));
    // Drawn after every opaque batch, with blending.
    const auto& batches = renderer.Frame().batches;
    ASSERT_FALSE(batches.empty());
    EXPECT_FALSE(batches.front().blend);
    EXPECT_TRUE(batches.back().blend);
}

TEST_F(RendererTest, BatchesShareMeshShaderAndTexture)
{
    // 25 blocks, each with its own material instance, are one instanced draw.
    for (int i = 0; i < 25; ++i)
        Place("block", {static_cast<float>(i % 5 - 2), 0, 10.0f + static_cast<float>(i / 5)}, opaque)
            .material()
            .SetFloat("_Saturation", static_cast<float>(i) / 25.0f);
    auto lit = std::make_shared<Material>(Material::LitShader);
    Place("other mesh", {0, 2, 10}, lit, Mesh::Sphere());
    renderer.BuildFrame(camera);
    ASSERT_EQ(renderer.Frame().batches.size(), 2u);
    // The order of the two batches is not part of the rule tested, so the blocks are found by
    // their shader.
    const std::size_t glow = opaque->ShaderIndex();
    const RenderBatch& blocks =
        renderer.Frame().batches[0].shader == glow ? renderer.Frame().batches[0] : renderer.Frame().batches[1];
    EXPECT_EQ(blocks.instances, 25);
    // Per instance: the matrix and the shader's seven values in its order; the last saturation is 24/25.
    const int stride = RenderFrame::InstanceFloats(glow);
    EXPECT_EQ(stride, 16 + 7 * 4);
    // Each slot takes four floats and a single value sits in the first of them. With a stride of
    // 44, block 24 starts at 24 * 44 = 1056; the matrix takes 16 more and six slots another 24, so
    // its saturation is float 1096 of the batch.
    const float saturation = renderer.Frame().instanceFloats[blocks.firstFloat + 24 * stride + 16 + 6 * 4];
    EXPECT_FLOAT_EQ(saturation, 24.0f / 25.0f);
    // "_PointRadius", the fifth slot, carries its default.
    EXPECT_FLOAT_EQ(renderer.Frame().instanceFloats[blocks.firstFloat + 16 + 4 * 4], 2.0f);
    EXPECT_EQ(renderer.LastFrame().drawCalls, 1 + 2);  // the background and two batches
}

TEST_F(RendererTest, LitInstancesCarryTheirGlowAndInversion)
{
    auto lit = std::make_shared<Material>(Material::LitShader);
    lit->SetColor("_Emission", {0.1f, 0.2f, 0.3f, 1.0f});
    Place("plain", {0, 0, 10}, lit);
    Place("inverted", {1, 0, 10}, lit).material().SetFloat("_Inversion", 1.0f);
    renderer.BuildFrame(camera);
    ASSERT_EQ(renderer.Frame().batches.size(), 1u);
    // Per instance: the matrix, then "_BaseColor", "_Emission", "_Inversion" and "_Offset" in their slots.
    const int stride = RenderFrame::InstanceFloats(Material::LitShaderIndex);
    // The only batch starts at float 0, so the first instance's emission follows 16 matrix floats
    // and 4 of base colour. Adding the stride reads the same slot of the second instance, whose
    // own material must still carry the emission set on the shared one.
    const float* glow = &renderer.Frame().instanceFloats[16 + 4];
    const float* inversion = &renderer.Frame().instanceFloats[16 + 8];
    EXPECT_FLOAT_EQ(glow[1], 0.2f);
    EXPECT_FLOAT_EQ(inversion[0], 0.0f);
    EXPECT_FLOAT_EQ(glow[stride + 2], 0.3f);
    EXPECT_FLOAT_EQ(inversion[stride], 1.0f);
}

TEST_F(RendererTest, LeavesOutWhatIsNotSeen)
{
    Place("seen", {0, 0, 10}, opaque);
    Place("beyond the far plane", {0, 0, 60}, opaque);
    Place("behind", {0, 0, -5}, opaque);
    Place("inactive", {0, 0, 10}, opaque).gameObject().SetActive(false);
    Place("disabled", {0, 0, 10}, opaque).SetEnabled(false);
    auto invisible = std::make_shared<Material>(Material::LitShader);
    // An alpha of zero has to keep the cube out of both lists, not just move it to the transparent
    // one.
    invisible->SetColor({1, 1, 1, 0});
    Place("faded out", {0, 0, 10}, invisible);
    Scene& other = engine.OpenScene("Other");
    GameObject::CreateRoot(other, "elsewhere").AddComponent<MeshRenderer>(cube, opaque);

    renderer.BuildFrame(camera);
    EXPECT_EQ(Names(renderer.Opaque()), (std::vector<std::string>{"seen"}));
    EXPECT_TRUE(renderer.Transparent().empty());
}

TEST_F(RendererTest, SharedMaterialUntilItsOwnIsAskedFor)
{
    MeshRenderer& first = Place("a", {0, 0, 10}, opaque);
    MeshRenderer& second = Place("b", {0, 0, 10}, opaque);
    EXPECT_EQ(first.SharedMaterial(), second.SharedMaterial());
    // The non-const access gives this renderer an instance of its own, which SharedMaterial()
    // returns from then on. Writing to it must leave the second renderer at the shader's default
    // of 0.
    first.material().SetFloat("_Saturation", 1.0f);
    EXPECT_TRUE(first.HasOwnMaterial());
    EXPECT_NE(first.SharedMaterial(), second.SharedMaterial());
    EXPECT_FLOAT_EQ(second.SharedMaterial()->GetFloat("_Saturation"), 0.0f);
    // Asking again gives the same instance.
    EXPECT_EQ(&first.material(), first.SharedMaterial().get());
}

TEST_F(RendererTest, GridLinesAreOneDrawAndTheUiCountsTextureRuns)
{
    auto lineMaterial = std::make_shared<Material>(Material::UnlitShader);
    for (int i = 0; i < 12; ++i) {
        GameObject& line = GameObject::Create("line");
        line.AddComponent<LineRenderer>(glm::vec3(-2.5f, 0, i * 0.5f), glm::vec3(2.5f, 0, i * 0.5f), 0.05f,
                                        lineMaterial);
        line.transform().SetPosition({0, -1, 8});
    }
    UiDrawList ui;
    auto glyphs = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    auto icons = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    // Plain quads join any run; only a change of picture starts a new draw.
    const Texture* glyphPage = glyphs.get();
    // The first four entries make one run on the glyph page, the icons and the plain quad after
    // them a second, and the last glyph quad a third. Going back to an earlier picture does not
    // rejoin its run, as that would change the painting order.
    for (const Texture* texture :
         std::vector<const Texture*>{nullptr, glyphPage, nullptr, glyphPage, icons.get(), nullptr, glyphPage}) {
        UiQuad quad;
        quad.texture = texture;
        ui.quads.push_back(quad);
    }
    // The renderer gets a pointer to this local list, and the quads hold plain texture pointers,
    // so the list and both textures must live through the frame built below.
    renderer.SetUiSource([&ui] { return &ui; });
    renderer.BuildFrame(camera);
    EXPECT_EQ(renderer.Frame().batches.size(), 1u);
    EXPECT_EQ(renderer.Frame().batches[0].instances, 12);
    EXPECT_EQ(renderer.LastFrame().uiQuads, 7);
    // The background, the one batch of twelve lines and the three texture runs.
    EXPECT_EQ(renderer.LastFrame().drawCalls, 1 + 1 + 3);
}

TEST_F(RendererTest, HeadlessFramesDrawNothingAndSaveNothing)
{
    Place("block", {0, 0, 10}, opaque);
    bool called = false;
    renderer.RequestCapture(1, [&](std::vector<std::uint8_t>, glm::ivec2) { called = true; });
    engine.Frame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(renderer.HasDevice());
    // The frame is still built and counted without a device; only drawing and reading back are
    // left out.
    EXPECT_EQ(renderer.LastFrame().opaqueItems, 1);
    glm::ivec2 size{0};
    EXPECT_TRUE(renderer.CaptureNow(1, size).empty());
}

TEST_F(RendererTest, AFrameThatWouldLookTheSameIsNotDrawnAgain)
{
    MeshRenderer& block = Place("block", {0, 0, 10}, opaque);
    UiDrawList ui;
    auto picture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    UiQuad quad;
    quad.texture = picture.get();
    ui.quads.push_back(quad);
    renderer.SetUiSource([&ui] { return &ui; });

    struct Case {
        const char* name;
        std::function<void()> change;  // null: nothing changes
        bool drawn;
    };
    const Case cases[] = {
        {"nothing changed", nullptr, false},
        {"a block moved",
         [&] {
             block.transform().SetPosition({0.5f, 0, 10});
         },
         true},
        {"a material value changed", [&] { block.SharedMaterial()->SetFloat("_Saturation", 0.5f); }, true},
        {"a UI quad faded", [&] { ui.quads[0].color.w = 0.5f; }, true},
        {"a picture was repainted",
         [&] {
             // The quad keeps the same texture pointer, so comparing quads alone would miss this
             // change; the pixels behind the pointer are new.
             picture->SetPixels({0, 0, 0, 255});
         },
         true},
        {"the camera moved",
         [&] {
             camera->transform().SetPosition({0, 1, 0});
         },
         true},
        {"the window was exposed", [&] { renderer.Invalidate(); }, true},
        {"the drawable was resized",
         [&] {
             renderer.SetDrawableSize({300, 400});
         },
         true},
    };
    engine.Frame();
    EXPECT_TRUE(renderer.DrewLastFrame()) << "the first frame";
    // The cases run in order on one scene and their changes add up. Each one is followed by a
    // second frame with no change, which must not be drawn: this shows that the new state was
    // remembered, and it leaves a settled start for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling an empty std::function would throw.
        if (c.change)
            c.change();
        engine.Frame();
        EXPECT_EQ(renderer.DrewLastFrame(), c.drawn);
        engine.Frame();
        EXPECT_FALSE(renderer.DrewLastFrame()) << "the frame after";
    }
    renderer.SetSkipUnchanged(false);
    engine.Frame();
    EXPECT_TRUE(renderer.DrewLastFrame()) << "every frame is drawn when asked";
}

TEST_F(RendererTest, OnlyWhatChangedIsTheChangedArea)
{
    // The two cubes stand on opposite sides of the view, so an area around the moving one can
    // leave the still one's centre out.
    MeshRenderer& block = Place("block", {-2, 0, 10}, opaque);
    Place("still", {2, 0, 10}, std::make_shared<Material>(Material::LitShader));
    UiDrawList ui;
    auto picture = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    UiQuad quad;
    // A box 50 wide and 60 tall. The area expected when it fades adds 2 pixels on every side: it
    // starts at (98, 198) and measures 54 by 64.
    quad.min = {100, 200};
    quad.max = {150, 260};
    quad.texture = picture.get();
    ui.quads.push_back(quad);
    renderer.SetUiSource([&ui] { return &ui; });
    const glm::vec2 screen(renderer.DrawableSize());
    // An area is x, y, width and height, so its far corner is (x + z, y + w); points on the edge
    // count as inside.
    const auto inside = [](const glm::ivec4& area, glm::vec2 point) {
        return point.x >= area.x && point.y >= area.y && point.x <= area.x + area.z && point.y <= area.y + area.w;
    };

    struct Case {
        const char* name;
        std::function<void()> change;
        bool part;                                     // drawn in part (else whole)
        std::function<void(const glm::ivec4&)> check;  // what the part holds
    };
    const Case cases[] = {
        {"a block moved: its old and new places, not the still one",
         [&] {
             block.transform().SetPosition({-2, 0.3f, 10});
         },
         true,
         [&](const glm::ivec4& area) {
             const auto onScreen = [&](glm::vec3 world) {
                 const glm::vec4 clip = camera->ViewProjectionMatrix() * glm::vec4(world, 1.0f);
                 // Dividing by w gives -1 to 1, which is halved and shifted to 0 to 1 and then
                 // scaled to pixels: a point on the camera's axis lands at half the width. y is
                 // not flipped, so it counts upwards from the bottom.
                 return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
             };
             EXPECT_TRUE(inside(area, onScreen({-2, 0, 10})));
             EXPECT_TRUE(inside(area, onScreen({-2, 0.3f, 10})));
             EXPECT_FALSE(inside(area, onScreen({2, 0, 10})));
         }},
        {"a quad faded: its box and a margin", [&] { ui.quads[0].color.w = 0.5f; }, true,
         [&](const glm::ivec4& area) { EXPECT_EQ(area, glm::ivec4(98, 198, 54, 64)); }},
        {"a picture was repainted",
         [&] {
             picture->SetPixels({0, 0, 0, 255});
         },
         false, nullptr},
        {"the camera moved",
         [&] {
             camera->transform().SetPosition({0, 1, 0});
         },
         false, nullptr},
        {"a quad came", [&] { ui.quads.push_back(quad); }, false, nullptr},
        {"the window was exposed", [&] { renderer.Invalidate(); }, false, nullptr},
    };
    engine.Frame();
    EXPECT_FALSE(renderer.ChangedArea()) << "the first frame";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        engine.Frame();
        ASSERT_TRUE(renderer.DrewLastFrame());
        // This must stop the test on a mismatch, because the check below dereferences the
        // optional. The cases drawn whole have no check function, so a part must never be looked
        // at for them.
        ASSERT_EQ(renderer.ChangedArea().has_value(), c.part);
        if (c.part)
            c.check(*renderer.ChangedArea());
    }
}
