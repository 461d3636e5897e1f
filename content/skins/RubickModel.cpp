/*
 * Makes three layer objects, each holding a mesh of black cubies and the sticker meshes that show
 * on that layer. Stickers are children of their layer, so turning one origin about y carries them
 * with it. Faces sets the order for both the sticker meshes and the colours, so an index means the
 * same side in each. The meshes come through WhileUsed, the materials are plain statics, and the
 * returned origins run from the lowest layer up.
 */
#include "content/skins/RubickModel.h"

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"
#include "util/WhileUsed.h"

namespace {
// Slightly larger than Cubie, which leaves a gap of 0.01 between neighbours.
constexpr float Step = 0.3f;
constexpr float Cubie = 0.29f;
constexpr float Sticker = 0.23f;
// Height of the lowest layer's centre: -0.5 + 0.15 + 0.01 = -0.34; the others are at -0.04 and
// 0.26.
constexpr float Lowest = -0.5f + Step * 0.5f + 0.01f;

struct FaceColor {
    glm::vec3 outward;
    glm::vec4 color;
};

const FaceColor Faces[] = {
    {{0, 1, 0}, {0.96f, 0.96f, 0.96f, 1.0f}}, {{0, -1, 0}, {1.0f, 0.86f, 0.1f, 1.0f}},
    {{-1, 0, 0}, {0.86f, 0.1f, 0.12f, 1.0f}}, {{1, 0, 0}, {1.0f, 0.5f, 0.05f, 1.0f}},
    {{0, 0, -1}, {0.1f, 0.35f, 0.9f, 1.0f}},  {{0, 0, 1}, {0.1f, 0.7f, 0.25f, 1.0f}},
};

// The nine cubies of one layer, as one mesh.
std::shared_ptr<const Mesh> LayerMesh()
{
    const auto cubie = Mesh::BevelledCube(Cubie, 0.03f, 2);
    std::vector<Mesh::Part> parts;
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z)
            parts.push_back({cubie, glm::translate(glm::mat4(1.0f), glm::vec3(x * Step, 0.0f, z * Step))});
    return Mesh::Combine(parts, "RubickLayer");
}

// The stickers of layer `layer` (0 lowest) that face `outward`, or none.
std::shared_ptr<const Mesh> StickerMesh(int layer, const glm::vec3& outward)
{
    // Only the top layer has stickers facing up and only the bottom one facing down; null tells
    // Build to add nothing, and 4 of the 18 slots are null.
    if ((outward.y > 0.5f && layer != 2) || (outward.y < -0.5f && layer != 0))
        return nullptr;
    // Thin along the normal and square across it: facing x gives 0.02 by 0.23 by 0.23.
    const glm::vec3 size = glm::abs(outward) * 0.02f + (glm::vec3(1.0f) - glm::abs(outward)) * Sticker;
    const auto plate = Models::Box(size, 0.008f);
    std::vector<Mesh::Part> parts;
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b) {
            // Places are measured from the layer's own centre, so an upward sticker is half a
            // cubie out while a sideways one must first cross a whole Step.
            glm::vec3 at(0.0f);
            if (outward.y != 0.0f)
                at = {a * Step, outward.y * (Cubie * 0.5f + 0.006f), b * Step};
            else if (outward.x != 0.0f) {
                // A side of one layer is a single row, so b counts once and three plates result,
                // against nine on the top.
                if (b != 0)
                    continue;
                at = {outward.x * (Step + Cubie * 0.5f + 0.006f), 0.0f, a * Step};
            } else {
                if (b != 0)
                    continue;
                at = {a * Step, 0.0f, outward.z * (Step + Cubie * 0.5f + 0.006f)};
            }
            parts.push_back({plate, glm::translate(glm::mat4(1.0f), at)});
        }
    return Mesh::Combine(parts, "RubickStickers");
}

struct Meshes {
    std::shared_ptr<const Mesh> layer;
    std::array<std::array<std::shared_ptr<const Mesh>, 6>, 3> stickers;
};

Meshes MakeMeshes()
{
    Meshes made{LayerMesh(), {}};
    for (int l = 0; l < 3; ++l)
        for (std::size_t f = 0; f < 6; ++f)
            made.stickers[static_cast<std::size_t>(l)][f] = StickerMesh(l, Faces[f].outward);
    return made;
}
}

RubickModel::Parts RubickModel::Build(GameObject& root)
{
    static WhileUsed<Meshes> meshes(MakeMeshes);
    const auto held = meshes.Get();
    static const auto black = Models::LitMaterial({0.07f, 0.07f, 0.08f, 1.0f});
    static const auto colors = [] {
        std::array<std::shared_ptr<Material>, 6> made;
        for (std::size_t f = 0; f < 6; ++f)
            made[f] = Models::LitMaterial(Faces[f].color, Faces[f].color * glm::vec4(0.15f, 0.15f, 0.15f, 1.0f));
        return made;
    }();

    Parts parts;
    for (int l = 0; l < 3; ++l) {
        const std::string name = "Origin" + std::to_string(l);
        GameObject& origin = GameObject::Create(name, root);
        origin.transform().SetLocalPosition({0.0f, Lowest + Step * static_cast<float>(l), 0.0f});
        Models::AddModel(origin, "Cubies", WhileUsed<Meshes>::Share(held, held->layer), black, glm::vec3(0.0f));
        for (std::size_t f = 0; f < 6; ++f)
            if (const auto& mesh = held->stickers[static_cast<std::size_t>(l)][f])
                Models::AddModel(origin, "Stickers", WhileUsed<Meshes>::Share(held, mesh), colors[f], glm::vec3(0.0f));
        parts.origins[static_cast<std::size_t>(l)] = &origin;
    }
    return parts;
}
