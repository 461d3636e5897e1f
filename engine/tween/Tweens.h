#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

class Object;
class RectTransform;
class Transform;

// The factories of the tweening library. Every tween has started when the call returns (see Tween.h for
// the frame it first steps in) and runs in game seconds. The transform helpers target the transform's
// game object: destroying it kills the tween silently, and Kill(target) finds it.
namespace Tweens {

// A tween of any supported value (float, int, glm::vec2/3/4 with colours as RGBA vec4, glm::quat) through
// a getter and a setter; the value type is the getter's. Give it a target with SetTarget so that it dies
// with the object it animates:
//   Tweens::To([&] { return group.Alpha(); }, [&](float a) { group.SetAlpha(a); }, 0.0f, 0.5f).SetTarget(group);
template <typename Getter, typename Setter>
Tween To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end, float duration)
{
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, glm::vec2> ||
                      std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>,
                  "Tweens::To animates float, int, glm::vec2/3/4 or glm::quat");
    return TweenManager::Current().Add(std::make_shared<ValueTween<T>>(
        std::function<T()>(std::move(getter)), std::function<void(const T&)>(std::move(setter)), end, duration));
}
// The same, dying with the target.
template <typename Getter, typename Setter>
Tween To(const Object& target, Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end,
         float duration)
{
    Tween tween = To(std::move(getter), std::move(setter), end, duration);
    tween.SetTarget(target);
    return tween;
}

// World position.
Tween Move(Transform& transform, const glm::vec3& end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
// Local position.
Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
// Local scale.
Tween Scale(Transform& transform, const glm::vec3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);
Tween ScaleX(Transform& transform, float end, float duration);
Tween ScaleY(Transform& transform, float end, float duration);
Tween ScaleZ(Transform& transform, float end, float duration);
// World and local rotation to Euler degrees.
Tween Rotate(Transform& transform, const glm::vec3& endDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const glm::vec3& endDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
// World and local rotation to a quaternion, the shortest way.
Tween RotateQuaternion(Transform& transform, const glm::quat& end, float duration);
Tween LocalRotateQuaternion(Transform& transform, const glm::quat& end, float duration);

// Layout rectangles: anchored position (2D, one axis, or 3D) and size delta.
Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);
Tween AnchorPos3D(RectTransform& rect, const glm::vec3& end, float duration);
Tween SizeDelta(RectTransform& rect, const glm::vec2& end, float duration);

// Shakes (see ShakeTween.h for vibrato, randomness and the order of the random draws). They end exactly
// where they started. A position shake moves the local position; strength is the largest offset in
// units (per axis with a vector). A rotation shake turns the local rotation by up to strength degrees.
Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
// Shakes the anchored position in its plane.
Tween ShakeAnchorPos(RectTransform& rect, float duration, float strength = 100.0f, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakeAnchorPos(RectTransform& rect, float duration, const glm::vec2& strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

// An empty sequence, to fill with Append, Insert, Join and the rest (see Sequence.h).
::Sequence Sequence();

// Kills every tween whose target is this object (a transform stands for its game object); with complete
// they jump to their end and call OnComplete first. Tweens inside sequences go with their sequence only.
void Kill(const Object& target, bool complete = false);
void Kill(const Transform& target, bool complete = false);
// Kills every tween with this id; returns how many.
int Kill(const std::string& id, bool complete = false);
bool IsTweening(const Object& target);
bool IsTweening(const Transform& target);
void KillAll(bool complete = false);

}
