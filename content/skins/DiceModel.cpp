/*
 * Builds a die from one bevelled body and six thin quads laid just over it, so the pips come from
 * textures painted here and not from the mesh. The Placements table drives both loops: it picks
 * the pip texture for each material, then the place, turn and number of the quad that wears it.
 * Both loops use the same index, so materials and table must stay in step. Meshes and materials
 * are made once and passed to every die, while the face objects returned in Parts belong to one
 * die.
 */
#include "content/skins/DiceModel.h"
#include "content/CornersShader.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "util/Models.h"

namespace {
struct FacePlacement {
    int number;
    glm::vec3 outward;
    glm::vec3 up;
};

// A face's quad shows its front toward -z, so its forward points into the die. Opposite faces sum to 7.
constexpr FacePlacement Placements[] = {
    {1, {0, 1, 0}, {0, 0, 1}}, {6, {0, -1, 0}, {0, 0, -1}}, {2, {0, 0, -1}, {0, 1, 0}},
    {5, {0, 0, 1}, {0, 1, 0}}, {3, {-1, 0, 0}, {0, 1, 0}},  {4, {1, 0, 0}, {0, 1, 0}},
};

// Pip centres in 0 to 1 texture space; six is the default case, so a number outside 1 to 6 also
// gets six pips.
std::vector<glm::vec2> Pips(int number)
{
    const float l = 0.27f, m = 0.5f, h = 0.73f;
    switch (number) {
    case 1: return {{m, m}};
    case 2: return {{l, l}, {h, h}};
    case 3: return {{l, l}, {m, m}, {h, h}};
    case 4: return {{l, l}, {h, l}, {l, h}, {h, h}};
    case 5: return {{l, l}, {h, l}, {m, m}, {l, h}, {h, h}};
    default: return {{l, l}, {h, l}, {l, m}, {h, m}, {l, h}, {h, h}};
    }
}

std::shared_ptr<Texture> PipTexture(int number)
{
    const std::vector<glm::vec2> pips = Pips(number);
    const float radius = number == 1 ? 0.14f : 0.1f;
    return Models::Painted(
        64, 64,
        [&](glm::vec2 at) {
            float cover = 0.0f;
            // The ramp is one texel wide on the 64-texel picture: at radius 0.1 a distance of 0.1
            // gives 0.5, and half a texel further out gives 0.
            for (const glm::vec2& pip : pips)
                cover = std::max(cover, glm::clamp((radius - glm::distance(at, pip)) * 64.0f + 0.5f, 0.0f, 1.0f));
            // The one is red, as on real dice; the rest are deep navy.
            const glm::vec3 ink = number == 1 ? glm::vec3(0.78f, 0.1f, 0.12f) : glm::vec3(0.08f, 0.1f, 0.22f);
            return glm::vec4(ink, cover);
        },
        "DicePips" + std::to_string(number));
}
}

DiceModel::Parts DiceModel::Build(GameObject& root)
{
    static const auto body = Mesh::BevelledCube(Size, 0.14f, 3);
    static const auto faceMesh = Mesh::Quad(Size * 0.7f, Size * 0.7f);
    static const auto bodyMaterial = Models::LitMaterial({0.95f, 0.93f, 0.86f, 1.0f}, {0.06f, 0.06f, 0.05f, 1.0f});
    static const std::array<std::shared_ptr<Material>, 6> faceMaterials = [] {
        std::array<std::shared_ptr<Material>, 6> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            auto material = std::make_shared<Material>(CornersShader::Name());
            material->SetColor({0.97f, 0.95f, 0.89f, 1.0f});
            material->SetTexture("_MainTex", PipTexture(Placements[i].number));
            made[i] = material;
        }
        return made;
    }();

    Models::AddModel(root, "Body", body, bodyMaterial, glm::vec3(0.0f));
    Parts parts;
    for (std::size_t i = 0; i < parts.faces.size(); ++i) {
        const FacePlacement& placement = Placements[i];
        const std::string name = "Side" + std::to_string(placement.number);
        // The 0.004 lifts the quad off the body, so the two surfaces don't fight for depth.
        GameObject& face = Models::AddModel(root, name.c_str(), faceMesh, faceMaterials[i],
                                            placement.outward * (Size * 0.5f + 0.004f));
        face.transform().SetLocalRotation(Transform::LookRotation(-placement.outward, placement.up));
        // Slots follow Placements, not the pips: faces[1] carries the number 6.
        parts.faces[i] = {&face, face.GetComponent<MeshRenderer>(), placement.number};
    }
    return parts;
}
