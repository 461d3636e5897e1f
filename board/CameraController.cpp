#include "board/CameraController.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
// A little above the board, so that the board sits near the middle of the screen and the fall above it.
constexpr float PivotHeight = 1.0f;
}

void CameraController::Awake() { Application::SetTargetFrameRate(TargetFrameRate); }

float CameraController::FrameBoard(Transform& pivot, Camera& camera)
{
    pivot.SetPosition({0.0f, PivotHeight, 0.0f});
    pivot.SetEulerAngles({Pitch, Yaw, 0.0f});
    camera.SetFieldOfView(FieldOfView);

    const glm::quat rotation = Transform::Euler({Pitch, Yaw, 0.0f});
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float tanVertical = std::tan(glm::radians(FieldOfView * 0.5f)) * (1.0f - FrameMargin);
    const float tanHorizontal = tanVertical * camera.Aspect();

    // A point p (relative to the pivot) is in the frame when |p·right| <= tan × (p·forward + distance), and
    // the same upward: each corner of the board, and each piece starting its fall over a corner cell, asks
    // for a least distance.
    std::vector<glm::vec3> points;
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
            points.emplace_back(x * BoardHalfSize, 0.0f, z * BoardHalfSize);
            points.emplace_back(x * CornerCell, FallHeight, z * CornerCell);
        }
    float distance = 0.0f;
    const glm::vec3 centre(0.0f, PivotHeight, 0.0f);
    for (const glm::vec3& point : points) {
        const glm::vec3 p = point - centre;
        const float depth = glm::dot(p, forward);
        distance = std::max(distance, std::abs(glm::dot(p, right)) / tanHorizontal - depth);
        distance = std::max(distance, std::abs(glm::dot(p, up)) / tanVertical - depth);
    }

    Transform& view = camera.transform();
    if (view.Parent() == &pivot) {
        view.SetLocalPosition({0.0f, 0.0f, -distance});
        view.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        view.SetPosition(centre - forward * distance);
        view.SetRotation(rotation);
    }
    camera.SetFarClipPlane(std::max(camera.FarClipPlane(), distance * 4.0f));
    return distance;
}
