/*
 * Searches scenes for components of a type and compares what is found, and in which order, with
 * fixed lists. Each test builds its own Engine; Populate fills a scene with one known tree whose
 * labels start with a prefix, and Labels turns the found pointers back into strings. One
 * comparison therefore covers the choice of objects, their order and the scene they came from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "util/SceneExtensions.h"

namespace {

struct Marker : Component {
    explicit Marker(std::string label) : label(std::move(label)) {}
    std::string label;
};

struct Other : Component {};

std::vector<std::string> Labels(const std::vector<Marker*>& found)
{
    std::vector<std::string> labels;
    for (const Marker* marker : found)
        labels.push_back(marker->label);
    return labels;
}

// root1 (m1, m2) > child (m3, inactive) > grandchild (m4); root2 (other only) > child (m5); hidden root (m6)
void Populate(Scene& scene, const std::string& prefix)
{
    GameObject& root1 = GameObject::CreateRoot(scene, "root1");
    root1.AddComponent<Marker>(prefix + "1");
    root1.AddComponent<Marker>(prefix + "2");
    GameObject& child = GameObject::Create("child", root1);
    child.AddComponent<Marker>(prefix + "3");
    // The child is off before the grandchild is made, so marker 4 is active itself but sits under
    // an inactive parent; both 3 and 4 must still be found.
    child.SetActive(false);
    GameObject::Create("grandchild", child).AddComponent<Marker>(prefix + "4");
    GameObject& root2 = GameObject::CreateRoot(scene, "root2");
    root2.AddComponent<Other>();
    GameObject::Create("child", root2).AddComponent<Marker>(prefix + "5");
    GameObject& hidden = GameObject::CreateRoot(scene, "hidden");
    // Hidden differs from inactive: marker 6 is absent from the expected lists, while the inactive
    // marker 3 is in them.
    hidden.SetHidden(true);
    hidden.AddComponent<Marker>(prefix + "6");
}

}

TEST(SceneExtensions, FindsRootsInOrderParentsFirstInactiveIncluded)
{
    Engine engine;
    Populate(engine.ActiveScene(), "a");
    EXPECT_EQ(Labels(SceneExtensions::FindObjectsOfType<Marker>(engine.ActiveScene())),
              (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
    EXPECT_EQ(SceneExtensions::FindObjectsOfType<Other>(engine.ActiveScene()).size(), 1u);
}

TEST(SceneExtensions, ActiveSceneAndOpenScenesByIndex)
{
    Engine engine;
    Populate(engine.ActiveScene(), "a");
    // Opening a second scene leaves the first one active, which is why the active-scene search
    // below still gives only the "a" labels.
    Scene& second = engine.OpenScene("Second");
    Populate(second, "b");
    EXPECT_EQ(Labels(SceneExtensions::FindObjectsOfTypeInActiveScene<Marker>()),
              (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
    EXPECT_EQ(Labels(SceneExtensions::FindObjectsOfTypeInOpenScenes<Marker>()),
              (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "b1", "b2", "b3", "b4", "b5"}));
    EXPECT_EQ(Labels(SceneExtensions::FindObjectsOfType<Marker>(second)),
              (std::vector<std::string>{"b1", "b2", "b3", "b4", "b5"}));
}

TEST(SceneExtensions, NothingFound)
{
    Engine engine;
    EXPECT_TRUE(SceneExtensions::FindObjectsOfTypeInOpenScenes<Marker>().empty());
}
