/*
 * Checks how a SceneSingleton settles on its one instance: it adopts a component already placed in
 * the scene, makes an object when there is none, and throws when there are two. Each test builds
 * an Engine before it creates objects, and then compares addresses from Instance() to see which
 * component was chosen.
 */
#include "engine/SceneSingleton.h"

#include <gtest/gtest.h>

namespace {
class Manager : public SceneSingleton<Manager> {
public:
    int awakeCalls = 0;

protected:
    void Awake() override
    {
        SceneSingleton<Manager>::Awake();
        ++awakeCalls;
    }
};
}

TEST(SceneSingletonTest, FindsAnInactivePlacedComponentInsteadOfMakingOne)
{
    Engine engine;
    GameObject& holder = GameObject::Create("holder");
    holder.SetActive(false);
    Manager& placed = holder.AddComponent<Manager>();
    EXPECT_EQ(placed.awakeCalls, 0);  // not yet created: its object is inactive
    EXPECT_EQ(&Manager::Instance(), &placed);
    // One root means that only holder exists, so the lookup added no object of its own.
    EXPECT_EQ(engine.ActiveScene().RootCount(), 1u);
}

TEST(SceneSingletonTest, MakesAnObjectNamedAfterTheTypeWhenNoneExists)
{
    Engine engine;
    Manager& made = Manager::Instance();
    EXPECT_EQ(made.gameObject().Name(), TypeName<Manager>());
    EXPECT_EQ(&Manager::Instance(), &made);
}

TEST(SceneSingletonTest, TwoComponentsFailWithTheFixedMessage)
{
    Engine engine;
    GameObject& a = GameObject::Create("a");
    // With its object inactive a component does not awake, so the duplicate is left for Instance()
    // to discover.
    a.SetActive(false);
    a.AddComponent<Manager>();
    GameObject& b = GameObject::Create("b");
    b.SetActive(false);
    b.AddComponent<Manager>();
    try {
        Manager::Instance();
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Scene have more than one components of <" + TypeName<Manager>() + "> type");
    }
}

TEST(SceneSingletonTest, SearchesAgainAfterTheInstanceIsDestroyed)
{
    Engine engine;
    Manager& first = GameObject::Create("first").AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &first);
    GameObject::Destroy(&first.gameObject());
    // This frame runs between the destruction and the new object, so the search no longer meets
    // the first one.
    engine.Frame();
    Manager& second = GameObject::Create("second").AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), &second);
}
