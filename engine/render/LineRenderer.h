#pragma once
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

// A straight 3D line between two points, drawn as a flat ribbon of Width() world units that turns
// to face the camera; it is rebuilt every frame, so it follows its transform and the camera.
// The points are in the object's local space (the board's grid lines sit on an object lifted
// a hundredth of a unit above the cells). The line's name is its object's name.
class LineRenderer : public Component {
public:
    LineRenderer() = default;
    LineRenderer(glm::vec3 start, glm::vec3 end, float width, std::shared_ptr<Material> material);

    glm::vec3 StartPoint() const { return _start; }
    glm::vec3 EndPoint() const { return _end; }
    void SetPoints(const glm::vec3& start, const glm::vec3& end);
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    // The four world-space corners of the ribbon seen from the camera position: start-left, start-right,
    // end-left, end-right. A line seen end-on (camera on its axis) still gets a sideways width.
    std::array<glm::vec3, 4> Ribbon(const glm::vec3& cameraPosition) const;

    // The current engine's, in the order they were enabled.
    static const std::vector<LineRenderer*>& Enabled() { return EnabledList(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 _start{0.0f};
    glm::vec3 _end{0.0f};
    float _width = 1.0f;
    std::shared_ptr<Material> _material;

    static std::vector<LineRenderer*>& EnabledList();
};
