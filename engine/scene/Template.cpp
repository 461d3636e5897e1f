/*
 * Builds an object from its template between BeginBuild and EndBuild; the catch block also ends
 * the build, so the pair stays balanced when creation or the builder throws.
 */
#include "engine/scene/Template.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

GameObject& Template::Instantiate(Transform* parent) const
{
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject* made = nullptr;
    try {
        made = &GameObject::Create(
            _name, parent, _root == Root::Rect ? GameObject::TransformKind::Rect : GameObject::TransformKind::Plain);
        made->_template = this;
        _builder(*made);
    } catch (...) {
        engine.EndBuild();
        throw;
    }
    // A Rect root keeps the position its builder set.
    if (_root == Root::Plain)
        made->transform().SetLocalPosition(glm::vec3(0.0f));
    made->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.EndBuild();
    return *made;
}
