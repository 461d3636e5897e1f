/*
 * Rasterizes meshes on the processor into a supersampled colour and depth buffer, then averages it
 * down to the picture. Capture flattens an object tree into parts; DrawParts passes each to
 * DrawMesh, which projects, lights and fills its triangles; Pixel and MakeTexture read the result.
 * SetView and SetLight affect only what is drawn after them. Opaque meshes should be drawn before
 * translucent ones, since an opaque pixel replaces the colour there and a translucent one leaves
 * no depth.
 */
#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float Ambient = 0.42f;
// With Ambient this reaches 1.04, so a surface squarely facing the light is slightly over its own
// colour; DrawMesh caps each channel at 1.
constexpr float Diffuse = 0.62f;

// Walks the tree depth first, a parent before its children, and skips renderers that lack a mesh
// or a material.
void CaptureInto(const GameObject& object, const glm::mat4& rootFromWorld, std::vector<SoftwareRaster::Part>& parts)
{
    std::vector<MeshRenderer*> renderers;
    object.GetComponents(renderers);
    for (const MeshRenderer* renderer : renderers) {
        const auto& material = renderer->SharedMaterial();
        if (!renderer->GetMesh() || !material)
            continue;
        // Taking the root's own placement out means the parts come out the same wherever the root
        // stands.
        parts.push_back({renderer->GetMesh(), rootFromWorld * object.transform().LocalToWorldMatrix(),
                         material->Color(), glm::vec3(material->GetColor("_Emission"))});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        CaptureInto(object.Child(i), rootFromWorld, parts);
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line through
// a and b the point lies. For (0, 0), (4, 0), (0, 4) it is 4 * 4 - 0 * 0 = 16.
float Edge(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}

std::vector<SoftwareRaster::Part> SoftwareRaster::Capture(const GameObject& root)
{
    std::vector<Part> parts;
    CaptureInto(root, root.transform().WorldToLocalMatrix(), parts);
    return parts;
}

// Sizes below 1 are raised to 1. The buffer sizes and buffers are computed from members declared
// before them, so the declaration order in the class matters.
SoftwareRaster::SoftwareRaster(int width, int height, int supersample)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _supersample(std::max(supersample, 1)),
      _bufferWidth(_width * _supersample), _bufferHeight(_height * _supersample),
      _color(static_cast<std::size_t>(_bufferWidth * _bufferHeight)), _depth(_color.size())
{
    Clear();
}

void SoftwareRaster::SetView(const glm::quat& rotation, const glm::vec3& centre, float unitsAcross)
{
    _right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    _up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    _forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    _centre = centre;
    // One scale serves both axes. A picture 100 wide with supersample 2 and 4 units across gets
    // 200 / 4 = 50 buffer pixels per unit.
    _pixelsPerUnit = static_cast<float>(_bufferWidth) / std::max(unitsAcross, 1e-3f);
}

void SoftwareRaster::SetLight(const glm::vec3& towardLight) { _towardLight = glm::normalize(towardLight); }

void SoftwareRaster::Clear(const glm::vec4& color)
{
    std::fill(_color.begin(), _color.end(), color);
    // Infinity lets the first surface at a pixel pass the depth test however far away it is.
    std::fill(_depth.begin(), _depth.end(), std::numeric_limits<float>::infinity());
}

glm::vec3 SoftwareRaster::Project(const glm::vec3& world) const
{
    const glm::vec3 p = world - _centre;
    // Buffer pixels: x to the right, y downward from the top, depth away from the viewer.
    return {static_cast<float>(_bufferWidth) * 0.5f + glm::dot(p, _right) * _pixelsPerUnit,
            static_cast<float>(_bufferHeight) * 0.5f - glm::dot(p, _up) * _pixelsPerUnit, glm::dot(p, _forward)};
}

void SoftwareRaster::DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color,
                              const glm::vec3& emission)
{
    if (color.w <= 0.0f)
        return;
    // The inverse transpose keeps normals perpendicular to the surface when the model scales its
    // axes unequally.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    std::vector<glm::vec3> projected(vertices.size());
    std::vector<float> light(vertices.size());
    std::vector<float> facing(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        projected[i] = Project(glm::vec3(model * glm::vec4(vertices[i].position, 1.0f)));
        const glm::vec3 normal = glm::normalize(normalMatrix * vertices[i].normal);
        light[i] = Ambient + Diffuse * std::max(glm::dot(normal, _towardLight), 0.0f);
        // Positive when the normal points back at the viewer, because _forward leads away from it.
        facing[i] = -glm::dot(normal, _forward);
    }
    const bool blended = color.w < 1.0f;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = projected[indices[t]];
        const glm::vec3& b = projected[indices[t + 1]];
        const glm::vec3& c = projected[indices[t + 2]];
        const float area = Edge(a, b, c);
        // A triangle seen edge-on covers nothing, and dividing by its area would blow up the
        // weights.
        if (std::abs(area) < 1e-6f)
            continue;
        // A see-through body shows its front only: its back faces would be blended in twice.
        if (blended && facing[indices[t]] + facing[indices[t + 1]] + facing[indices[t + 2]] <= 0.0f)
            continue;
        // The box is clipped to the buffer, so a triangle well outside leaves min above max and
        // the loops do not run. Depth has no near or far limit.
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int maxX = std::min(_bufferWidth - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int maxY = std::min(_bufferHeight - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        const float la = light[indices[t]];
        const float lb = light[indices[t + 1]];
        const float lc = light[indices[t + 2]];
        // Barycentric weights are linear in x and y: each row starts from its first pixel and steps.
        const float inverse = 1.0f / area;
        const glm::vec3 stepX = glm::vec3(c.y - b.y, a.y - c.y, b.y - a.y) * -inverse;
        const glm::vec3 stepY = glm::vec3(b.x - c.x, c.x - a.x, a.x - b.x) * -inverse;
        const glm::vec2 start(static_cast<float>(minX) + 0.5f, static_cast<float>(minY) + 0.5f);
        // Dividing by the signed area makes the weights positive inside for either winding. For a
        // = (0, 0), b = (4, 0), c = (0, 4), the point (1, 1) gives 8, 4 and 4 over 16: weights
        // 0.5, 0.25 and 0.25.
        const glm::vec3 origin = glm::vec3(Edge(b, c, start), Edge(c, a, start), Edge(a, b, start)) * inverse;
        for (int y = minY; y <= maxY; ++y) {
            glm::vec3 w = origin + stepY * static_cast<float>(y - minY);
            for (int x = minX; x <= maxX; ++x, w += stepX) {
                // Either winding: the depth test keeps the nearer face.
                if (w.x < 0.0f || w.y < 0.0f || w.z < 0.0f)
                    continue;
                const float depth = w.x * a.z + w.y * b.z + w.z * c.z;
                const std::size_t at = static_cast<std::size_t>(y * _bufferWidth + x);
                // On a tie the opaque surface drawn first stays.
                if (depth >= _depth[at])
                    continue;
                const float lit = w.x * la + w.y * lb + w.z * lc;
                const glm::vec3 rgb = glm::min(glm::vec3(color) * lit + emission, glm::vec3(1.0f));
                glm::vec4& under = _color[at];
                if (blended) {
                    // Colours are stored without their alpha multiplied in, hence the division;
                    // alpha is above zero because a color.w of 0 returned early. Red at 0.5 over a
                    // clear pixel stays pure red with alpha 0.5.
                    const float alpha = color.w + under.w * (1.0f - color.w);
                    under = glm::vec4((rgb * color.w + glm::vec3(under) * under.w * (1.0f - color.w)) / alpha, alpha);
                } else {
                    under = glm::vec4(rgb, 1.0f);
                    _depth[at] = depth;
                }
            }
        }
    }
}

void SoftwareRaster::DrawParts(const std::vector<Part>& parts, const glm::mat4& model, float alpha)
{
    for (const Part& part : parts)
        DrawMesh(*part.mesh, model * part.placement, glm::vec4(glm::vec3(part.color), part.color.w * alpha),
                 part.emission);
}

// Both coordinates must lie inside the picture, as they index the buffer directly.
glm::vec4 SoftwareRaster::Pixel(int x, int y) const
{
    glm::vec4 sum(0.0f);
    for (int sy = 0; sy < _supersample; ++sy)
        for (int sx = 0; sx < _supersample; ++sx) {
            const glm::vec4& sample =
                _color[static_cast<std::size_t>((y * _supersample + sy) * _bufferWidth + x * _supersample + sx)];
            // Colours weighted by their cover, so edges do not darken toward the clear colour.
            sum += glm::vec4(glm::vec3(sample) * sample.w, sample.w);
        }
    const float count = static_cast<float>(_supersample * _supersample);
    if (sum.w <= 0.0f)
        return glm::vec4(0.0f);
    // With supersample 2, one opaque red sample and three clear ones give full red at alpha 1 / 4.
    return glm::vec4(glm::vec3(sum) / sum.w, sum.w / count);
}

std::shared_ptr<Texture> SoftwareRaster::MakeTexture(const std::string& name) const
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(_width * _height * 4));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const glm::vec4 pixel = Pixel(x, y);
            // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
            for (int c = 0; c < 4; ++c)
                rgba.push_back(static_cast<std::uint8_t>(glm::clamp(pixel[c], 0.0f, 1.0f) * 255.0f + 0.5f));
        }
    return std::make_shared<Texture>(_width, _height, std::move(rgba), name);
}
