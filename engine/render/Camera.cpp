/*
 * Converts points between world, viewport and screen space, and keeps the list of enabled cameras
 * from which Main picks. Viewport coordinates run from 0 to 1 starting at the bottom left, and
 * screen coordinates are the same scaled by the shared screen size. Points going out pass through
 * the view and projection matrices; points coming back are rebuilt from the field of view and the
 * transform, without inverting a matrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void Camera::SetBackgroundGradient(const glm::vec4& bottom, const glm::vec4& top)
{
    _backgroundBottom = bottom;
    _backgroundTop = top;
}

float Camera::Aspect() const
{
    const glm::vec2 size = ScreenSize();
    // A zero height, as a minimized window may report, gives a square aspect instead of a division
    // by zero.
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const
{
    // Camera space keeps the world's handedness: +z in front. GL's eye space looks down -z, so the
    // projection below flips z; together they map "in front" to the visible depth range.
    const Transform& own = transform();
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(own.Rotation()));
    // The translation applies first: the camera position is subtracted, then the conjugate undoes
    // the camera's rotation.
    return glm::translate(rotation, -own.Position());
}

glm::mat4 Camera::ProjectionMatrix() const
{
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return glm::perspective(glm::radians(_fieldOfView), Aspect(), _near, _far) * flip;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    const glm::vec3 eye = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
    const glm::vec4 clip = ProjectionMatrix() * glm::vec4(eye, 1.0f);
    // Behind the camera w is negative: the division still gives the mirrored point, as callers expect.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const glm::vec2 size = ScreenSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

float Camera::PixelsBetween(const glm::vec3& a, const glm::vec3& b) const
{
    return glm::length(glm::vec2(WorldToScreenPoint(b)) - glm::vec2(WorldToScreenPoint(a)));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const
{
    const Ray ray = ViewportPointToRay(glm::vec2(viewport));
    // z is a depth along the view axis, not a distance along the ray.
    const glm::vec3 forward = transform().Forward();
    const float along = glm::dot(ray.direction, forward);
    // Dividing by the cosine turns depth into distance: a ray 60 degrees off forward has `along`
    // 0.5, so depth 10 lies 20 units away. Depth counts from the camera position, not from the
    // ray's origin on the near plane.
    return transform().Position() + ray.direction * (viewport.z / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    const glm::vec2 size = ScreenSize();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    const glm::vec2 size = ScreenSize();
    return ViewportPointToRay(screen / size);
}

Camera::Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const
{
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    // A point on the plane one unit ahead: with a 90 degree field of view tanHalf is 1, so
    // viewport y 1 gives a local y of 1 and the centre gives (0, 0, 1).
    const glm::vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    const Transform& own = transform();
    const glm::vec3 direction = glm::normalize(own.Rotation() * local);
    const float along = glm::dot(direction, own.Forward());
    return {own.Position() + direction * (_near / along), direction};
}

Camera::Shared& Camera::State() { return Engine::State<Shared>(); }

glm::vec2 Camera::ScreenSize() { return Engine::HasCurrent() ? State().screenSize : Shared{}.screenSize; }

void Camera::SetScreenSize(const glm::vec2& pixels) { State().screenSize = pixels; }

// The camera enabled earliest wins, so disabling and enabling one again moves it behind the
// others.
Camera* Camera::Main()
{
    for (Camera* camera : State().enabled)
        if (camera->IsActiveAndEnabled())
            return camera;
    return nullptr;
}

void Camera::OnEnable() { State().enabled.push_back(this); }

// The list holds plain pointers, so a camera must leave it before it is destroyed, or Main would
// follow a dangling one.
void Camera::OnDisable() { std::erase(State().enabled, this); }
