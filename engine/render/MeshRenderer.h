#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

// Draws a mesh at its object's transform with one material. The material is shared (several renderers
// draw with the same one) until material() is first called: from then on the renderer has its own copy,
// so a colour tween on one block does not repaint the others.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own instance, made from the shared material on first use.
    Material& material();
    bool HasOwnMaterial() const { return _ownMaterial; }

    // Renderers that are enabled and in an active hierarchy, in the order they were enabled.
    // The current engine's, in the order they were enabled.
    static const std::vector<MeshRenderer*>& Enabled() { return EnabledList(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<Material> _material;
    bool _ownMaterial = false;

    static std::vector<MeshRenderer*>& EnabledList();
};
