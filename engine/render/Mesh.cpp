/*
 * Builds immutable triangle meshes: a few basic shapes and a combination of existing meshes. The
 * shape functions feed vertices and faces to a Builder, which settles the winding, and its Make
 * hands the arrays to the Mesh constructor. Combine fills its arrays directly, so it has to keep
 * the winding right by itself. The constructor checks the indices, measures the bounds and gives
 * each mesh a new id.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

namespace {
std::atomic<std::uint64_t> lastMeshId{0};

// Collects vertices and triangles; every triangle is wound so that its cross product points along
// its vertices' normals (the renderer culls by that winding).
class Builder {
public:
    std::uint32_t Add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv)
    {
        vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Callers may list corners in either order, but the vertices must already be added with
    // outward normals, because those decide the winding.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const glm::vec3& pa = vertices[a].position;
        const glm::vec3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        // The squared length of the cross product is compared, so size matters: legs of 0.0003 at
        // a right angle give 9e-8, squared 8.1e-15, and the triangle is dropped.
        if (glm::dot(face, face) < 1e-14f)
            return;  // collapsed at a pole or a bevel corner
        const glm::vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(face, normal) < 0.0f)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, so it must be the last call on a builder.
    std::shared_ptr<const Mesh> Make(std::string name)
    {
        return std::make_shared<const Mesh>(std::move(vertices), std::move(indices), std::move(name));
    }

    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
};
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::string name)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _name(std::move(name)), _id(++lastMeshId)
{
    if (_indices.size() % 3 != 0)
        throw std::invalid_argument("Mesh indices must make whole triangles");
    // A mesh never changes: it keeps no room its builder grew for more.
    _vertices.shrink_to_fit();
    _indices.shrink_to_fit();
    for (std::uint32_t index : _indices)
        if (index >= _vertices.size())
            throw std::invalid_argument("Mesh index out of range");
    // An empty mesh is allowed and skips this, as there is no first vertex to start the bounds
    // from.
    if (!_vertices.empty()) {
        _boundsMin = _boundsMax = _vertices.front().position;
        for (const Vertex& vertex : _vertices) {
            _boundsMin = glm::min(_boundsMin, vertex.position);
            _boundsMax = glm::max(_boundsMax, vertex.position);
        }
    }
}

// Each face is a grid of points on the sharp cube, pulled in onto the rounded surface. A bevel of
// half the size or more gives a sphere, and a bevel of 0 a plain cube.
std::shared_ptr<const Mesh> Mesh::BevelledCube(float size, float bevel, int segments)
{
    const float half = size * 0.5f;
    const float radius = std::clamp(bevel, 0.0f, half);
    const float inner = half - radius;
    segments = std::max(segments, 1);

    // Grid lines across a face: the bevel's steps are spaced by angle, so each face rounds its half of
    // every edge up to 45 degrees and meets its neighbour there with the same position and normal.
    std::vector<float> grid;
    // With size 1, bevel 0.1 and 2 segments, inner is 0.4 and the lines fall at -0.5, -0.441,
    // -0.4, 0.4, 0.441 and 0.5. That makes 36 vertices a face.
    for (int k = segments; k >= 1; --k)
        grid.push_back(-inner - radius * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / segments));
    grid.push_back(-inner);
    // With inner at 0 both middle lines would coincide, so one is left out.
    if (inner > 0.0f)
        grid.push_back(inner);
    for (int k = 1; k <= segments; ++k)
        grid.push_back(inner + radius * std::tan(glm::quarter_pi<float>() * static_cast<float>(k) / segments));

    Builder builder;
    const int n = static_cast<int>(grid.size());
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const auto first = static_cast<std::uint32_t>(builder.vertices.size());
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    glm::vec3 onCube(0.0f);
                    onCube[axis] = side * half;
                    onCube[u] = grid[i];
                    onCube[v] = grid[j];
                    // The nearest point of the inner box. The surface lies one radius away from
                    // it, in the direction of the cube point. On the +x face, (0.5, 0.441, 0) has
                    // its core at (0.4, 0.4, 0), so the normal leans 22.5 degrees and the vertex
                    // lands near (0.492, 0.438, 0).
                    const glm::vec3 core = glm::clamp(onCube, glm::vec3(-inner), glm::vec3(inner));
                    glm::vec3 normal(0.0f);
                    normal[axis] = side;
                    // Along the face's axis the point is a full radius from its core, so the
                    // vector is never zero here. Without a bevel it would be, hence the flat
                    // normal.
                    if (radius > 0.0f)
                        normal = glm::normalize(onCube - core);
                    const glm::vec3 position = radius > 0.0f ? core + normal * radius : onCube;
                    const glm::vec2 uv((grid[i] + half) / size, (grid[j] + half) / size);
                    builder.Add(position, normal, uv);
                }
            }
            for (int j = 0; j + 1 < n; ++j)
                for (int i = 0; i + 1 < n; ++i) {
                    // Vertices lie row by row, n to a row, so the neighbour in the next row is n
                    // further on. Without a bevel the outer grid lines coincide, and Triangle
                    // drops the empty quads between them.
                    const auto a = first + static_cast<std::uint32_t>(j * n + i);
                    builder.Quad(a, a + 1, a + 1 + n, a + n);
                }
        }
    }
    return builder.Make("BevelledCube");
}

std::shared_ptr<const Mesh> Mesh::Plane(float width, float depth)
{
    Builder builder;
    const glm::vec3 up(0, 1, 0);
    const float w = width * 0.5f;
    const float d = depth * 0.5f;
    const auto a = builder.Add({-w, 0, -d}, up, {0, 0});
    const auto b = builder.Add({w, 0, -d}, up, {1, 0});
    const auto c = builder.Add({w, 0, d}, up, {1, 1});
    const auto e = builder.Add({-w, 0, d}, up, {0, 1});
    // Taken in this order the corners wind towards -y; Triangle swaps them to match the upward
    // normal.
    builder.Quad(a, b, c, e);
    return builder.Make("Plane");
}

std::shared_ptr<const Mesh> Mesh::Quad(float width, float height)
{
    Builder builder;
    // The quad faces -z, so with culling on it is seen from that side.
    const glm::vec3 back(0, 0, -1);
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    const auto a = builder.Add({-w, -h, 0}, back, {0, 0});
    const auto b = builder.Add({w, -h, 0}, back, {1, 0});
    const auto c = builder.Add({w, h, 0}, back, {1, 1});
    const auto d = builder.Add({-w, h, 0}, back, {0, 1});
    builder.Quad(a, b, c, d);
    return builder.Make("Quad");
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder builder;
    const float h = height * 0.5f;
    // One column more than there are segments: the last repeats the first position with u at 1
    // instead of 0, so the texture doesn't run backwards across the closing segment.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float angle = t * glm::two_pi<float>();
        const glm::vec3 normal(std::cos(angle), 0.0f, std::sin(angle));
        builder.Add(normal * radius + glm::vec3(0, -h, 0), normal, {t, 0});
        builder.Add(normal * radius + glm::vec3(0, h, 0), normal, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column adds its bottom vertex and then its top one, so column i starts at 2i and
        // the next at 2i + 2.
        const auto a = static_cast<std::uint32_t>(i * 2);
        builder.Quad(a, a + 2, a + 3, a + 1);
    }
    // The caps get their own rim vertices, because sharing the side's would bend the light around
    // the edge.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 normal(0, side, 0);
        const auto centre = builder.Add({0, side * h, 0}, normal, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            const float angle = static_cast<float>(i) / segments * glm::two_pi<float>();
            const float x = std::cos(angle);
            const float z = std::sin(angle);
            builder.Add({x * radius, side * h, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        // The rim follows directly after the centre, at centre + 1 to centre + 1 + segments.
        for (int i = 0; i < segments; ++i)
            builder.Triangle(centre, centre + 1 + i, centre + 2 + i);
    }
    return builder.Make("Cylinder");
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int segments, int rings)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder builder;
    // Rings run from the bottom pole (v 0) to the top (v 1). A pole is a whole row of vertices in
    // one place with differing u, so one triangle of each quad there collapses and Triangle
    // discards it.
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = v * glm::pi<float>();
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float azimuth = u * glm::two_pi<float>();
            const glm::vec3 normal(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                                   std::sin(polar) * std::sin(azimuth));
            builder.Add(normal * radius, normal, {u, v});
        }
    }
    // The seam column is repeated here too, so a row is one longer than the segment count.
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * row + s);
            builder.Quad(a, a + 1, a + 1 + row, a + row);
        }
    return builder.Make("Sphere");
}

std::shared_ptr<const Mesh> Mesh::Crystal(float radius, float height)
{
    Builder builder;
    const glm::vec3 top(0, height * 0.5f, 0);
    const glm::vec3 bottom(0, -height * 0.5f, 0);
    constexpr int sides = 4;
    for (int i = 0; i < sides; ++i) {
        const float a0 = static_cast<float>(i) / sides * glm::two_pi<float>();
        const float a1 = static_cast<float>(i + 1) / sides * glm::two_pi<float>();
        const glm::vec3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        const glm::vec3 p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        // Each of the eight faces has three vertices of its own, 24 in all, so that each is lit
        // flat.
        for (const glm::vec3& tip : {top, bottom}) {
            glm::vec3 normal = glm::normalize(glm::cross(p1 - p0, tip - p0));
            // The solid is centred on the origin, so the sum of a face's corners points outwards
            // and shows whether the normal needs turning.
            if (glm::dot(normal, p0 + p1 + tip) < 0.0f)
                normal = -normal;
            const auto a = builder.Add(p0, normal, {0, 0});
            const auto b = builder.Add(p1, normal, {1, 0});
            const auto c = builder.Add(tip, normal, {0.5f, 1});
            builder.Triangle(a, b, c);
        }
    }
    return builder.Make("Crystal");
}

std::shared_ptr<const Mesh> Mesh::Combine(const std::vector<Part>& parts, std::string name)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Part& part : parts) {
        if (!part.mesh)
            continue;
        const auto first = static_cast<std::uint32_t>(vertices.size());
        // Normals need the inverse transpose to stay perpendicular under uneven scaling: with x
        // doubled, a normal along (1, 1, 0) becomes one along (0.5, 1, 0). The placement must
        // therefore be invertible.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.placement)));
        for (Vertex vertex : part.mesh->Vertices()) {
            vertex.position = glm::vec3(part.placement * glm::vec4(vertex.position, 1.0f));
            vertex.normal = glm::normalize(normalMatrix * vertex.normal);
            vertices.push_back(vertex);
        }
        // A mirroring placement turns the winding inside out: flip it back.
        const bool mirrored = glm::determinant(glm::mat3(part.placement)) < 0.0f;
        const auto& source = part.mesh->Indices();
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            // Indices shift by the vertices already gathered: after a part with 24 vertices, the
            // next part's index 0 becomes 24.
            indices.push_back(first + source[i]);
            indices.push_back(first + source[mirrored ? i + 2 : i + 1]);
            indices.push_back(first + source[mirrored ? i + 1 : i + 2]);
        }
    }
    return std::make_shared<const Mesh>(std::move(vertices), std::move(indices), std::move(name));
}
