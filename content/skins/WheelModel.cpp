/*
 * Builds a wheel whose axle is the root's x axis. Cylinders run along y, so AlongX lays the round
 * parts over, while treads and spokes are spread by turning about x. Four meshes, one per
 * material, are made together behind WhileUsed and added at the root's centre, so turning the root
 * about x rolls the whole wheel. Tyre, rim, spokes and hub each reach further out along x than the
 * one before, which keeps the inner parts in view from both sides.
 */
#include "content/skins/WheelModel.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"
#include "util/WhileUsed.h"

namespace {
// Wide enough to hide the voxel's body behind it; the tread sinks a little into the cell.
constexpr float Radius = 0.6f;
constexpr float Width = 0.9f;
constexpr int Treads = 14;
constexpr int Spokes = 5;

// Turns a mesh built around y so that its axis lies along x.
glm::mat4 AlongX(const glm::vec3& offset = glm::vec3(0.0f))
{
    // The turn acts before the offset, so the offset is given in the wheel's own axes.
    return glm::rotate(glm::translate(glm::mat4(1.0f), offset), glm::half_pi<float>(), glm::vec3(0, 0, 1));
}

std::shared_ptr<const Mesh> TyreMesh()
{
    std::vector<Mesh::Part> parts{{Mesh::Cylinder(Radius - 0.03f, Width, 32), AlongX()}};
    const auto tread = Models::Box({Width * 0.96f, 0.07f, 0.13f}, 0.02f);
    for (int i = 0; i < Treads; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / Treads;
        glm::mat4 placement = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(1, 0, 0));
        // Pushed out along the turned y, a tread reaches from 0.525 to 0.595, so it is rooted in
        // the 0.57 tyre and rises 0.025 above it.
        placement = glm::translate(placement, glm::vec3(0.0f, Radius - 0.04f, 0.0f));
        parts.push_back({tread, placement});
    }
    return Mesh::Combine(parts, "WheelTyre");
}

std::shared_ptr<const Mesh> RimMesh()
{
    // Wider than the tyre by 0.02, so its ends aren't flush with the tyre's sides.
    std::vector<Mesh::Part> parts{{Mesh::Cylinder(0.38f, Width + 0.02f, 28), AlongX()}};
    return Mesh::Combine(parts, "WheelRim");
}

std::shared_ptr<const Mesh> SpokesMesh()
{
    std::vector<Mesh::Part> parts;
    const auto spoke = Models::Box({0.05f, 0.3f, 0.08f}, 0.015f);
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (Width * 0.5f + 0.02f);
        // A disc of radius 0.36 on the 0.38 rim leaves a narrow darker ring around it.
        parts.push_back({Mesh::Cylinder(0.36f, 0.02f, 28), AlongX({x, 0.0f, 0.0f})});
        for (int i = 0; i < Spokes; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / Spokes;
            glm::mat4 placement = glm::translate(glm::mat4(1.0f), glm::vec3(x + side * 0.02f, 0.0f, 0.0f));
            placement = glm::rotate(placement, angle, glm::vec3(1, 0, 0));
            // A length of 0.3 centred at 0.18 runs from 0.03 to 0.33: the inner end hides under
            // the 0.12 hub and the outer one stays within the disc.
            placement = glm::translate(placement, glm::vec3(0.0f, 0.18f, 0.0f));
            parts.push_back({spoke, placement});
        }
    }
    return Mesh::Combine(parts, "WheelSpokes");
}

struct Meshes {
    std::shared_ptr<const Mesh> tyre;
    std::shared_ptr<const Mesh> rim;
    std::shared_ptr<const Mesh> spokes;
    std::shared_ptr<const Mesh> hub;
};

Meshes MakeMeshes()
{
    return {TyreMesh(), RimMesh(), SpokesMesh(),
            Mesh::Combine({{Mesh::Cylinder(0.12f, Width + 0.16f, 20), AlongX()}}, "WheelHub")};
}
}

void WheelModel::Build(GameObject& root)
{
    static WhileUsed<Meshes> meshes(MakeMeshes);
    const auto held = meshes.Get();
    static const auto rubber = Models::LitMaterial({0.16f, 0.16f, 0.19f, 1.0f});
    static const auto silver = Models::LitMaterial({0.78f, 0.8f, 0.86f, 1.0f}, {0.08f, 0.08f, 0.1f, 1.0f});
    static const auto darkSilver = Models::LitMaterial({0.5f, 0.53f, 0.6f, 1.0f});
    static const auto red = Models::LitMaterial({0.9f, 0.16f, 0.14f, 1.0f}, {0.2f, 0.02f, 0.02f, 1.0f});
    Models::AddModel(root, "Tyre", WhileUsed<Meshes>::Share(held, held->tyre), rubber, glm::vec3(0.0f));
    Models::AddModel(root, "Rim", WhileUsed<Meshes>::Share(held, held->rim), darkSilver, glm::vec3(0.0f));
    Models::AddModel(root, "Spokes", WhileUsed<Meshes>::Share(held, held->spokes), silver, glm::vec3(0.0f));
    Models::AddModel(root, "Hub", WhileUsed<Meshes>::Share(held, held->hub), red, glm::vec3(0.0f));
}
