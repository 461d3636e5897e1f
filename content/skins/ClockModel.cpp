/*
 * Hangs the clock's fixed parts straight on the given root and leaves the dial to Dial::Add, whose
 * two hand pivots it returns so that the caller can turn them. Its own meshes and materials are
 * made on the first call and reused for later clocks.
 */
#include "content/skins/ClockModel.h"

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

Dial::Parts ClockModel::Build(GameObject& root)
{
    static const auto caseMesh = Mesh::BevelledCube(0.9f, 0.22f, 4);
    static const auto bell = Mesh::Sphere(0.16f, 20, 12);
    static const auto hammer = Mesh::Cylinder(0.03f, 0.2f, 10);
    static const auto foot = Mesh::Sphere(0.07f, 12, 8);
    static const auto caseMaterial = Models::LitMaterial({0.2f, 0.42f, 0.92f, 1.0f}, {0.03f, 0.07f, 0.18f, 1.0f});
    static const auto goldMaterial = Models::LitMaterial({1.0f, 0.8f, 0.28f, 1.0f}, {0.22f, 0.14f, 0.03f, 1.0f});

    Models::AddModel(root, "Case", caseMesh, caseMaterial, {0.0f, -0.02f, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& b = Models::AddModel(root, "Bell", bell, goldMaterial, {side * 0.24f, 0.46f, -0.05f});
        b.transform().SetLocalScale({1.0f, 0.8f, 1.0f});
    }
    Models::AddModel(root, "Hammer", hammer, goldMaterial, {0.0f, 0.5f, -0.05f});
    for (const float side : {-1.0f, 1.0f})
        Models::AddModel(root, "Foot", foot, goldMaterial, {side * 0.3f, -0.47f, -0.3f});
    // Centred on the case at y = -0.02, and at z = -0.47 just clear of the case's front, which
    // lies at -0.45.
    return Dial::Add(root, 0.38f, {1.0f, 1.0f, 0.97f, 1.0f}, {0.08f, 0.08f, 0.1f, 1.0f}, {0.0f, -0.02f, Dial::FrontZ});
}
