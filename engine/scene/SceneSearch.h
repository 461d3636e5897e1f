#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"

// The components of type T in every open scene, by scene index from 0, concatenated; inactive ones
// included, hidden objects never found.
template <typename T>
std::vector<T*> FindObjectsOfTypeInOpenScenes()
{
    std::vector<T*> found;
    for (const auto& scene : Engine::Current().OpenScenes()) {
        const std::vector<T*> inScene = scene->template FindObjectsOfType<T>();
        found.insert(found.end(), inScene.begin(), inScene.end());
    }
    return found;
}
