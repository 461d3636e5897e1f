#include "content/skins/HipnosisModel.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "util/Models.h"

namespace {
constexpr float Size = 0.92f;

// A two-armed spiral in violet and white that fades to violet at the edges, so the wrap of the
// scrolling texture shows no seam.
std::shared_ptr<Texture> Spiral()
{
    auto texture = Models::Painted(
        128, 128,
        [](glm::vec2 at) {
            const glm::vec2 d = at - glm::vec2(0.5f);
            const float r = glm::length(d) * 2.0f;
            const float angle = std::atan2(d.y, d.x);
            const float arms = 0.5f + 0.5f * std::sin(2.0f * angle + r * 14.0f);
            const float stripe = glm::smoothstep(0.35f, 0.65f, arms);
            const float edge = 1.0f - glm::smoothstep(0.78f, 0.98f, r);
            const glm::vec3 violet(0.36f, 0.12f, 0.62f);
            const glm::vec3 light(0.98f, 0.92f, 1.0f);
            return glm::vec4(glm::mix(violet, light, stripe * edge), 1.0f);
        },
        "HipnosisSpiral");
    texture->SetRepeat(true);
    return texture;
}

MeshRenderer* Face(GameObject& root, const char* name, const glm::vec3& outward, const glm::vec3& up)
{
    static const auto quad = Mesh::Quad(Size * 0.8f, Size * 0.8f);
    static const auto texture = Spiral();
    auto material = Models::LitMaterial(glm::vec4(1.0f), {0.12f, 0.08f, 0.16f, 1.0f});
    material->SetTexture("_MainTex", texture);
    GameObject& face = Models::AddModel(root, name, quad, material, outward * (Size * 0.5f + 0.004f));
    face.transform().SetLocalRotation(Transform::LookRotation(-outward, up));
    return face.GetComponent<MeshRenderer>();
}
}

HipnosisModel::Parts HipnosisModel::Build(GameObject& root)
{
    static const auto body = Mesh::BevelledCube(Size, 0.1f, 3);
    static const auto violet = Models::LitMaterial({0.3f, 0.1f, 0.5f, 1.0f}, {0.06f, 0.02f, 0.1f, 1.0f});
    Models::AddModel(root, "Body", body, violet, glm::vec3(0.0f));
    // The camera looks from the board's -x, -z corner: -x is the face on the screen's left, -z on its right.
    Parts parts;
    parts.left = Face(root, "LeftSpiral", {-1, 0, 0}, {0, 1, 0});
    parts.right = Face(root, "RightSpiral", {0, 0, -1}, {0, 1, 0});
    parts.top = Face(root, "TopSpiral", {0, 1, 0}, {0, 0, 1});
    return parts;
}
