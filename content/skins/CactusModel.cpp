/*
 * Puts a cactus in a square planter, with the plant on a pivot of its own so that it can be
 * squashed and stretched while the pot stays still. Column and At supply the placed parts that
 * Cactus combines into one mesh; Build then sets the pot, rim and soil on the root, hangs plant
 * and flower under the pivot, and returns the pivot.
 */
#include "content/skins/CactusModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
constexpr float SoilY = 0.3f;

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

// A rounded column standing on the origin: a cylinder capped with a ball.
void Column(std::vector<Mesh::Part>& parts, glm::mat4 base, float radius, float height)
{
    // The cylinder is centred on its origin, hence the lift by half its height. Both moves are
    // multiplied onto the right of `base`, so they follow its axes. The ball adds its radius on
    // top: the trunk, 0.5 high with radius 0.16, ends at 0.66.
    parts.push_back({Mesh::Cylinder(radius, height, 20), glm::translate(base, {0.0f, height * 0.5f, 0.0f})});
    parts.push_back({Mesh::Sphere(radius, 20, 12), glm::translate(base, {0.0f, height, 0.0f})});
}

std::shared_ptr<const Mesh> Cactus()
{
    std::vector<Mesh::Part> parts;
    Column(parts, glm::mat4(1.0f), 0.16f, 0.5f);
    // Two arms: a short stub out to the side, then up.
    const glm::mat4 stub = glm::rotate(At(0.0f, 0.2f, 0.0f), glm::radians(90.0f), {0.0f, 0.0f, 1.0f});
    // A cylinder stands along y, so the quarter turn lays it along x. Being 0.4 long and centred
    // on the trunk, it ends at x = -0.2, exactly where the upright part of the arm begins.
    parts.push_back({Mesh::Cylinder(0.08f, 0.4f, 14), stub});
    Column(parts, At(-0.2f, 0.2f, 0.0f), 0.08f, 0.18f);
    // The second arm does the same along z, ending at z = -0.18, and starts 0.1 higher than the
    // first.
    const glm::mat4 stub2 = glm::rotate(At(0.0f, 0.3f, 0.0f), glm::radians(90.0f), {1.0f, 0.0f, 0.0f});
    parts.push_back({Mesh::Cylinder(0.075f, 0.36f, 14), stub2});
    Column(parts, At(0.0f, 0.3f, -0.18f), 0.075f, 0.14f);
    return Mesh::Combine(parts, "Cactus");
}
}

CactusModel::Parts CactusModel::Build(GameObject& root)
{
    static const auto planter = Mesh::BevelledCube(0.92f, 0.08f, 2);
    static const auto rim = Mesh::BevelledCube(1.0f, 0.04f, 2);
    static const auto soil = Models::Slab({{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}}, 0.04f);
    static const auto cactus = Cactus();
    static const auto flower = Mesh::Sphere(0.07f, 12, 8);
    static const auto potMaterial = Models::LitMaterial({0.84f, 0.43f, 0.24f, 1.0f}, {0.1f, 0.04f, 0.02f, 1.0f});
    static const auto soilMaterial = Models::LitMaterial({0.3f, 0.19f, 0.12f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    static const auto cactusMaterial = Models::LitMaterial({0.22f, 0.66f, 0.26f, 1.0f}, {0.02f, 0.08f, 0.02f, 1.0f});
    static const auto flowerMaterial = Models::LitMaterial({1.0f, 0.4f, 0.7f, 1.0f}, {0.2f, 0.05f, 0.1f, 1.0f});

    // The planter is squat and wide: its rim is a thin band a little wider than the pot.
    GameObject& pot = Models::AddModel(root, "Planter", planter, potMaterial, {0.0f, -0.09f, 0.0f});
    pot.transform().SetLocalScale({1.0f, 0.9f, 1.0f});
    GameObject& band = Models::AddModel(root, "Rim", rim, potMaterial, {0.0f, SoilY - 0.02f, 0.0f});
    band.transform().SetLocalScale({0.96f, 0.1f, 0.96f});
    // The pot is a solid block, so the soil has to top it to be seen: its upper face is at 0.34,
    // just over the rim's 0.33.
    Models::AddModel(root, "Soil", soil, soilMaterial, {0.0f, SoilY + 0.02f, 0.0f});

    // The pivot lies 0.01 below the soil's surface. Scaling it in y leaves the plant's foot in
    // place, and the flower, being a child too, stays on the tip.
    GameObject& origin = Models::AddPivot(root, "Origin", {0.0f, SoilY + 0.03f, 0.0f});
    origin.transform().SetLocalScale({OriginRestScaleXZ, 1.0f, OriginRestScaleXZ});
    Models::AddModel(origin, "Cactus", cactus, cactusMaterial, {0.0f, 0.0f, 0.0f});
    Models::AddModel(origin, "Flower", flower, flowerMaterial, {0.0f, 0.67f, 0.0f});
    return {&origin};
}
