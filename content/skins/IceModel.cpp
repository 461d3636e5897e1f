/*
 * Stacks three still parts on the root: a bevelled block, a flat six-sided cap and a snowflake
 * merged into one mesh. Each is made on the first call and shared by later copies, and no handle
 * to a part is returned.
 */
#include "content/skins/IceModel.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
// Three bars crossing at 60 degrees, each with a pair of short twigs near both ends.
std::shared_ptr<const Mesh> Snowflake()
{
    const auto bar = Models::Slab({{-0.34f, -0.035f}, {0.34f, -0.035f}, {0.34f, 0.035f}, {-0.34f, 0.035f}}, 0.04f);
    const auto twig = Models::Slab({{-0.09f, -0.025f}, {0.09f, -0.025f}, {0.09f, 0.025f}, {-0.09f, 0.025f}}, 0.04f);
    std::vector<Mesh::Part> parts;
    for (int arm = 0; arm < 3; ++arm) {
        // Each bar runs through the centre, so turns of 0, 60 and 120 degrees make six arms.
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f * arm), {0.0f, 1.0f, 0.0f});
        parts.push_back({bar, turn});
        for (const float end : {-0.22f, 0.22f})
            for (const float side : {-1.0f, 1.0f}) {
                glm::mat4 placed = glm::translate(turn, {end, 0.0f, 0.0f});
                // The two ends mirror each other: 130 is 180 less 50, so twigs at either end slant
                // outward, away from the centre.
                placed = glm::rotate(placed, glm::radians(side * (end > 0.0f ? 50.0f : 130.0f)), {0.0f, 1.0f, 0.0f});
                // This shift acts first, along the twig's own length: it starts near the bar (0.07
                // - 0.09 = -0.02) and sticks out to 0.16.
                parts.push_back({twig, glm::translate(placed, {0.07f, 0.0f, 0.0f})});
            }
    }
    return Mesh::Combine(parts, "Snowflake");
}
}

void IceModel::Build(GameObject& root)
{
    static const auto block = Mesh::BevelledCube(0.92f, 0.2f, 4);
    // Six segments over a full turn are what make the disc a hexagon.
    static const auto cap = Models::Disc(0.4f, 0.05f, 0.0f, 6.2832f, 6);
    static const auto flake = Snowflake();
    static const auto iceMaterial = Models::LitMaterial({0.6f, 0.85f, 1.0f, 1.0f}, {0.1f, 0.22f, 0.32f, 1.0f});
    static const auto capMaterial = Models::LitMaterial({0.97f, 0.99f, 1.0f, 1.0f}, {0.3f, 0.32f, 0.34f, 1.0f});
    static const auto flakeMaterial = Models::LitMaterial({0.2f, 0.5f, 0.95f, 1.0f}, {0.04f, 0.1f, 0.25f, 1.0f});

    Models::AddModel(root, "Ice", block, iceMaterial, {0.0f, -0.04f, 0.0f});
    // A hexagon of snow on top, and the snowflake on the snow.
    Models::AddModel(root, "Snow", cap, capMaterial, {0.0f, 0.43f, 0.0f});
    Models::AddModel(root, "Snowflake", flake, flakeMaterial, {0.0f, 0.47f, 0.0f});
}
