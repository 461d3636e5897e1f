/*
 * Each late update aims the object's +z along the line from the main camera; closer than 1e-6
 * units, the rotation stays.
 */
#include "board/Billboard.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

void Billboard::LateUpdate()
{
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    const Transform& view = camera->transform();
    const glm::vec3 direction = transform().Position() - view.Position();
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    transform().SetRotation(Transform::LookRotation(direction, view.Up()));
}
