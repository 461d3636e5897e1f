/*
 * Finds objects by name from the scene's roots downwards, and frees the roots from last to first.
 */
#include "engine/scene/Scene.h"

Scene::~Scene()
{
    // Children go before parents so that no destructor sees a half-freed hierarchy.
    while (!_roots.empty())
        _roots.pop_back();
}

// A plain name is compared with all roots before descendants are searched. A path must begin with
// a root's name, and a same-named root lacking the rest is passed over.
GameObject* Scene::Find(const std::string& path) const
{
    const auto slash = path.find('/');
    const std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() != head)
            continue;
        if (slash == std::string::npos)
            return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    if (slash == std::string::npos)
        for (const auto& root : _roots)
            if (GameObject* found = root->Find(path))
                return found;
    return nullptr;
}
