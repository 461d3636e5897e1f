/*
 * Feeds the block shader its colour, edge and point values for each of the block's materials.
 * Start writes the fixed values and launches a routine that turns an offset vector towards one
 * random target after another, sending the block's position plus that offset to the shader each
 * frame. Update rewrites the other values every frame, so a changed field shows up without further
 * calls.
 */
#include "pieces/ColoredDestroyableBlock.h"

#include <cmath>

#include <glm/gtx/rotate_vector.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "util/IdleMotions.h"

namespace {
// Written every frame: resolved once.
const Material::Property PointColorProperty("_PointColor");
const Material::Property PointRadiusProperty("_PointRadius");
const Material::Property EdgeVectorProperty("_EdgeVector");
const Material::Property EdgeVisibilityProperty("_EdgeVisibility");
const Material::Property PointProperty("_Point");

// The offset has reached its target once it is within this angle of it.
constexpr float TargetReachedDegrees = 1.0f;

float AngleDegrees(const glm::vec3& a, const glm::vec3& b)
{
    // A vector of zero length has no direction, so the angle is reported as 0 instead of dividing
    // by zero. The clamp below keeps a rounding result such as 1.0000001 from turning acos into
    // NaN.
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths <= 0.0f)
        return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// Returns a unit vector whatever the lengths given, so the caller has to scale it again. A target
// within reach is returned directly, which prevents overshooting; otherwise the step is a fraction
// of the arc, so 1.5 degrees of a remaining 60 is 0.025.
glm::vec3 RotateTowards(const glm::vec3& from, const glm::vec3& to, float maxDegrees)
{
    const float angle = AngleDegrees(from, to);
    if (angle <= maxDegrees || angle <= 0.0f)
        return glm::normalize(to);
    return glm::slerp(glm::normalize(from), glm::normalize(to), maxDegrees / angle);
}
}

void ColoredDestroyableBlock::Start()
{
    WriteShaderValues();
    _colorVector = RandomVector();
    StartRoutine(ColorRotationRoutine());
}

void ColoredDestroyableBlock::Update() { WriteShaderValues(); }

void ColoredDestroyableBlock::WriteShaderValues()
{
    for (Material* material : _materials) {
        material->SetColor(PointColorProperty, _pointColor);
        material->SetFloat(PointRadiusProperty, _pointRadius);
        material->SetVector(EdgeVectorProperty, glm::vec4(_edgeVector, 0.0f));
        material->SetFloat(EdgeVisibilityProperty, _edgeVisibility);
    }
}

glm::vec3 ColoredDestroyableBlock::RandomVector() const
{
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Blends up towards back and then towards left, so each result has x and z at or below 0 and y
    // at or above 0. Two such vectors are at most 90 degrees apart, which keeps the slerp in
    // RotateTowards away from opposite vectors, where the arc is undefined.
    const glm::vec3 towardBack = glm::slerp(up, glm::vec3(0.0f, 0.0f, -1.0f), Random::Looks().Value());
    const glm::vec3 towardLeft = glm::slerp(towardBack, glm::vec3(-1.0f, 0.0f, 0.0f), Random::Looks().Value());
    return towardLeft * _pointDistance;
}

Routine ColoredDestroyableBlock::ColorRotationRoutine()
{
    glm::vec3 target = RandomVector();
    while (true) {
        // Held where it stands while the view is covered: the window has nothing to draw meanwhile.
        if (IdleMotions::Current().Covered())
            co_await IdleMotions::Current().Uncovered();
        // A loop rather than a single test, because a fresh draw can also land within 1 degree of
        // the current offset.
        while (AngleDegrees(_colorVector, target) <= TargetReachedDegrees)
            target = RandomVector();
        // Scaling by the frame time keeps the turning speed independent of the frame rate: 90
        // degrees per second is 1.5 degrees a frame at 60 frames per second.
        _colorVector =
            RotateTowards(_colorVector, target, _colorVectorRotationSpeed * Time::DeltaTime()) * _pointDistance;
        // The block's position is read anew each frame, so the point follows the block while it
        // moves.
        const glm::vec4 point(transform().Position() + _colorVector, 0.0f);
        for (Material* material : _materials)
            material->SetVector(PointProperty, point);
        co_await Wait::NextFrame();
    }
}
