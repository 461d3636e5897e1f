#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/tween/TweenCore.h"

// A shake: the value jumps between random points around its start and comes back to the start exactly
// at the end. All random draws happen when the shake is made, from the global Random, in this order: the
// first direction's angle in [0, 360); then for each later point the turn away from the previous direction
// in [-randomness, randomness] (added to a half turn, so the shake swings back and forth), and for 3D
// shakes an elevation in [-randomness, randomness] degrees, clamped to ±90.
//
// Vibrato is oscillations per second: a shake of d seconds visits max(2, int(vibrato × d)) evenly spaced
// points (the last one is the start), so 50 over a 0.5 s block shake moves about once per frame at 60 Hz
// whatever the duration. With fadeOut the swing shrinks linearly to nothing; without it every point is at
// full strength. Snapping rounds the shown position to whole units (the final start value is not rounded).
// The default curve over the whole shake is Linear.
class ShakeTween final : public TweenCore {
public:
    using VectorGetter = std::function<glm::vec3()>;
    using VectorSetter = std::function<void(const glm::vec3&)>;
    using RotationGetter = std::function<glm::quat()>;
    using RotationSetter = std::function<void(const glm::quat&)>;

    struct Settings {
        float duration = 1.0f;
        glm::vec3 strength{1.0f};
        int vibrato = 10;
        float randomness = 90.0f;
        bool snapping = false;
        bool fadeOut = true;
        bool planar = false;  // stays in the xy plane (anchored positions)
    };

    // A position shake: offsets are added to the start position.
    ShakeTween(VectorGetter getter, VectorSetter setter, const Settings& settings);
    // A rotation shake: offsets are Euler degrees turned on after the start rotation.
    ShakeTween(RotationGetter getter, RotationSetter setter, const Settings& settings);

    void SetFrom(const TweenValue* value) override;
    int PointCount() const { return static_cast<int>(_points.size()) - 1; }

protected:
    void Startup() override;
    void Apply(std::int64_t loop, double eased) override;
    bool SupportsIncremental() const override { return false; }

private:
    void MakePoints(const Settings& settings);
    glm::vec3 OffsetAt(double eased) const;

    VectorGetter _getVector;
    VectorSetter _setVector;
    RotationGetter _getRotation;
    RotationSetter _setRotation;
    bool _snapping;
    std::vector<glm::vec3> _points;  // offsets; the first and the last are zero
    glm::vec3 _startVector{0.0f};
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
