/*
 * Builds scene objects, meshes, materials and textures from numbers alone. The flat shapes go
 * through one path: Disc works out an outline and Slab turns it into two faces and a ring of
 * sides. Box instead stretches the engine's bevelled cube, and Painted samples a function once per
 * pixel. Nothing is kept between calls, so each mesh, material or texture returned is a new one
 * that the caller may share among models.
 */
#include "util/Models.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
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

GameObject& Models::AddPivot(GameObject& parent, const char* name, const glm::vec3& localPosition)
{
    GameObject& pivot = GameObject::Create(name, parent);
    pivot.transform().SetLocalPosition(localPosition);
    return pivot;
}

// The two faces take n vertices each and every side takes four of its own, because a corner shared
// between them could carry only one normal and the edges would shade as if rounded. An outline of
// 4 points gives 24 vertices and 36 indices.
std::shared_ptr<const Mesh> Models::Slab(const std::vector<glm::vec2>& outline, float thickness, const char* name)
{
    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // The same winding rule as the engine's own meshes: the face's cross product follows its normal.
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face =
            glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
        // The three corners share one normal, so testing the first is enough, and callers may pass
        // the corners in either order.
        if (glm::dot(face, vertices[a].normal) < 0.0f)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    const float top = thickness * 0.5f;
    const auto n = static_cast<std::uint32_t>(outline.size());
    glm::vec2 centre(0.0f);
    for (const glm::vec2& point : outline)
        centre += point / static_cast<float>(n);
    for (const float y : {top, -top}) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const glm::vec3 normal(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        for (const glm::vec2& point : outline)
            vertices.push_back({{point.x, y, point.y}, normal, {point.x + 0.5f, point.y + 0.5f}});
        // A fan from the first point, which covers the face correctly only for a convex outline.
        // Writing the test as i + 1 < n avoids n - 2, which would wrap round in unsigned
        // arithmetic for an outline of fewer than two points.
        for (std::uint32_t i = 1; i + 1 < n; ++i)
            triangle(first, first + i, first + i + 1);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % n];
        // The edge turned by a quarter turn, then flipped if it points toward the centre, so the
        // outline may run either way round. Neighbouring points must differ: an edge of no length
        // has no direction to normalise.
        glm::vec2 out(b.y - a.y, a.x - b.x);
        if (glm::dot(out, (a + b) * 0.5f - centre) < 0.0f)
            out = -out;
        const glm::vec3 normal = glm::normalize(glm::vec3(out.x, 0.0f, out.y));
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({{a.x, top, a.y}, normal, {0.0f, 1.0f}});
        vertices.push_back({{b.x, top, b.y}, normal, {1.0f, 1.0f}});
        vertices.push_back({{b.x, -top, b.y}, normal, {1.0f, 0.0f}});
        vertices.push_back({{a.x, -top, a.y}, normal, {0.0f, 0.0f}});
        triangle(first, first + 1, first + 2);
        triangle(first, first + 2, first + 3);
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices), name);
}

std::shared_ptr<const Mesh> Models::Disc(float radius, float thickness, float fromAngle, float toAngle, int segments)
{
    const float span = toAngle - fromAngle;
    // The small tolerance lets a full turn that rounding left slightly short still count as whole.
    const bool whole = std::abs(span) >= 2.0f * std::numbers::pi_v<float> - 1e-4f;
    std::vector<glm::vec2> outline;
    // A sector keeps its centre as a corner; a whole coin is just its rim.
    if (!whole)
        outline.emplace_back(0.0f, 0.0f);
    const int steps =
        std::max(3, static_cast<int>(std::ceil(segments * std::abs(span) / (2.0f * std::numbers::pi_v<float>))));
    // A sector needs both end points, but on a whole turn the last would repeat the first and make
    // an edge of no length. With 32 segments a quarter turn has 8 steps and 9 rim points, a whole
    // turn 32 of each.
    const int points = whole ? steps : steps + 1;
    for (int i = 0; i < points; ++i) {
        const float angle = fromAngle + span * static_cast<float>(i) / static_cast<float>(steps);
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return Slab(outline, thickness, "Disc");
}

std::shared_ptr<Material> Models::LitMaterial(const glm::vec4& color, const glm::vec4& emission)
{
    auto material = std::make_shared<Material>(Material::LitShader);
    material->SetColor(color);
    material->SetColor("_Emission", emission);
    return material;
}

std::shared_ptr<const Mesh> Models::Box(const glm::vec3& size, float bevel, const std::string& name)
{
    const float smallest = std::min({size.x, size.y, size.z});
    // The bevel is turned into a fraction of the shortest side, as the cube is one unit wide
    // before scaling: 0.08 on a box of 2 by 1 by 0.5 gives 0.16. The cap keeps it below half the
    // cube.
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
            const glm::vec2 at((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            // Clamping comes before the conversion to bytes, since a value outside 0 to 255 would
            // not fit; the added half then rounds to nearest, so 0.5 becomes 128.
            const glm::vec4 color = glm::clamp(paint(at), 0.0f, 1.0f);
            for (int channel = 0; channel < 4; ++channel)
                pixels.push_back(static_cast<std::uint8_t>(color[channel] * 255.0f + 0.5f));
        }
    return std::make_shared<Texture>(width, height, std::move(pixels), name);
}
