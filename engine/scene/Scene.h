#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

// A set of ordered root objects.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    std::size_t RootCount() const { return _roots.size(); }
    GameObject& Root(std::size_t index) const { return *_roots.at(index); }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    // First object with that name among the roots, or a "root/child/..." path.
    GameObject* Find(const std::string& path) const;

    // Every component of type T on the roots and their descendants, roots in order, parents before
    // children; inactive objects included, hidden ones left out.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const
    {
        std::vector<T*> found;
        for (const auto& root : _roots)
            if (!root->Hidden())
                root->GetComponentsInChildren(found, true);
        return found;
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};
