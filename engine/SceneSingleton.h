#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSearch.h"

// Base of the components of which the game has exactly one. Instance finds the one placed in the
// open scenes (inactive ones included) or makes it. A subclass that overrides Awake calls
// SceneSingleton<T>::Awake() first.
template <typename T>
class SceneSingleton : public Component {
public:
    static T& Instance()
    {
        if (T* stored = _instance.Get(); stored && !stored->gameObject().IsDestroying())
            return *stored;
        const std::vector<T*> found = FindObjectsOfTypeInOpenScenes<T>();
        if (found.size() > 1) {
            std::string message = "Scene have more than one components of <{0}> type";
            message.replace(message.find("{0}"), 3, TypeName<T>());
            throw std::runtime_error(message);
        }
        T* taken = found.empty() ? &GameObject::Create(TypeName<T>()).template AddComponent<T>() : found.front();
        _instance = taken;
        return *taken;
    }

    static bool Exists() { return _instance.Get() != nullptr; }

protected:
    void Awake() override { _instance = gameObject().template GetComponent<T>(); }

private:
    static inline Ref<T> _instance;
};
