/*
 * Builds the object tree and runs component callbacks as objects become active, inactive or
 * destroyed. Activate and Deactivate use the flags _awoken and _enabledCalled to run Awake once
 * and to keep OnEnable and OnDisable paired, whichever change led to them. Destroy only marks its
 * target and queues it with the engine, while DestroyImmediate runs the callbacks and frees the
 * object within the call.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

GameObject::GameObject(std::string name, Scene& scene, TransformKind kind)
    : _name(std::move(name)), _scene(&scene),
      _transform(kind == TransformKind::Rect ? std::make_unique<RectTransform>(*this)
                                             : std::make_unique<Transform>(*this))
{
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent, TransformKind kind)
{
    Engine& engine = Engine::Current();
    Scene& scene = parent ? *parent->gameObject()._scene : engine.ActiveScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene, kind));
    GameObject& made = *object;
    if (parent) {
        made._parent = &parent->gameObject();
        // Taken from the parent before a component can be attached, so that nothing wakes under an
        // inactive parent.
        made._activeInHierarchy = made._parent->_activeInHierarchy;
        made._parent->_children.push_back(std::move(object));
    } else {
        scene._roots.push_back(std::move(object));
    }
    return made;
}

GameObject& GameObject::CreateRoot(Scene& scene, std::string name, TransformKind kind)
{
    Engine::Current();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene, kind));
    GameObject& made = *object;
    scene._roots.push_back(std::move(object));
    return made;
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& added = *component;
    added._gameObject = this;
    _components.push_back(std::move(component));
    // A remembered "none" for this type would hide the new component, and Awake, which may run
    // below, can already ask for it.
    ForgetLookups();
    Engine& engine = Engine::Current();
    engine.Register(added);
    if (engine.Building())
        engine.QueueAwake(added);
    else if (_activeInHierarchy)
        Activate(added);
}

void GameObject::Activate(Component& component)
{
    if (!_activeInHierarchy || component._destroying)
        return;
    if (!component._awoken) {
        // Set before the call, so that a change made inside Awake cannot run it a second time.
        // Awake runs even when the component is disabled.
        component._awoken = true;
        component.Awake();
    }
    // Tested again after Awake, which may have disabled the component or deactivated the object;
    // OnEnable is then left for a later activation.
    if (component._enabled && !component._enabledCalled && _activeInHierarchy) {
        component._enabledCalled = true;
        component.OnEnable();
    }
}

void GameObject::Deactivate(Component& component)
{
    if (component._enabledCalled) {
        // Cleared first, so that OnDisable cannot be entered twice if it disables the component or
        // its object itself.
        component._enabledCalled = false;
        component.OnDisable();
    }
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive)
{
    const bool now = parentActive && _activeSelf;
    // An unchanged state ends the descent, since the children depend only on this value.
    // Deactivating a child of an inactive parent stops here and runs no callbacks.
    if (now == _activeInHierarchy)
        return;
    _activeInHierarchy = now;
    Engine& engine = Engine::Current();
    // Walked by index with the size read each time, because a callback may add components and move
    // the vector's storage.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (now) {
            if (!engine.Building())
                Activate(component);
        } else {
            Deactivate(component);
            // A deactivated object's routines end, as they do when it is destroyed.
            engine.Routines().StopAllOwnedBy(&component);
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->UpdateActiveInHierarchy(now);
}

GameObject* GameObject::Find(const std::string& path) const
{
    const auto slash = path.find('/');
    if (slash != std::string::npos) {
        const std::string head = path.substr(0, slash);
        // Siblings may share a name: for "a/b" with two children "a", the second is searched when
        // the first has no "b".
        for (const auto& child : _children)
            if (child->_name == head)
                if (GameObject* found = child->Find(path.substr(slash + 1)))
                    return found;
        return nullptr;
    }
    // Direct children are tried before anything deeper, so a near match wins over one inside an
    // earlier branch.
    for (const auto& child : _children)
        if (child->_name == path)
            return child.get();
    for (const auto& child : _children)
        if (GameObject* found = child->Find(path))
            return found;
    return nullptr;
}

void GameObject::MarkDestroying()
{
    // Marking the whole subtree lets a later Destroy on a descendant return early instead of
    // queueing it a second time.
    _destroying = true;
    for (const auto& child : _children)
        child->MarkDestroying();
}

void GameObject::RunDestroyCallbacks()
{
    Engine& engine = Engine::Current();
    // A pass of its own: the object's components are all disabled and their routines stopped
    // before the first OnDestroy runs.
    for (const auto& component : _components) {
        Deactivate(*component);
        engine.Routines().StopAllOwnedBy(component.get());
    }
    for (const auto& component : _components) {
        // A component that never woke gets no OnDestroy.
        if (component->_awoken)
            component->OnDestroy();
        // Set after OnDestroy, so components later in the list can still be found by it.
        // Remembered lookups are dropped because they may still name this one.
        component->_destroying = true;
        ForgetLookups();
        engine.Unregister(*component);
    }
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->RunDestroyCallbacks();
}

void GameObject::SetSceneRecursive(Scene* scene)
{
    // New children copy this pointer and DestroyImmediate uses it to find the root list, so a
    // subtree has to change scene as a whole.
    _scene = scene;
    for (const auto& child : _children)
        child->SetSceneRecursive(scene);
}

void GameObject::Destroy(GameObject* object)
{
    if (!object || object->_destroying)
        return;
    object->MarkDestroying();
    Engine::Current().QueueDestroy(*object);
}

void GameObject::Destroy(Component* component)
{
    if (!component || component->_destroying)
        return;
    // From here on GetComponent skips the component and Activate refuses it, though it still
    // exists until the engine handles the queue.
    component->_destroying = true;
    component->_gameObject->ForgetLookups();
    Engine::Current().QueueDestroy(*component);
}

void GameObject::DestroyImmediate(GameObject* object)
{
    if (!object)
        return;
    object->MarkDestroying();
    object->RunDestroyCallbacks();
    auto& list = object->_parent ? object->_parent->_children : object->_scene->_roots;
    // Searched after the callbacks, which may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& child) { return child.get() == object; });
    if (it != list.end()) {
        // Moved out before the erase, so that the list no longer holds the object when its
        // destructor runs at the end of this block.
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
    }
}
