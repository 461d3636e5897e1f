/*
 * Builds the tweens of the Tweens namespace and forwards its kill and query calls to the current
 * TweenManager. A property factory wraps a getter and a setter around a transform reference, makes
 * a core from them and passes it through Targeted, which ties it to the game object before the
 * manager receives it. Single-axis factories go through Axis, which turns a vector property into a
 * float one. The closures hold references to the transform, so a tween depends on that target to
 * end before its transform does.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/RotateTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeTween.h"

namespace {

// Every transform helper ends here, directly or through Make, Axis or Shake. The target is the
// game object, not the transform, and Kill and IsTweening look up the same object.
Tween Targeted(std::shared_ptr<TweenCore> core, const Transform& transform)
{
    // Set before Add, so the manager never holds one of these cores without its target.
    core->SetTarget(transform.gameObject());
    return TweenManager::Current().Add(std::move(core));
}

// T is named by the caller and fixes how the value mixes: vectors by component, quaternions by
// slerp. The getter is not called here; ValueTween reads the start value in Startup or SetFrom.
template <typename T, typename Get, typename Set>
Tween Make(const Transform& transform, Get get, Set set, const T& end, float duration)
{
    return Targeted(std::make_shared<ValueTween<T>>(std::function<T()>(std::move(get)),
                                                    std::function<void(const T&)>(std::move(set)), end, duration),
                    transform);
}

// One axis of a vector property; the other axes keep whatever they hold at each step, so a tween of x
// does not fight one of y.
template <typename V, typename Get, typename Set>
Tween Axis(const Transform& transform, Get get, Set set, int axis, float end, float duration)
{
    // Both closures keep their own copy of get, because the setter has to read the vector as well.
    // With a position of (3, 5, 0) and axis 0, the tween sees only 3; a step to 4 reads the vector
    // again and writes (4, 5, 0).
    return Make<float>(
        transform, [get, axis] { return get()[axis]; },
        [get, set, axis](const float& value) {
            // Read again at each step. A vector kept from the start would put the other axes back
            // to their old values and undo whatever else moves them.
            V v = get();
            v[axis] = value;
            set(v);
        },
        end, duration);
}

// For shakes of a vector property only; ShakeRotation needs the quaternion getter and setter and
// builds its core itself.
Tween Shake(const Transform& transform, ShakeTween::VectorGetter get, ShakeTween::VectorSetter set,
            const ShakeTween::Settings& settings)
{
    return Targeted(std::make_shared<ShakeTween>(std::move(get), std::move(set), settings), transform);
}

}

namespace Tweens {

// Steers the world position, so a parent that moves meanwhile does not shift the path; LocalMove
// is the one that travels with its parent.
Tween Move(Transform& t, const glm::vec3& end, float duration)
{
    return Make<glm::vec3>(
        t, [&t] { return t.Position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, end, duration);
}

// The axis is the world's. Under a turned parent, a change of world x alone can change several
// components of the local position.
Tween MoveX(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.Position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, 0, end, duration);
}

Tween MoveY(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.Position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, 1, end, duration);
}

Tween MoveZ(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.Position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, 2, end, duration);
}

// Start and end are both in the parent's space, so the object keeps following its parent while it
// moves.
Tween LocalMove(Transform& t, const glm::vec3& end, float duration)
{
    return Make<glm::vec3>(
        t, [&t] { return t.LocalPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); }, end, duration);
}

Tween LocalMoveX(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.LocalPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); }, 0, end, duration);
}

Tween LocalMoveY(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.LocalPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); }, 1, end, duration);
}

Tween LocalMoveZ(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.LocalPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); }, 2, end, duration);
}

Tween Scale(Transform& t, const glm::vec3& end, float duration)
{
    return Make<glm::vec3>(
        t, [&t] { return t.LocalScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, end, duration);
}

// The end is the same on all three axes, but each axis starts from its own value. From (1, 2, 1)
// to 3, the halfway mix is (2, 2.5, 2), so uneven proportions even out only at the end.
Tween Scale(Transform& t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }

Tween ScaleX(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.LocalScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, 0, end, duration);
}

Tween ScaleY(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.LocalScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, 1, end, duration);
}

Tween ScaleZ(Transform& t, float end, float duration)
{
    return Axis<glm::vec3>(
        t, [&t] { return t.LocalScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, 2, end, duration);
}

// The end stays in Euler degrees and goes to RotateTween with the mode, since a quaternion end
// could not tell a full turn from none. Make builds ValueTween cores only, so this calls Targeted
// itself.
Tween Rotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode)
{
    return Targeted(std::make_shared<RotateTween>([&t] { return t.Rotation(); },
                                                  [&t](const glm::quat& q) { t.SetRotation(q); }, endDegrees, duration,
                                                  mode),
                    t);
}

Tween LocalRotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode)
{
    return Targeted(std::make_shared<RotateTween>([&t] { return t.LocalRotation(); },
                                                  [&t](const glm::quat& q) { t.SetLocalRotation(q); }, endDegrees,
                                                  duration, mode),
                    t);
}

// Uses ValueTween's slerp, which returns the two ends exactly at 0 and 1 and takes the shorter arc
// between them. For a turn of more than 180 degrees use Rotate with a suitable mode.
Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration)
{
    return Make<glm::quat>(
        t, [&t] { return t.Rotation(); }, [&t](const glm::quat& q) { t.SetRotation(q); }, end, duration);
}

Tween LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration)
{
    return Make<glm::quat>(
        t, [&t] { return t.LocalRotation(); }, [&t](const glm::quat& q) { t.SetLocalRotation(q); }, end, duration);
}

// A RectTransform passes as a Transform here, so the tween is targeted at its game object like the
// others.
Tween AnchorPos(RectTransform& r, const glm::vec2& end, float duration)
{
    return Make<glm::vec2>(
        r, [&r] { return r.AnchoredPosition(); }, [&r](const glm::vec2& v) { r.SetAnchoredPosition(v); }, end,
        duration);
}

// Only the 2D anchored position is read and written, so the valid axes are 0 and 1.
Tween AnchorPosX(RectTransform& r, float end, float duration)
{
    return Axis<glm::vec2>(
        r, [&r] { return r.AnchoredPosition(); }, [&r](const glm::vec2& v) { r.SetAnchoredPosition(v); }, 0, end,
        duration);
}

Tween AnchorPosY(RectTransform& r, float end, float duration)
{
    return Axis<glm::vec2>(
        r, [&r] { return r.AnchoredPosition(); }, [&r](const glm::vec2& v) { r.SetAnchoredPosition(v); }, 1, end,
        duration);
}

Tween AnchorPos3D(RectTransform& r, const glm::vec3& end, float duration)
{
    return Make<glm::vec3>(
        r, [&r] { return r.AnchoredPosition3D(); }, [&r](const glm::vec3& v) { r.SetAnchoredPosition3D(v); }, end,
        duration);
}

Tween SizeDelta(RectTransform& r, const glm::vec2& end, float duration)
{
    return Make<glm::vec2>(
        r, [&r] { return r.SizeDelta(); }, [&r](const glm::vec2& v) { r.SetSizeDelta(v); }, end, duration);
}

// Spreads one strength over x, y and z, then calls the vector overload, so both forms share one
// path.
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut)
{
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut)
{
    // The braces fill ShakeTween::Settings by position. Several neighbours share a type, so a
    // change in the order of its fields would still compile here and swap their meaning.
    return Shake(
        t, [&t] { return t.LocalPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); },
        {duration, strength, vibrato, randomness, snapping, fadeOut, false});
}

Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut)
{
    // The named wrapper types select ShakeTween's rotation constructor. Snapping is fixed to
    // false, as this function has no such parameter.
    return Targeted(std::make_shared<ShakeTween>(
                        ShakeTween::RotationGetter([&t] { return t.LocalRotation(); }),
                        ShakeTween::RotationSetter([&t](const glm::quat& q) { t.SetLocalRotation(q); }),
                        ShakeTween::Settings{duration, strength, vibrato, randomness, false, fadeOut, false}),
                    t);
}

Tween ShakeAnchorPos(RectTransform& r, float duration, float strength, int vibrato, float randomness, bool snapping,
                     bool fadeOut)
{
    // The vec2 picks the other overload; a plain float would call this one again.
    return ShakeAnchorPos(r, duration, glm::vec2(strength), vibrato, randomness, snapping, fadeOut);
}

Tween ShakeAnchorPos(RectTransform& r, float duration, const glm::vec2& strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut)
{
    // ShakeTween works on 3D vectors, so the 3D anchored position is used with no strength in
    // depth: (30, 10) becomes (30, 10, 0). This is the one shake that passes true for the last
    // setting.
    return Shake(
        r, [&r] { return r.AnchoredPosition3D(); }, [&r](const glm::vec3& v) { r.SetAnchoredPosition3D(v); },
        {duration, glm::vec3(strength, 0.0f), vibrato, randomness, snapping, fadeOut, true});
}

::Sequence Sequence() { return ::Sequence(TweenManager::Current().Add(std::make_shared<SequenceCore>()).Core()); }

void Kill(const Object& target, bool complete) { TweenManager::Current().Kill(target, complete); }

// Passes on the game object, which is what Targeted stored, so this reaches tweens of any property
// of the transform, and others with the same target.
void Kill(const Transform& target, bool complete) { Kill(target.gameObject(), complete); }

int Kill(const std::string& id, bool complete) { return TweenManager::Current().Kill(id, complete); }

bool IsTweening(const Object& target) { return TweenManager::Current().IsTweening(target); }

// Goes through the game object for the same reason as Kill, so it answers for the whole object and
// not for one property.
bool IsTweening(const Transform& target) { return IsTweening(target.gameObject()); }

void KillAll(bool complete) { TweenManager::Current().KillAll(complete); }

}
