#include "content/skins/Dial.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// A hand lying along +y from the dial's centre (a slab in the xz plane turned to stand in xy).
std::shared_ptr<const Mesh> Hand(float length, float width, const char* name)
{
    const auto slab =
        Models::Slab({{-width, -0.05f}, {width, -0.05f}, {width * 0.4f, length}, {-width * 0.4f, length}}, 0.02f, name);
    return Mesh::Combine({{slab, glm::rotate(glm::mat4(1.0f), -Pi * 0.5f, {1.0f, 0.0f, 0.0f})}}, name);
}

// A coin standing in the xy plane, facing -z.
std::shared_ptr<const Mesh> Upright(float radius, float thickness, int segments)
{
    return Mesh::Combine({{Models::Disc(radius, thickness, 0.0f, 2.0f * Pi, segments),
                           glm::rotate(glm::mat4(1.0f), -Pi * 0.5f, {1.0f, 0.0f, 0.0f})}},
                         "UprightDisc");
}

}

Dial::Parts Dial::Add(GameObject& root, float radius, const glm::vec4& faceColor, const glm::vec4& handColor,
                      const glm::vec3& centre)
{
    static const auto longHand = Hand(0.28f, 0.035f, "LongHand");
    static const auto shortHand = Hand(0.18f, 0.045f, "ShortHand");
    static const auto pin = Upright(0.04f, 0.05f, 12);
    const auto face = Upright(radius, 0.02f, 40);
    const auto faceMaterial = Models::LitMaterial(faceColor, faceColor * 0.25f);
    const auto handMaterial = Models::LitMaterial(handColor, {0.0f, 0.0f, 0.0f, 1.0f});

    Models::AddModel(root, "Face", face, faceMaterial, centre);
    // The hands turn about their pivots; the long one in front of the short one.
    GameObject& shortArrow = Models::AddPivot(root, "ShortArrow", centre + glm::vec3(0.0f, 0.0f, -0.015f));
    Models::AddModel(shortArrow, "Hand", shortHand, handMaterial, {0.0f, 0.0f, 0.0f});
    GameObject& longArrow = Models::AddPivot(root, "LongArrow", centre + glm::vec3(0.0f, 0.0f, -0.03f));
    Models::AddModel(longArrow, "Hand", longHand, handMaterial, {0.0f, 0.0f, 0.0f});
    shortArrow.transform().SetLocalEulerAngles({0.0f, 0.0f, -120.0f});
    Models::AddModel(root, "Pin", pin, handMaterial, centre + glm::vec3(0.0f, 0.0f, -0.04f));
    return {&longArrow, &shortArrow};
}
