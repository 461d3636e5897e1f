#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

// A perspective camera at its object's transform, looking along the object's +z with +y up.
// The world is left-handed (+x right, +y up, +z forward); the matrices flip z into GL's clip space.
// Viewport points are (0, 0) at the bottom left to (1, 1) at the top right; screen points are pixels,
// y upward from the bottom left, of the screen size the window reports. z of a projected point is its
// distance in world units in front of the camera along the view axis (negative behind it).
class Camera : public Component {
public:
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
        glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    // Vertical field of view, degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }

    // The background: a vertical gradient from BackgroundBottom() to BackgroundTop(); the same colour
    // twice is a plain clear colour.
    glm::vec4 ClearColor() const { return _backgroundTop; }
    void SetClearColor(const glm::vec4& color) { _backgroundTop = _backgroundBottom = color; }
    glm::vec4 BackgroundTop() const { return _backgroundTop; }
    glm::vec4 BackgroundBottom() const { return _backgroundBottom; }
    void SetBackgroundGradient(const glm::vec4& bottom, const glm::vec4& top);

    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    // GL clip space (right-handed, depth -1..1) from world space.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // Screen pixels between two world points as this camera shows them.
    float PixelsBetween(const glm::vec3& a, const glm::vec3& b) const;
    // From the near plane through the screen point (pixels, y upward).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // The first enabled camera in an active hierarchy, or null.
    static Camera* Main();

    // The drawable size in pixels, set by the window at start and on resize (540 × 960 until then).
    static glm::vec2 ScreenSize();
    static void SetScreenSize(const glm::vec2& pixels);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    glm::vec4 _backgroundTop{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 _backgroundBottom{0.19f, 0.30f, 0.47f, 1.0f};

    // The engine's: a new engine starts with no cameras and the default size.
    struct Shared {
        std::vector<Camera*> enabled;
        glm::vec2 screenSize{540.0f, 960.0f};
    };
    static Shared& State();
};
