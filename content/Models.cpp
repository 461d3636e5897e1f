/*
 * Helpers that model builders share: they attach a mesh to a new child object, make lit materials
 * and bevelled boxes, and paint textures from a function.
 */
#include "content/Models.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

GameObject& Models::AddModel(GameObject& parent, const char* name, std::shared_ptr<const Mesh> mesh,
                             std::shared_ptr<Material> material, const glm::vec3& localPosition)
{
    GameObject& model = GameObject::Create(name, parent);
    model.transform().SetLocalPosition(localPosition);
    model.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return model;
}

// Each call makes a new material, so callers that want to share one must keep the result.
std::shared_ptr<Material> Models::LitMaterial(const glm::vec4& color, const glm::vec4& emission)
{
    auto material = std::make_shared<Material>(Material::LitShader);
    material->SetColor(color);
    material->SetColor("_Emission", emission);
    return material;
}

// The bevel is cut on a unit cube and then stretched with it, so it is exact on the shortest side
// and wider along the others. A 0.94 x 0.3 x 0.94 box with bevel 0.15 asks for 0.5, is capped at
// 0.45, and gets 0.135 in height and 0.423 across. No side may be zero.
std::shared_ptr<const Mesh> Models::Box(const glm::vec3& size, float bevel, const std::string& name)
{
    const float smallest = std::min({size.x, size.y, size.z});
    const auto cube = Mesh::BevelledCube(1.0f, std::min(0.45f, bevel / smallest), 3);
    return Mesh::Combine({{cube, glm::scale(glm::mat4(1.0f), size)}}, name);
}

std::shared_ptr<Texture> Models::Painted(int width, int height, const std::function<glm::vec4(glm::vec2)>& paint,
                                         const std::string& name)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres: a width of 2 gives 0.25 and 0.75.
            const glm::vec2 at((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            // Clamped first, because converting an out-of-range float to a byte is undefined.
            const glm::vec4 color = glm::clamp(paint(at), 0.0f, 1.0f);
            for (int channel = 0; channel < 4; ++channel)
                pixels.push_back(static_cast<std::uint8_t>(color[channel] * 255.0f + 0.5f));
        }
    return std::make_shared<Texture>(width, height, std::move(pixels), name);
}
