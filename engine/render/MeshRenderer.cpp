/*
 * Swaps a renderer's shared material for a private copy on the first call of material(), and keeps
 * the list of enabled renderers.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material))
{
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    _material = std::move(material);
    // Makes the next material() call copy the new material instead of writing to one that others
    // may share.
    _ownMaterial = false;
}

Material& MeshRenderer::material()
{
    if (!_material)
        _material = std::make_shared<Material>();
    else if (!_ownMaterial)
        _material = std::make_shared<Material>(*_material);
    _ownMaterial = true;
    return *_material;
}

void MeshRenderer::OnEnable() { _enabled.push_back(this); }

void MeshRenderer::OnDisable() { std::erase(_enabled, this); }
