#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSearch.h"

// The search of components through scenes: for each root object in the scene's order, the
// components on it and on all its descendants, parents before children, inactive ones included.
// Hidden objects (the deferred runner) are never found.
class SceneExtensions {
public:
    SceneExtensions() = delete;

    template <typename T>
    static std::vector<T*> FindObjectsOfType(const Scene& scene)
    {
        return scene.FindObjectsOfType<T>();
    }

    template <typename T>
    static std::vector<T*> FindObjectsOfTypeInActiveScene()
    {
        return FindObjectsOfType<T>(Engine::Current().ActiveScene());
    }

    // Every open scene, by scene index from 0, concatenated.
    template <typename T>
    static std::vector<T*> FindObjectsOfTypeInOpenScenes()
    {
        return ::FindObjectsOfTypeInOpenScenes<T>();
    }
};
