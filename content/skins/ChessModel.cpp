/*
 * Builds a two-by-two-by-two checkered cube with a pawn on top. Squares is called once for each
 * colour and Pawn stacks its parts from the origin up; Build keeps the three meshes and their
 * materials in statics and hangs them on the root as three models.
 */
#include "content/skins/ChessModel.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
constexpr float Square = 0.46f;
// The block is two squares high and centred at -0.04, so its top is one square above that, at
// 0.42. The same -0.04 is written out in Build for both colours and has to change with this one.
constexpr float Top = -0.04f + Square;

// The four small cubes of one colour: the checker's corners whose coordinates' signs multiply to `sign`.
std::shared_ptr<const Mesh> Squares(float sign)
{
    static const auto cube = Mesh::BevelledCube(Square, 0.04f, 2);
    std::vector<Mesh::Part> parts;
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f})
                if (x * y * z == sign)
                    parts.push_back({cube, glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z) * (Square * 0.5f))});
    return Mesh::Combine(parts, sign > 0.0f ? "ChessLight" : "ChessDark");
}

// A pawn turned from stacked discs and a ball, standing on the origin.
std::shared_ptr<const Mesh> Pawn()
{
    auto at = [](float y) { return glm::translate(glm::mat4(1.0f), {0.0f, y, 0.0f}); };
    // The heights are the parts' centres. The base spans 0 to 0.08 and the next disc 0.08 to 0.14;
    // the ball, centred at 0.55 with radius 0.15, reaches down to 0.40 and so closes over the
    // collar.
    return Mesh::Combine({{Mesh::Cylinder(0.26f, 0.08f, 28), at(0.04f)},
                          {Mesh::Cylinder(0.2f, 0.06f, 28), at(0.11f)},
                          {Mesh::Cylinder(0.12f, 0.28f, 20), at(0.28f)},
                          {Mesh::Cylinder(0.17f, 0.04f, 24), at(0.43f)},
                          {Mesh::Sphere(0.15f, 20, 14), at(0.55f)}},
                         "Pawn");
}

std::shared_ptr<Material> ChessMaterial(const glm::vec4& color)
{
    auto material = Models::LitMaterial(color, {0.0f, 0.0f, 0.0f, 1.0f});
    material->SetFloat("_Inversion", 0.0f);
    return material;
}
}

void ChessModel::Build(GameObject& root)
{
    static const auto light = Squares(1.0f);
    static const auto dark = Squares(-1.0f);
    static const auto pawn = Pawn();
    static const auto lightMaterial = ChessMaterial({0.94f, 0.92f, 0.86f, 1.0f});
    static const auto darkMaterial = ChessMaterial({0.1f, 0.09f, 0.1f, 1.0f});
    static const auto pawnMaterial = ChessMaterial({0.97f, 0.95f, 0.9f, 1.0f});

    Models::AddModel(root, "LightSquares", light, lightMaterial, {0.0f, -0.04f, 0.0f});
    Models::AddModel(root, "DarkSquares", dark, darkMaterial, {0.0f, -0.04f, 0.0f});
    Models::AddModel(root, "Pawn", pawn, pawnMaterial, {0.0f, Top, 0.0f});
}
