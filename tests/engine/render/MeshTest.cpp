/*
 * Generates meshes and checks their geometry: winding against normals, unit normals, bounds and
 * positions. ExpectWellFormed holds the rules any drawable mesh must meet, and both the generated
 * shapes and a combined model go through it. The remaining tests check what is particular to a
 * shape, and that the constructor refuses bad index lists.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace {
// Every triangle turns the way its normals face (the renderer culls by that), and normals are unit length.
void ExpectWellFormed(const Mesh& mesh)
{
    ASSERT_FALSE(mesh.Indices().empty());
    ASSERT_EQ(mesh.Indices().size() % 3, 0u);
    const auto& v = mesh.Vertices();
    for (const auto& vertex : v)
        ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f) << mesh.Name();
    for (std::size_t i = 0; i < mesh.Indices().size(); i += 3) {
        const auto& a = v[mesh.Indices()[i]];
        const auto& b = v[mesh.Indices()[i + 1]];
        const auto& c = v[mesh.Indices()[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product points to the side from which the corners run counter-clockwise, and
        // it must agree with the summed normals. A triangle without area gives zero and fails as
        // well.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << mesh.Name() << " triangle " << i / 3;
    }
}
}

TEST(Mesh, GeneratedMeshesAreWellFormed)
{
    for (const auto& mesh : {Mesh::BevelledCube(), Mesh::BevelledCube(1.0f, 0.0f, 1), Mesh::Plane(), Mesh::Quad(),
                             Mesh::Cylinder(), Mesh::Sphere(), Mesh::Crystal()}) {
        SCOPED_TRACE(mesh->Name());
        ExpectWellFormed(*mesh);
    }
}

TEST(Mesh, BevelledCubeRoundsItsEdges)
{
    const float size = 0.86f;
    const float bevel = 0.1f;
    const auto cube = Mesh::BevelledCube(size, bevel, 3);
    const float half = size * 0.5f;
    // With these numbers half is 0.43 and inner 0.33, so the core is a box reaching 0.33 from the
    // centre along each axis.
    const float inner = half - bevel;
    EXPECT_NEAR(cube->BoundsMin().x, -half, 1e-5f);
    EXPECT_NEAR(cube->BoundsMax().y, half, 1e-5f);
    int rounded = 0;
    for (const auto& vertex : cube->Vertices()) {
        // Every vertex lies on the rounded box: its core's surface pushed out by the bevel radius.
        const glm::vec3 core = glm::clamp(vertex.position, glm::vec3(-inner), glm::vec3(inner));
        EXPECT_NEAR(glm::length(vertex.position - core), bevel, 1e-4f);
        const glm::vec3 expected = glm::normalize(vertex.position - core);
        EXPECT_NEAR(glm::dot(vertex.normal, expected), 1.0f, 1e-4f);
        const glm::vec3 axes = glm::abs(vertex.normal);
        // On a flat face one component of the normal is 1. A largest component below 0.999 means
        // the normal leans, so the vertex belongs to a rounded edge or corner.
        if (std::max({axes.x, axes.y, axes.z}) < 0.999f)
            ++rounded;
    }
    EXPECT_GT(rounded, 0);
    // Flat face centres face straight out.
    bool topCentre = false;
    // The point looked for is (0.33, 0.43, 0.33), where the flat top meets the bevel. The flag
    // makes the test fail if no vertex lies there, instead of passing unchecked.
    for (const auto& vertex : cube->Vertices())
        if (glm::length(vertex.position - glm::vec3(inner, half, inner)) < 1e-5f) {
            topCentre = true;
            EXPECT_NEAR(vertex.normal.y, 1.0f, 1e-5f);
        }
    EXPECT_TRUE(topCentre);
}

TEST(Mesh, SphereNormalsPointOutward)
{
    const auto sphere = Mesh::Sphere(0.5f, 12, 8);
    for (const auto& vertex : sphere->Vertices()) {
        EXPECT_NEAR(glm::length(vertex.position), 0.5f, 1e-5f);
        EXPECT_NEAR(glm::dot(vertex.normal, glm::normalize(vertex.position)), 1.0f, 1e-4f);
    }
}

TEST(Mesh, CombinePlacesPartsAndKeepsWinding)
{
    const auto plane = Mesh::Plane();
    const glm::mat4 lifted = glm::translate(glm::mat4(1.0f), {0, 2, 0});
    const glm::mat4 flipped = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), {1, 0, 0});
    // Scaling x by -1 turns the winding round but leaves the upward normals alone, so Combine has
    // to reverse that part's triangles. ExpectWellFormed at the end would fail otherwise.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
    const auto model = Mesh::Combine({{plane, lifted}, {plane, flipped}, {plane, mirrored}}, "model");
    ASSERT_EQ(model->Vertices().size(), plane->Vertices().size() * 3);
    EXPECT_EQ(model->Indices().size(), plane->Indices().size() * 3);
    // Parts are joined in the order given: vertex 0 comes from the lifted plane, and vertex 4 from
    // the flipped one, whose normal now points down.
    EXPECT_FLOAT_EQ(model->Vertices()[0].position.y, 2.0f);
    EXPECT_NEAR(model->Vertices()[4].normal.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(model->BoundsMax().y, 2.0f);
    ExpectWellFormed(*model);
}

TEST(Mesh, RejectsBrokenIndices)
{
    std::vector<Mesh::Vertex> vertices(3);
    // Two indices do not make a triangle. In the next line the count is right, but index 3 is one
    // past the last of three vertices.
    EXPECT_THROW(Mesh(vertices, {0, 1}), std::invalid_argument);
    EXPECT_THROW(Mesh(vertices, {0, 1, 3}), std::invalid_argument);
}
