/*
 * Draws small meshes with the software rasteriser and reads back single pixels to check placement,
 * depth, edge coverage and blending. The two drawing tests share a camera looking straight down,
 * so expected pixels can be worked out from world x and z. The last test draws nothing: it checks
 * how an object tree is turned into a list of parts with placement and colours.
 */
#include "engine/render/SoftwareRaster.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {
// Looking straight down: world +x to the right of the picture, +z up it; 4 units across 40 pixels.
SoftwareRaster TopView()
{
    SoftwareRaster raster(40, 40, 2);
    raster.SetView(Transform::Euler({90.0f, 0.0f, 0.0f}), glm::vec3(0.0f), 4.0f);
    raster.SetLight({0.0f, 1.0f, 0.0f});
    return raster;
}

glm::mat4 At(const glm::vec3& position) { return glm::translate(glm::mat4(1.0f), position); }
}

TEST(SoftwareRaster, DrawsWhereTheViewPutsTheMeshNearerFacesInFront)
{
    SoftwareRaster raster = TopView();
    const auto cube = Mesh::BevelledCube(1.0f, 0.05f, 2);
    // The view has 10 pixels to the unit with the origin at pixel 20. The cube's centre falls at
    // 20 + 10.5 = 30.5 and its right side, at x = 1.55, on 35.5. Pixel 30 is therefore fully
    // covered and pixel 35 only in part; the extra 0.05 is what moves the side off a pixel
    // boundary.
    raster.DrawMesh(*cube, At({1.05f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f, 1.0f});
    // A green cube higher up over the same place hides the red; one lower down stays hidden.
    raster.DrawMesh(*cube, At({-1.0f, 2.0f, 0.0f}), {0.0f, 1.0f, 0.0f, 1.0f});
    // Drawn after the green cube and still hidden, so height decides what is seen and not the
    // order of the calls.
    raster.DrawMesh(*cube, At({-1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 1.0f, 1.0f});

    const glm::vec4 right = raster.Pixel(30, 20);
    const glm::vec4 left = raster.Pixel(10, 20);
    EXPECT_GT(right.x, 0.8f);
    EXPECT_FLOAT_EQ(right.w, 1.0f);
    EXPECT_GT(left.y, 0.8f);
    EXPECT_LT(left.z, 0.1f);
    // Nothing drawn at the top: clear.
    EXPECT_FLOAT_EQ(raster.Pixel(20, 2).w, 0.0f);
    // The cube's edge pixel is partly covered: supersampled.
    const glm::vec4 edge = raster.Pixel(35, 20);
    EXPECT_GT(edge.w, 0.0f);
    EXPECT_LT(edge.w, 1.0f);
}

TEST(SoftwareRaster, TranslucentColoursBlendOverWhatIsBehind)
{
    SoftwareRaster raster = TopView();
    const auto plane = Mesh::Plane(4.0f, 4.0f);
    raster.DrawMesh(*plane, glm::mat4(1.0f), {0.0f, 0.0f, 1.0f, 1.0f});
    // Drawn after the plane so that there is something to blend with. Half white over blue gives
    // red 0.5 * 1 + 0.5 * 0 = 0.5 and blue 0.5 * 1 + 0.5 * 1 = 1, while the alpha stays 1 over the
    // opaque plane.
    raster.DrawMesh(*Mesh::BevelledCube(1.0f, 0.05f, 2), At({0.0f, 0.5f, 0.0f}), {1.0f, 1.0f, 1.0f, 0.5f});
    const glm::vec4 middle = raster.Pixel(20, 20);
    EXPECT_NEAR(middle.x, 0.5f, 0.05f);
    EXPECT_NEAR(middle.z, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(middle.w, 1.0f);
    const auto texture = raster.MakeTexture("blend");
    EXPECT_EQ(texture->Width(), 40);
    EXPECT_EQ(texture->Height(), 40);
}

TEST(SoftwareRaster, CapturesAModelsMeshesWithTheirPlacesAndColours)
{
    Engine engine;
    GameObject& root = GameObject::Create("Model");
    root.transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    // An inactive model must be captured like an active one.
    root.SetActive(false);
    auto material = std::make_shared<Material>(Material::LitShader);
    material->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    material->SetColor("_Emission", {0.1f, 0.0f, 0.0f, 1.0f});
    GameObject& body = GameObject::Create("Body", root);
    body.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    body.AddComponent<MeshRenderer>(Mesh::BevelledCube(), material);

    const auto parts = SoftwareRaster::Capture(root);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    // The emission is kept as three components; the alpha given to the material is dropped.
    EXPECT_EQ(parts[0].emission, glm::vec3(0.1f, 0.0f, 0.0f));
    // Measured from the root, whatever the root's own place.
    EXPECT_EQ(glm::vec3(parts[0].placement[3]), glm::vec3(0.0f, 0.5f, 0.0f));
}
