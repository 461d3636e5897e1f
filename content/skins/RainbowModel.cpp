/*
 * Builds a cloud and six nested half rings, each ring one mesh of short boxes. Build gets the
 * meshes through WhileUsed, then adds the cloud to the root and the rings to a turned Arch object,
 * so one rotation sets the whole arch. The rings share one centre and fit together only by their
 * radii. BandColors, band meshes and band materials are matched by index, with 0 the outermost.
 */
#include "content/skins/RainbowModel.h"

#include <array>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"
#include "util/WhileUsed.h"

namespace {
constexpr int Bands = 6;
constexpr float OuterRadius = 0.52f;
// Serves as both the thickness of a band and the step between radii, so neighbours touch: the
// first spans 0.52 to 0.455, the last 0.195 to 0.13.
constexpr float BandWidth = 0.065f;
constexpr float ArchBaseY = 0.2f;

const std::array<glm::vec4, Bands> BandColors{glm::vec4{0.93f, 0.16f, 0.16f, 1.0f}, {1.0f, 0.55f, 0.1f, 1.0f},
                                              {1.0f, 0.88f, 0.15f, 1.0f},           {0.2f, 0.75f, 0.3f, 1.0f},
                                              {0.2f, 0.45f, 0.95f, 1.0f},           {0.55f, 0.25f, 0.85f, 1.0f}};

// Half a ring in the xy plane: short boxes laid edge to edge along a semicircle.
std::shared_ptr<const Mesh> BandMesh(float radius)
{
    constexpr int Segments = 18;
    // The 1.08 makes neighbours overlap, which closes the wedges left by straight boxes on a curve
    // and by their rounded edges; at radius 0.52 a box is about 0.098 long.
    const float length = glm::pi<float>() * radius / Segments * 1.08f;
    const auto segment = Models::Box({length, BandWidth, 0.16f}, 0.01f);
    std::vector<Mesh::Part> parts;
    for (int i = 0; i < Segments; ++i) {
        // The half step centres each box in its slice: the angles run from -85 to 85 degrees about
        // straight up.
        const float angle = glm::pi<float>() * ((static_cast<float>(i) + 0.5f) / Segments - 0.5f);
        glm::mat4 placement = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 0, 1));
        placement = glm::translate(placement, glm::vec3(0.0f, radius - BandWidth * 0.5f, 0.0f));
        parts.push_back({segment, placement});
    }
    return Mesh::Combine(parts, "RainbowBand");
}

std::shared_ptr<const Mesh> CloudMesh()
{
    // A rounded block hides the voxel's body; the puffs on and around it make it a cloud.
    std::vector<Mesh::Part> parts{
        {Models::Box({0.94f, 0.86f, 0.94f}, 0.16f), glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.05f, 0.0f))}};
    const auto puff = Mesh::Sphere(0.25f, 18, 12);
    // The low puffs sit only on the -x and -z sides, the ones the camera sees.
    const glm::vec3 puffs[] = {{-0.24f, 0.22f, -0.24f}, {0.24f, 0.22f, -0.24f}, {-0.24f, 0.22f, 0.24f},
                               {0.24f, 0.22f, 0.24f},   {0.0f, 0.3f, 0.0f},     {0.0f, -0.1f, -0.36f},
                               {-0.36f, -0.1f, 0.0f},   {-0.3f, -0.25f, -0.3f}};
    for (const glm::vec3& at : puffs)
        parts.push_back({puff, glm::translate(glm::mat4(1.0f), at)});
    return Mesh::Combine(parts, "RainbowCloud");
}

struct Meshes {
    std::shared_ptr<const Mesh> cloud;
    std::array<std::shared_ptr<const Mesh>, Bands> bands;
};

Meshes MakeMeshes()
{
    Meshes made{CloudMesh(), {}};
    for (int i = 0; i < Bands; ++i)
        made.bands[static_cast<std::size_t>(i)] = BandMesh(OuterRadius - BandWidth * static_cast<float>(i));
    return made;
}
}

void RainbowModel::Build(GameObject& root)
{
    static WhileUsed<Meshes> meshes(MakeMeshes);
    const auto held = meshes.Get();
    static const auto white = Models::LitMaterial({0.97f, 0.98f, 1.0f, 1.0f}, {0.14f, 0.14f, 0.16f, 1.0f});
    static const auto colors = [] {
        std::array<std::shared_ptr<Material>, Bands> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = Models::LitMaterial(BandColors[i], BandColors[i] * glm::vec4(0.35f, 0.35f, 0.35f, 1.0f));
        return made;
    }();

    // Handed over through Share together with held, not as the bare pointer from the struct.
    Models::AddModel(root, "Cloud", WhileUsed<Meshes>::Share(held, held->cloud), white, glm::vec3(0.0f));
    // The arch stands across the screen: the camera looks along the board's (1, 0, 1) diagonal.
    GameObject& arch = GameObject::Create("Arch", root);
    arch.transform().SetLocalPosition({0.0f, ArchBaseY, 0.0f});
    arch.transform().SetLocalEulerAngles({40.0f, 45.0f, 0.0f});
    for (std::size_t i = 0; i < held->bands.size(); ++i)
        Models::AddModel(arch, "Band", WhileUsed<Meshes>::Share(held, held->bands[i]), colors[i], glm::vec3(0.0f));
}
