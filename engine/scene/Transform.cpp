/*
 * Keeps poses in a tree where a transform stores local values, and world values are recomputed
 * through the parents on every read. World setters convert through the parent and store a local
 * result. Reparenting and reordering move an owning pointer between or within the child lists and
 * the scene's root list, so those lists hold both ownership and sibling order.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

Transform* Transform::Parent() const
{
    GameObject* parent = _owner->Parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    GameObject& self = *_owner;
    GameObject* newParent = parent ? &parent->gameObject() : nullptr;
    if (newParent == self._parent)
        return;
    for (GameObject* up = newParent; up; up = up->_parent)
        if (up == &self)
            return;  // would make a cycle

    // Read the world pose before relinking: these getters follow the current parent, and
    // afterwards they would answer for the new one.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    auto& from = self._parent ? self._parent->_children : self._scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& child) { return child.get() == &self; });
    // Ownership has to leave the list before the erase, which would otherwise destroy the object
    // being moved.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    self._parent = newParent;
    GameObject::NoteStructureChange();
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
        self.SetSceneRecursive(newParent->_scene);
    } else {
        self._scene->_roots.push_back(std::move(owned));
    }

    // When the pose is not kept, the local values stay as they are and now apply relative to the
    // new parent.
    if (worldPositionStays) {
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent scale of -4 becomes 2 / 4 * -1 = -0.5. The floor prevents a
        // division by zero; an axis where the parent's scale is 0 gets local scale 0, since its
        // sign is 0.
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale));
        SetPosition(worldPosition);
    }
    self.UpdateActiveInHierarchy(newParent ? newParent->ActiveInHierarchy() : true);
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(_localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }

glm::mat4 Transform::LocalMatrix() const
{
    // Scale applies to a point first, then rotation, then translation. The position comes from the
    // virtual getter, not the field, so a layout rectangle's derived position is used.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), LocalPosition());
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const
{
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const
{
    const Transform* parent = Parent();
    return parent ? glm::vec3(parent->LocalToWorldMatrix() * glm::vec4(LocalPosition(), 1.0f)) : LocalPosition();
}

void Transform::SetPosition(const glm::vec3& position)
{
    const Transform* parent = Parent();
    // The conversion inverts the parent's world matrix, so it needs non-zero scales all the way
    // up.
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(position, 1.0f)) : position);
}

glm::quat Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& rotation)
{
    const Transform* parent = Parent();
    // Solves parent * local = rotation for local, the reverse of Rotation().
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

glm::vec3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp)
{
    const glm::vec3 forward = target - Position();
    // A target within about 1e-6 of this position gives no usable direction, so the rotation is
    // left alone.
    if (glm::dot(forward, forward) > 1e-12f)
        SetRotation(LookRotation(forward, worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const
{
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

int Transform::GetSiblingIndex() const
{
    const GameObject& self = *_owner;
    const auto& list = self._parent ? self._parent->_children : self._scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self)
            return static_cast<int>(i);
    // SetSiblingIndex treats this negative result as nothing to move.
    return -1;
}

void Transform::SetSiblingIndex(int index)
{
    GameObject& self = *_owner;
    auto& list = self._parent ? self._parent->_children : self._scene->_roots;
    const int current = GetSiblingIndex();
    const int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current < 0 || current == target)
        return;
    std::unique_ptr<GameObject> owned = std::move(list[current]);
    list.erase(list.begin() + current);
    // The target counts positions after the removal, so it is the final index: moving A to 2 in A
    // B C D gives B C A D.
    list.insert(list.begin() + target, std::move(owned));
}

void Transform::SetAsLastSibling()
{
    const GameObject& self = *_owner;
    const auto& list = self._parent ? self._parent->_children : self._scene->_roots;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

glm::quat Transform::Euler(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. ToEuler reads its angles from matrix entries that depend on
    // this order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation)
{
    // Inverse of Euler(): R = Ry * Rx * Rz. Angles come back in [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Row/column: m[col][row] in glm.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp keeps a rounding error past 1 from turning asin into NaN. Pitch comes back within
    // 90 degrees of level, so (100, 0, 0) returns as (80, 180, 180), the same rotation.
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Near a pitch of 90 only yaw minus roll is left to recover: (90, 50, 20) reads back as
        // about (90, 30, 0).
        z = 0.0f;
    }
    auto wrap = [](float degrees) {
        float d = std::fmod(degrees, 360.0f);
        if (d < 0.0f)
            d += 360.0f;
        // A tiny negative angle such as -0.0001 has just become 359.9999; snap it to 0 so that
        // rounding noise does not read as a full turn.
        if (d >= 359.9995f)
            d = 0.0f;
        return d;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up)
{
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // The substitute up must not be parallel to f either: for f = +y the world x axis is used,
    // which gives r = +z.
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along up: any right vector will do.
        r = glm::cross(glm::abs(f.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalizing. The columns r, u, f are
    // where +x, +y and +z end up, and this cross order keeps the basis a pure rotation, as
    // quat_cast requires.
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}
