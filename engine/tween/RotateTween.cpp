/*
 * Turns an object between two rotations, each held both as Euler degrees and as a quaternion.
 * Startup or SetFrom settles the two ends, and Apply then mixes the angles in FastBeyond360 mode
 * or the quaternions in Fast mode. The angles can hold more than a full turn, which a quaternion
 * can not.
 */
#include "engine/tween/RotateTween.h"

#include <stdexcept>

#include "engine/scene/Transform.h"
#include "engine/tween/ValueTween.h"

RotateTween::RotateTween(Getter getter, Setter setter, const glm::vec3& endDegrees, float duration, RotateMode mode)
    : TweenCore(duration), _getter(std::move(getter)), _setter(std::move(setter)), _given(endDegrees), _mode(mode)
{
}

void RotateTween::Settle(const glm::vec3& startDegrees, const glm::vec3& endDegrees)
{
    _startEuler = startDegrees;
    _endEuler = endDegrees;
    _end = Transform::Euler(endDegrees);
}

void RotateTween::Startup()
{
    // SetFrom has already settled both ends; reading the getter again would replace them.
    if (_fixed)
        return;
    _start = _getter();
    const glm::vec3 startEuler = Transform::ToEuler(_start);
    Settle(startEuler, _relative ? startEuler + _given : _given);
}

void RotateTween::SetFrom(const TweenValue* value)
{
    const glm::quat current = _getter();
    const glm::vec3 currentEuler = Transform::ToEuler(current);
    if (value) {
        const glm::vec3* start = std::get_if<glm::vec3>(value);
        if (!start)
            throw std::invalid_argument("The from value of a rotation is Euler degrees (glm::vec3)");
        Settle(*start, _relative ? *start + _given : _given);
    } else {
        // Without a value the given angles become the start and the present rotation the end. A
        // relative 90 about y on an object at 10 starts it at 100 and turns it back to 10.
        Settle(_relative ? currentEuler + _given : _given, currentEuler);
        // The end is the rotation the object has now, exactly.
        _end = current;
    }
    _start = Transform::Euler(_startEuler);
    _fixed = true;
    // Shows the start at once, without waiting for the first step.
    _setter(_start);
}

void RotateTween::Apply(std::int64_t loop, double eased)
{
    const bool incremental = _loopType == LoopType::Incremental && loop > 0;
    if (_mode == RotateMode::FastBeyond360) {
        glm::vec3 from = _startEuler;
        glm::vec3 to = _endEuler;
        if (incremental) {
            // From 0 to 90 degrees, loop 2 runs from 180 to 270.
            const glm::vec3 change = (_endEuler - _startEuler) * static_cast<float>(loop);
            from += change;
            to += change;
        }
        // Exact ends use the stored quaternions, skipping the detour through mixed angles.
        // Incremental loops can not, as their ends have moved on.
        if (eased == 1.0 && !incremental) {
            _setter(_end);
            return;
        }
        if (eased == 0.0 && !incremental) {
            _setter(_start);
            return;
        }
        _setter(Transform::Euler(ValueTween<glm::vec3>::Mix(from, to, eased)));
        return;
    }
    glm::quat from = _start;
    glm::quat to = _end;
    if (incremental) {
        // change * _start is _end, so change raised to the loop number carries the start past the
        // loops already done.
        const glm::quat change = _end * glm::inverse(_start);
        from = glm::normalize(ValueTween<glm::quat>::Power(change, loop) * _start);
        to = glm::normalize(change * from);
    }
    _setter(ValueTween<glm::quat>::Mix(from, to, eased));
}
