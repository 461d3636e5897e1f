/*
 * Turns a line's two local points into four world-space corners of a strip facing the camera, and
 * keeps a per-engine list of the enabled lines, which OnEnable and OnDisable maintain.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/Transform.h"

LineRenderer::LineRenderer(glm::vec3 start, glm::vec3 end, float width, std::shared_ptr<Material> material)
    : _start(start), _end(end), _width(width), _material(std::move(material))
{
}

void LineRenderer::SetPoints(const glm::vec3& start, const glm::vec3& end)
{
    _start = start;
    _end = end;
}

std::array<glm::vec3, 4> LineRenderer::Ribbon(const glm::vec3& cameraPosition) const
{
    const Transform& own = transform();
    const glm::vec3 start = own.TransformPoint(_start);
    const glm::vec3 end = own.TransformPoint(_end);
    glm::vec3 along = end - start;
    // A line of no length has no direction; the x axis keeps the cross products below from all
    // being zero.
    if (glm::dot(along, along) < 1e-12f)
        along = glm::vec3(1, 0, 0);
    const glm::vec3 toCamera = cameraPosition - (start + end) * 0.5f;
    glm::vec3 side = glm::cross(along, toCamera);
    if (glm::dot(side, side) < 1e-12f) {
        // Seen exactly end-on: any direction across the line will do.
        side = glm::cross(along, glm::vec3(0, 1, 0));
        // A vertical line is parallel to y as well, so x serves instead.
        if (glm::dot(side, side) < 1e-12f)
            side = glm::cross(along, glm::vec3(1, 0, 0));
    }
    // Width is applied after the transform, so scaling the object lengthens the line without
    // thickening it.
    side = glm::normalize(side) * (_width * 0.5f);
    return {start - side, start + side, end - side, end + side};
}

std::vector<LineRenderer*>& LineRenderer::EnabledList()
{
    struct List {
        std::vector<LineRenderer*> enabled;
    };
    return Engine::State<List>().enabled;
}

void LineRenderer::OnEnable() { EnabledList().push_back(this); }

void LineRenderer::OnDisable() { std::erase(EnabledList(), this); }
