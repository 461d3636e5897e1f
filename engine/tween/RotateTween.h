#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenCore.h"

// A rotation tween given in Euler degrees (see Transform for the axis order). Fast turns the shortest way
// to the end rotation; FastBeyond360 mixes the Euler angles themselves, so a change of +360 about y is one
// full turn. Relative ends add to the start's Euler angles; From(value) takes Euler degrees (vec3).
class RotateTween final : public TweenCore {
public:
    using Getter = std::function<glm::quat()>;
    using Setter = std::function<void(const glm::quat&)>;

    RotateTween(Getter getter, Setter setter, const glm::vec3& endDegrees, float duration, RotateMode mode);

    void SetFrom(const TweenValue* value) override;

protected:
    void Startup() override;
    void Apply(std::int64_t loop, double eased) override;

private:
    void Settle(const glm::vec3& startDegrees, const glm::vec3& endDegrees);

    Getter _getter;
    Setter _setter;
    glm::vec3 _given;
    RotateMode _mode;
    glm::vec3 _startEuler{0.0f};
    glm::vec3 _endEuler{0.0f};
    glm::quat _start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _end{1.0f, 0.0f, 0.0f, 0.0f};
    bool _fixed = false;
};
