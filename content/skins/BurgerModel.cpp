/*
 * Stacks a burger from rounded boxes and balls, with the layers that fly in the idle as separate
 * children of the root. The lettuce, top bun and sesame are each combined into one mesh by a
 * helper, while Build keeps meshes and materials in statics, places the layers at their rest
 * heights and returns pointers to the moving ones. The bottom bun is not returned, and the seeds
 * hang under the top bun so that they follow it.
 */
#include "content/skins/BurgerModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "util/Models.h"

namespace {
// Local heights of the layers at rest, below their flights (1, 0.65, 0.45, 0.15).
constexpr float SalatY = -0.02f;
constexpr float CheeseY = 0.03f;
// The patty is 0.14 thick and so spans 0.04 to 0.18. It sinks 0.01 into the cheese below (top at
// 0.05) and 0.01 into the bun above (underside at 0.17), which leaves no gap at rest; a changed
// thickness needs new heights here.
constexpr float MeatY = 0.11f;
constexpr float BunY = 0.32f;
// Soft square buns, a little wider than the voxel's body so that they hide it.
constexpr float Width = 0.94f;

std::shared_ptr<const Mesh> LettuceMesh()
{
    std::vector<Mesh::Part> parts{{Models::Box({Width, 0.04f, Width}, 0.015f), glm::mat4(1.0f)}};
    const auto frill = Mesh::Sphere(0.09f, 10, 6);
    for (int i = 0; i < 16; ++i) {
        // Around the square's edge, four to a side.
        const int side = i / 4;
        // Four places per side, at -0.36, -0.12, 0.12 and 0.36. For i = 6 the side is 1 and
        // `along` is 0.12, so the ball sits at (0.47, 0, 0.12). The balls are 0.234 wide after
        // scaling, so at a spacing of 0.24 they nearly touch.
        const float along = -0.36f + 0.24f * static_cast<float>(i % 4);
        const float edge = Width * 0.5f;
        const glm::vec3 at = side == 0   ? glm::vec3(along, 0, -edge)
                             : side == 1 ? glm::vec3(edge, 0, along)
                             : side == 2 ? glm::vec3(-along, 0, edge)
                                         : glm::vec3(-edge, 0, -along);
        glm::mat4 placement = glm::translate(glm::mat4(1.0f), at + glm::vec3(0.0f, -0.01f, 0.0f));
        parts.push_back({frill, glm::scale(placement, glm::vec3(1.3f, 0.45f, 1.3f))});
    }
    return Mesh::Combine(parts, "BurgerLettuce");
}

std::shared_ptr<const Mesh> TopBunMesh()
{
    std::vector<Mesh::Part> parts{
        {Models::Box({Width, 0.3f, Width}, 0.15f), glm::mat4(1.0f)},
        {Mesh::Sphere(0.42f, 28, 16),
         glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.08f, 0.0f)), glm::vec3(1.0f, 0.25f, 1.0f))}};
    return Mesh::Combine(parts, "BurgerTopBun");
}

std::shared_ptr<const Mesh> SesameMesh()
{
    std::vector<Mesh::Part> parts;
    const auto seed = Mesh::Sphere(0.035f, 8, 5);
    const glm::vec2 spots[] = {{0.0f, 0.0f},    {0.2f, 0.1f},   {-0.18f, 0.15f}, {0.1f, -0.22f},
                               {-0.2f, -0.12f}, {0.28f, -0.1f}, {-0.05f, 0.3f},  {-0.3f, 0.05f}};
    for (const glm::vec2& spot : spots) {
        // On the dome's surface: the squashed sphere's height at that point.
        const float r2 = glm::dot(spot, spot) / (0.42f * 0.42f);
        // The dome is a ball of radius 0.42 squashed to a quarter, so it rises 0.105 above its
        // centre at 0.08. The spot (0.2, 0.1) gives r2 = 0.283 and y = 0.179, including 0.01 that
        // lifts the seed partly out of the bread. The max keeps a spot outside the radius from
        // taking the root of a negative number. These figures repeat the ones in TopBunMesh and
        // must change with them.
        const float y = 0.08f + 0.105f * std::sqrt(std::max(0.0f, 1.0f - r2)) + 0.01f;
        glm::mat4 placement = glm::translate(glm::mat4(1.0f), glm::vec3(spot.x, y, spot.y));
        placement = glm::rotate(placement, spot.x * 3.0f, glm::vec3(0, 1, 0));
        parts.push_back({seed, glm::scale(placement, glm::vec3(1.6f, 0.6f, 0.9f))});
    }
    return Mesh::Combine(parts, "BurgerSesame");
}
}

BurgerModel::Parts BurgerModel::Build(GameObject& root)
{
    static const auto bottomBun = Models::Box({Width, 0.44f, Width}, 0.15f, "BurgerBottomBun");
    static const auto lettuce = LettuceMesh();
    // Narrower than the bun until it is turned by 45 degrees: half its diagonal is then about
    // 0.57, past the bun's 0.47.
    static const auto cheese = Models::Box({0.8f, 0.04f, 0.8f}, 0.01f, "BurgerCheese");
    static const auto patty = Models::Box({Width + 0.02f, 0.14f, Width + 0.02f}, 0.06f, "BurgerPatty");
    static const auto topBun = TopBunMesh();
    static const auto sesame = SesameMesh();
    static const auto bread = Models::LitMaterial({0.86f, 0.58f, 0.26f, 1.0f}, {0.1f, 0.05f, 0.0f, 1.0f});
    static const auto green = Models::LitMaterial({0.35f, 0.78f, 0.22f, 1.0f}, {0.03f, 0.08f, 0.02f, 1.0f});
    static const auto yellow = Models::LitMaterial({1.0f, 0.8f, 0.15f, 1.0f}, {0.15f, 0.1f, 0.0f, 1.0f});
    static const auto brown = Models::LitMaterial({0.38f, 0.2f, 0.12f, 1.0f});
    static const auto white = Models::LitMaterial({0.98f, 0.95f, 0.85f, 1.0f}, {0.1f, 0.1f, 0.08f, 1.0f});

    Models::AddModel(root, "BottomBun", bottomBun, bread, {0.0f, -0.28f, 0.0f});
    GameObject& salat = Models::AddModel(root, "Salat", lettuce, green, {0.0f, SalatY, 0.0f});
    GameObject& slice = Models::AddModel(root, "Cheese", cheese, yellow, {0.0f, CheeseY, 0.0f});
    // Turned so that its corners hang over the bun toward the camera.
    slice.transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    GameObject& meat = Models::AddModel(root, "Meat", patty, brown, {0.0f, MeatY, 0.0f});
    GameObject& bun = Models::AddModel(root, "Bun", topBun, bread, {0.0f, BunY, 0.0f});
    // No offset, because the seeds' positions are already measured in the top bun's space.
    Models::AddModel(bun, "Sesame", sesame, white, glm::vec3(0.0f));
    // The order must match the fields of Parts. All four are the same pointer type, so a swapped
    // pair would still compile and animate the wrong layer.
    return {&salat, &slice, &meat, &bun};
}
