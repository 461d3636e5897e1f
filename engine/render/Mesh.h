#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

// Triangles made in code, kept in memory; the GL renderer uploads them on first use. Meshes are
// shared between renderers through shared_ptr and never change after they are made.
class Mesh {
public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec2 uv{0.0f};
    };
    // A part of a composite model: a mesh placed by a local matrix.
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 placement{1.0f};
    };

    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::string name = {});

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::string& Name() const { return _name; }
    std::uint64_t Id() const { return _id; }
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }

    // A cube of edge `size` centred on the origin whose edges and corners are rounded with `bevel`
    // (radius, world units) in `segments` steps; normals follow the rounding so the light rolls over the edges.
    static std::shared_ptr<const Mesh> BevelledCube(float size = 1.0f, float bevel = 0.08f, int segments = 3);
    // A flat rectangle in the xz plane facing +y, centred on the origin.
    static std::shared_ptr<const Mesh> Plane(float width = 1.0f, float depth = 1.0f);
    // A rectangle in the xy plane facing -z (toward a camera looking along +z): sprites and billboards.
    static std::shared_ptr<const Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // An upright cylinder (axis y) centred on the origin, with caps.
    static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // An eight-faced crystal (two pyramids base to base), flat-shaded: the shards.
    static std::shared_ptr<const Mesh> Crystal(float radius = 0.2f, float height = 0.5f);
    // One mesh built from placed parts (normals turned with their parts): one draw for a whole model.
    static std::shared_ptr<const Mesh> Combine(const std::vector<Part>& parts, std::string name = {});

private:
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::string _name;
    std::uint64_t _id;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};
