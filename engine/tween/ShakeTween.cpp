/*
 * Shakes a vector or a rotation around its starting value and brings it back. The constructor
 * draws a path of random offsets that begins and ends at zero, Startup reads the value to shake
 * around, and Apply adds the offset that OffsetAt finds on the path. Because the path is drawn
 * once, each loop repeats the same shake.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

ShakeTween::ShakeTween(VectorGetter getter, VectorSetter setter, const Settings& settings)
    : TweenCore(settings.duration), _getVector(std::move(getter)), _setVector(std::move(setter)),
      _snapping(settings.snapping)
{
    // Replaces the library's default curve, so the offsets are passed at an even pace.
    _ease = Ease::Linear;
    MakePoints(settings);
}

ShakeTween::ShakeTween(RotationGetter getter, RotationSetter setter, const Settings& settings)
    : TweenCore(settings.duration), _getRotation(std::move(getter)), _setRotation(std::move(setter)), _snapping(false)
{
    _ease = Ease::Linear;
    MakePoints(settings);
}

void ShakeTween::MakePoints(const Settings& settings)
{
    // A vibrato of 10 over 0.5 seconds gives 5 segments and 6 points. At least 2 are needed to
    // have a point between the two resting ends.
    const int segments = std::max(2, static_cast<int>(static_cast<float>(settings.vibrato) * settings.duration));
    _points.assign(static_cast<std::size_t>(segments) + 1, glm::vec3(0.0f));
    float yaw = 0.0f;
    for (int i = 1; i < segments; ++i) {
        if (i == 1)
            yaw = Random::Looks().Range(0.0f, 360.0f);
        else
            yaw += 180.0f + Random::Looks().Range(-settings.randomness, settings.randomness);
        float elevation = 0.0f;
        if (!settings.planar)
            elevation = std::clamp(Random::Looks().Range(-settings.randomness, settings.randomness), -90.0f, 90.0f);
        // With 5 segments the fading amplitudes are 0.8, 0.6, 0.4 and 0.2.
        const float amplitude =
            settings.fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
        const float y = glm::radians(yaw);
        const float e = glm::radians(elevation);
        const glm::vec3 direction = settings.planar
                                        ? glm::vec3(std::cos(y), std::sin(y), 0.0f)
                                        : glm::vec3(std::cos(e) * std::cos(y), std::sin(e), std::cos(e) * std::sin(y));
        _points[static_cast<std::size_t>(i)] = direction * settings.strength * amplitude;
    }
}

void ShakeTween::SetFrom(const TweenValue*) { throw std::logic_error("A shake has no from value"); }

void ShakeTween::Startup()
{
    // Each constructor sets only one getter and setter pair, so whichever is filled tells what is
    // being shaken.
    if (_getVector)
        _startVector = _getVector();
    else
        _startRotation = _getRotation();
}

glm::vec3 ShakeTween::OffsetAt(double eased) const
{
    const double segments = static_cast<double>(_points.size() - 1);
    const double at = std::clamp(eased, 0.0, 1.0) * segments;
    // Capped so that index + 1 stays inside the path: at the very end of 5 segments the index is 4
    // and f is 1, which gives the last point.
    const auto index = std::min(static_cast<std::size_t>(at), _points.size() - 2);
    const auto f = static_cast<float>(at - static_cast<double>(index));
    return _points[index] * (1.0f - f) + _points[index + 1] * f;
}

void ShakeTween::Apply(std::int64_t, double eased)
{
    // The ends are the start itself, not start plus a zero offset run through the snapping.
    const bool atRest = eased <= 0.0 || eased >= 1.0;
    if (_setVector) {
        if (atRest) {
            _setVector(_startVector);
            return;
        }
        glm::vec3 value = _startVector + OffsetAt(eased);
        if (_snapping)
            value = glm::round(value);
        _setVector(value);
        return;
    }
    // The offset is read as Euler degrees and multiplied on the right, so it turns about the axes
    // of the starting rotation.
    if (atRest)
        _setRotation(_startRotation);
    else
        _setRotation(_startRotation * Transform::Euler(OffsetAt(eased)));
}
