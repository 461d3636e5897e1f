#include "content/skins/BatteryModel.h"

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "util/Models.h"

Dial::Parts BatteryModel::Build(GameObject& root)
{
    static const auto cell = Mesh::BevelledCube(0.9f, 0.12f, 3);
    static const auto band = Mesh::BevelledCube(1.0f, 0.03f, 2);
    static const auto terminal = Mesh::Cylinder(0.14f, 0.1f, 24);
    static const auto bar = Mesh::BevelledCube(1.0f, 0.02f, 1);
    static const auto cellMaterial = Models::LitMaterial({0.13f, 0.14f, 0.16f, 1.0f}, {0.02f, 0.02f, 0.03f, 1.0f});
    static const auto bandMaterial = Models::LitMaterial({0.55f, 0.95f, 0.2f, 1.0f}, {0.12f, 0.25f, 0.03f, 1.0f});
    static const auto metalMaterial = Models::LitMaterial({0.8f, 0.82f, 0.85f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f});

    Models::AddModel(root, "Cell", cell, cellMaterial, {0.0f, -0.05f, 0.0f});
    // The band's top stands just above the cell's, so the two never fight for the same pixels.
    GameObject& top = Models::AddModel(root, "Band", band, bandMaterial, {0.0f, 0.305f, 0.0f});
    top.transform().SetLocalScale({0.93f, 0.2f, 0.93f});
    Models::AddModel(root, "Terminal", terminal, metalMaterial, {0.0f, 0.45f, 0.0f});
    // Three charge bars on the left side, which the camera sees beside the dial.
    for (int i = 0; i < 3; ++i) {
        GameObject& charge = Models::AddModel(root, "Charge", bar, bandMaterial, {-0.455f, -0.3f + 0.17f * i, 0.0f});
        charge.transform().SetLocalScale({0.02f, 0.12f, 0.5f});
    }
    return Dial::Add(root, 0.3f, {0.95f, 0.97f, 0.9f, 1.0f}, {0.9f, 0.15f, 0.1f, 1.0f}, {0.0f, -0.08f, Dial::FrontZ});
}
