#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class Texture;

// A flat picture in the 3D scene: a quad of Size() world units in the object's local xy plane, seen
// from its -z side (a billboard's forward points away from the camera), tinted by Color(); the colour's
// alpha fades it. Always drawn with the transparent objects, both faces.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Texture> sprite, glm::vec2 size = glm::vec2(1.0f));

    const std::shared_ptr<Texture>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Texture> sprite) { _sprite = std::move(sprite); }
    glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    glm::vec2 Size() const { return _size; }
    void SetSize(const glm::vec2& size) { _size = size; }

    // The sprite material ("Sprite" shader); its "_BaseColor" multiplies Color().
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    // The current engine's, in the order they were enabled.
    static const std::vector<SpriteRenderer*>& Enabled() { return EnabledList(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Texture> _sprite;
    glm::vec4 _color{1.0f};
    glm::vec2 _size{1.0f};
    std::shared_ptr<Material> _material;

    static std::vector<SpriteRenderer*>& EnabledList();
};
