/*
 * Splits the brick into a body and a separate top, so the returned top can move while the body
 * stays put. The meshes and the one material are made on the first call and shared by later
 * bricks.
 */
#include "content/skins/LigoModel.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
constexpr float Size = 0.92f;
constexpr float BodyHeight = 0.74f;
constexpr float PlateHeight = 0.14f;
constexpr float StudHeight = 0.13f;

// Built upward from y = 0 at the plate's underside, so the top's position is the joint and it
// tilts about that plane.
std::shared_ptr<const Mesh> TopMesh()
{
    std::vector<Mesh::Part> parts{{Models::Box({Size, PlateHeight, Size}, 0.03f),
                                   glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, PlateHeight * 0.5f, 0.0f))}};
    const auto stud = Mesh::Cylinder(0.13f, StudHeight, 24);
    for (const float x : {-0.22f, 0.22f})
        for (const float z : {-0.22f, 0.22f})
            parts.push_back({stud, glm::translate(glm::mat4(1.0f), glm::vec3(x, PlateHeight + StudHeight * 0.5f, z))});
    return Mesh::Combine(parts, "LigoTop");
}
}

LigoModel::Parts LigoModel::Build(GameObject& root)
{
    static const auto body = Models::Box({Size, BodyHeight, Size}, 0.03f, "LigoBody");
    static const auto top = TopMesh();
    static const auto red = Models::LitMaterial({0.9f, 0.14f, 0.1f, 1.0f}, {0.16f, 0.02f, 0.01f, 1.0f});
    const float bodyBottom = -0.5f;
    Models::AddModel(root, "Body", body, red, {0.0f, bodyBottom + BodyHeight * 0.5f, 0.0f});
    // Rests on the body: -0.5 + 0.74 = 0.24.
    GameObject& plate = Models::AddModel(root, "Top", top, red, {0.0f, bodyBottom + BodyHeight, 0.0f});
    return {&plate};
}
