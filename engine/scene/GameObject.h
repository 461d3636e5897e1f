#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

class Scene;
class Template;

// A named node of a scene: a transform, ordered children and components. Objects are owned by their
// parent (or their scene, at the root) and destroyed at the end of the frame in which Destroy is called.
class GameObject final : public Object {
public:
    enum class TransformKind { Plain, Rect };

    // Makes an object under the parent, or at the root of the active scene when parent is null.
    static GameObject& Create(std::string name, Transform* parent = nullptr, TransformKind kind = TransformKind::Plain);
    static GameObject& Create(std::string name, GameObject& parent, TransformKind kind = TransformKind::Plain)
    {
        return Create(std::move(name), &parent.transform(), kind);
    }

    // Makes a root object of that scene.
    static GameObject& CreateRoot(Scene& scene, std::string name, TransformKind kind = TransformKind::Plain);

    // Destroyed at the end of the current frame: OnDisable and OnDestroy run, routines stop, Refs turn null.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // At once; never from inside one of the object's own routines or callbacks.
    static void DestroyImmediate(GameObject* object);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& transform() const { return *_transform; }
    template <typename T>
    T& TransformAs() const
    {
        return static_cast<T&>(*_transform);
    }
    Scene* GetScene() const { return _scene; }
    const Template* SourceTemplate() const { return _template; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // Marked by Destroy; gone at the end of the frame.
    bool IsDestroying() const { return _destroying; }
    // Moves on whenever any object gains or loses a component, has one enabled or disabled, or changes
    // parent: answers walked up the tree can be kept while it stays the same.
    static std::uint64_t StructureVersion() { return s_structureVersion; }

    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children.at(index); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    // First descendant with that name, depth first; a path "a/b/c" walks names level by level.
    GameObject* Find(const std::string& path) const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <typename T>
    T* GetComponent() const
    {
        // Asked many times a frame (layout, groups, raycasts) and mostly of objects without one: the
        // answer for each type asked is kept until a component comes or goes.
        const std::type_info* type = &typeid(T);
        for (const auto& [asked, found] : _lookups)
            if (asked == type)
                return static_cast<T*>(found);
        T* result = nullptr;
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->_destroying) {
                result = typed;
                break;
            }
        _lookups.emplace_back(type, result);
        return result;
    }
    // Every component of a type that is not being destroyed, kept like GetComponent's answers until a
    // component comes or goes (so a walk over it must neither add nor destroy components). The entries
    // are of type T: static_cast them.
    template <typename T>
    const std::vector<Component*>& ComponentsOf() const
    {
        const std::type_info* type = &typeid(T);
        for (const auto& [asked, found] : _listLookups)
            if (asked == type)
                return found;
        std::vector<Component*> result;
        for (const auto& component : _components)
            if (dynamic_cast<T*>(component.get()) && !component->_destroying)
                result.push_back(component.get());
        return _listLookups.emplace_back(type, std::move(result)).second;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->_destroying)
                out.push_back(typed);
    }
    // This object and its descendants, depth first, parents before children.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return;
        GetComponents(out);
        for (const auto& child : _children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (const auto& child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const
    {
        for (const GameObject* object = this; object; object = object->_parent)
            if (T* found = object->GetComponent<T>())
                return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Hidden objects are left out of scene searches (the deferred runner lives in one).
    bool Hidden() const { return _hidden; }
    void SetHidden(bool hidden) { _hidden = hidden; }

private:
    friend class Transform;
    friend class Scene;
    friend class Template;
    friend class Engine;
    friend class Component;

    GameObject(std::string name, Scene& scene, TransformKind kind);
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    static void NoteStructureChange() { ++s_structureVersion; }
    void Activate(Component& component);
    void Deactivate(Component& component);
    void MarkDestroying();
    void RunDestroyCallbacks();
    void SetSceneRecursive(Scene* scene);

    std::string _name;
    Scene* _scene;
    GameObject* _parent = nullptr;
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    // GetComponent's answers by type, emptied whenever the components change.
    mutable std::vector<std::pair<const std::type_info*, void*>> _lookups;
    mutable std::vector<std::pair<const std::type_info*, std::vector<Component*>>> _listLookups;
    void ForgetLookups()
    {
        NoteStructureChange();
        _lookups.clear();
        _listLookups.clear();
    }
    const Template* _template = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _hidden = false;
    static inline std::uint64_t s_structureVersion = 0;
};

template <typename T>
T* Component::GetComponent() const
{
    return _gameObject->GetComponent<T>();
}
