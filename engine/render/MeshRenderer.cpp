/*
 * Keeps the material and mesh of one drawn object and registers it in its engine's list while
 * enabled.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/Engine.h"

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material))
{
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    _material = std::move(material);
    _ownMaterial = false;
}

// Copies the shared material once; the flag makes later calls return the same copy, and
// SetSharedMaterial clears it, so the next call copies again.
Material& MeshRenderer::material()
{
    if (!_material)
        _material = std::make_shared<Material>();
    else if (!_ownMaterial)
        _material = std::make_shared<Material>(*_material);
    _ownMaterial = true;
    return *_material;
}

std::vector<MeshRenderer*>& MeshRenderer::EnabledList()
{
    struct List {
        std::vector<MeshRenderer*> enabled;
    };
    return Engine::State<List>().enabled;
}

void MeshRenderer::OnEnable() { EnabledList().push_back(this); }

void MeshRenderer::OnDisable() { std::erase(EnabledList(), this); }
