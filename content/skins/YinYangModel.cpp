/*
 * Assembles a coin of stacked discs above a bevelled cube. Build makes its meshes and materials
 * once, as function statics that later calls share, and hangs the coin's models on one pivot,
 * which it hands back so the coin can move without the body. Half gives both colours from one
 * recipe, mirrored by a sign.
 */
#include "content/skins/YinYangModel.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
using Models::Disc;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Radius = 0.36f;
constexpr float Thickness = 0.06f;
// Each layer stands a little proud of the one below, on both faces, so the coin reads from either side.
constexpr float Step = 0.006f;

glm::mat4 At(float z) { return glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, z}); }

// The two colours of the sign, each one mesh: a half coin, the other half's head and its own eye.
std::shared_ptr<const Mesh> Half(bool light)
{
    const float side = light ? 1.0f : -1.0f;
    // Light sweeps from -Pi/2 to Pi/2 and dark from Pi/2 to 3Pi/2, so the halves close the circle
    // without overlapping.
    const float from = light ? -Pi * 0.5f : Pi * 0.5f;
    // Thickness grows from 0.06 to 0.066 to 0.072, so the head covers the halves and the eye
    // covers the head. Light's head is at z -0.18 and its eye at +0.18, the middle of dark's head.
    return Mesh::Combine(
        {{Disc(Radius, Thickness, from, from + Pi), glm::mat4(1.0f)},
         {Disc(Radius * 0.5f, Thickness + Step, 0.0f, 2.0f * Pi), At(-side * Radius * 0.5f)},
         {Disc(Radius / 6.0f, Thickness + 2.0f * Step, 0.0f, 2.0f * Pi, 16), At(side * Radius * 0.5f)}},
        light ? "YinYangLight" : "YinYangDark");
}
}

YinYangModel::Parts YinYangModel::Build(GameObject& root)
{
    static const auto body = Mesh::BevelledCube(0.92f, 0.14f, 3);
    static const auto light = Half(true);
    static const auto dark = Half(false);
    // Thinner than the halves, so only the 0.03 beyond their edge shows.
    static const auto rim = Disc(Radius + 0.03f, Thickness - 0.01f, 0.0f, 2.0f * Pi, 48);
    static const auto bodyMaterial = Models::LitMaterial({0.74f, 0.09f, 0.12f, 1.0f}, {0.12f, 0.01f, 0.02f, 1.0f});
    static const auto lightMaterial = Models::LitMaterial({0.97f, 0.97f, 0.95f, 1.0f}, {0.15f, 0.15f, 0.14f, 1.0f});
    static const auto darkMaterial = Models::LitMaterial({0.06f, 0.06f, 0.08f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    static const auto rimMaterial = Models::LitMaterial({1.0f, 0.78f, 0.25f, 1.0f}, {0.2f, 0.12f, 0.02f, 1.0f});

    Models::AddModel(root, "Body", body, bodyMaterial, {0.0f, -0.04f, 0.0f});
    GameObject& icon = Models::AddPivot(root, "Icon", {0.0f, 0.42f + Thickness, 0.0f});
    Models::AddModel(icon, "Rim", rim, rimMaterial, {0.0f, 0.0f, 0.0f});
    Models::AddModel(icon, "Yang", light, lightMaterial, {0.0f, 0.0f, 0.0f});
    Models::AddModel(icon, "Yin", dark, darkMaterial, {0.0f, 0.0f, 0.0f});
    return {&icon};
}
