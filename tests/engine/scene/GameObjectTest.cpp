/*
 * Checks when objects and components wake, start, update and go, and how trees of objects are
 * ordered, searched, built from templates and destroyed. Recorder components append each lifecycle
 * call, with the frame it came in, to one shared list, and tests compare that list with the exact
 * sequence expected. Creating or activating something acts at once, while Start, the updates and
 * ordinary destruction wait for Engine::Frame, so where a test places its Frame calls decides the
 * numbers it expects.
 */
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {
// Shared by all recorders and kept between tests, so the fixture empties it before each one.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    // An entry reads like "r.Update@1": the recorder's name, the call and the frame count at that
    // moment, which is 0 until the first Frame.
    void Record(const char* what) { calls.push_back(_name + "." + what + "@" + std::to_string(Time::FrameCount())); }
    std::string _name;
};

struct GameObjectTest : ::testing::Test {
    GameObjectTest() { calls.clear(); }
    Engine engine;
};
}

TEST_F(GameObjectTest, LifecycleCallsRunInOrder)
{
    GameObject& object = GameObject::Create("object");
    object.AddComponent<Recorder>("r");
    engine.Frame();
    GameObject::Destroy(&object);
    EXPECT_EQ(object.GetComponent<Recorder>() != nullptr, true);  // still there until the frame ends
    engine.Frame();
    // Awake and OnEnable come from AddComponent itself, before any frame. Destroy only marks the
    // object, so frame 2 still updates it before OnDisable and OnDestroy run.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake@0", "r.OnEnable@0", "r.Start@1", "r.Update@1", "r.LateUpdate@1",
                                               "r.Update@2", "r.LateUpdate@2", "r.OnDisable@2", "r.OnDestroy@2"}));
}

TEST_F(GameObjectTest, ComponentAddedToAnInactiveObjectWakesWhenActivated)
{
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent);
    parent.SetActive(false);
    child.AddComponent<Recorder>("c");
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    engine.Frame();
    EXPECT_TRUE(calls.empty());
    // The recorder missed frame 1 entirely. Activating the parent wakes it at once, with the count
    // still at 1, and its Start waits for frame 2. Switching the parent off again calls OnDisable
    // straight away but not OnDestroy.
    parent.SetActive(true);
    engine.Frame();
    parent.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake@1", "c.OnEnable@1", "c.Start@2", "c.Update@2", "c.LateUpdate@2",
                                               "c.OnDisable@2"}));
}

TEST_F(GameObjectTest, RefReadsNullOnceTheObjectIsGone)
{
    GameObject& object = GameObject::Create("object");
    Ref<GameObject> ref(object);
    Ref<Recorder> component(object.AddComponent<Recorder>("r"));
    GameObject::Destroy(&object);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsDestroying());
    engine.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    EXPECT_EQ(engine.ActiveScene().RootCount(), 0u);
}

TEST_F(GameObjectTest, DestroyingAParentTakesItsChildren)
{
    GameObject& parent = GameObject::Create("parent");
    Ref<GameObject> child(GameObject::Create("child", parent));
    Ref<GameObject> grandchild(GameObject::Create("grandchild", *child));
    GameObject::Destroy(child.Get());
    // The grandchild is now due to go twice, through its parent and by its own request, and the
    // end of the frame has to cope with both. Its Ref can still be read here because the first
    // Destroy has not removed anything yet.
    GameObject::Destroy(grandchild.Get());
    engine.Frame();
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(GameObjectTest, TemplateMakesFreshTreesAtTheOriginAndWakesThemWhenBuilt)
{
    const Template block("Block", [](GameObject& root) {
        root.AddComponent<Recorder>("root");
        GameObject& mark = GameObject::Create("Mark", root);
        mark.transform().SetLocalPosition({0, 0.5f, 0});
        mark.AddComponent<Recorder>("mark");
        calls.push_back("built");
        // Instantiate has to override this: the new root ends up at the container's own position,
        // (1, 2, 3), not 7 further along each axis. The mark keeps its local offset of 0.5, which
        // gives it a height of 2.5.
        root.transform().SetLocalPosition({7, 7, 7});
    });
    GameObject& container = GameObject::Create("container");
    container.transform().SetPosition({1, 2, 3});
    GameObject& first = block.Instantiate(&container.transform());
    GameObject& second = block.Instantiate(&container.transform());

    EXPECT_EQ(first.SourceTemplate(), &block);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.transform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(first.Find("Mark")->transform().Position(), glm::vec3(1, 2.5f, 3));
    EXPECT_NE(first.Find("Mark"), second.Find("Mark"));
    // Only the first instance's five entries are compared. "built" comes first, so nothing wakes
    // while the function is still adding parts; then the root wakes before its child.
    EXPECT_EQ(
        std::vector<std::string>(calls.begin(), calls.begin() + 5),
        (std::vector<std::string>{"built", "root.Awake@0", "root.OnEnable@0", "mark.Awake@0", "mark.OnEnable@0"}));
}

TEST_F(GameObjectTest, SceneSearchWalksRootsInOrderIncludingInactive)
{
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& bChild = GameObject::Create("b child", b);
    Recorder& ra = a.AddComponent<Recorder>("a");
    Recorder& rb = b.AddComponent<Recorder>("b");
    Recorder& rc = bChild.AddComponent<Recorder>("c");
    b.SetActive(false);
    const std::vector<Recorder*> found = engine.ActiveScene().FindObjectsOfType<Recorder>();
    // Depth first: a root, then its children, then the next root. Switching off b hides neither
    // its own component nor its child's.
    EXPECT_EQ(found, (std::vector<Recorder*>{&ra, &rb, &rc}));
    EXPECT_EQ(engine.ActiveScene().Find("b/b child"), &bChild);
}

TEST_F(GameObjectTest, SiblingOrderCanBeChanged)
{
    GameObject& parent = GameObject::Create("parent");
    GameObject& x = GameObject::Create("x", parent);
    GameObject& y = GameObject::Create("y", parent);
    GameObject& z = GameObject::Create("z", parent);
    // From x, y, z this gives z, x, y; moving x to the end then gives z, y, x.
    z.transform().SetAsFirstSibling();
    EXPECT_EQ(&parent.Child(0), &z);
    x.transform().SetAsLastSibling();
    EXPECT_EQ(&parent.Child(1), &y);
    EXPECT_EQ(x.transform().GetSiblingIndex(), 2);
}

TEST_F(GameObjectTest, ComponentMadeDuringAFrameStartsInTheNext)
{
    struct Spawner : Component {
        void Update() override
        {
            // Adds the recorder only once, in the middle of frame 1's updates. It wakes there and
            // then, but must get neither Start nor Update until frame 2.
            if (!spawned) {
                spawned = true;
                gameObject().AddComponent<Recorder>("late");
            }
        }
        bool spawned = false;
    };
    GameObject::Create("spawner").AddComponent<Spawner>();
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake@1", "late.OnEnable@1", "late.Start@2", "late.Update@2",
                                               "late.LateUpdate@2"}));
}

TEST_F(GameObjectTest, UpdatesFollowCreationOrderWhicheverFrameEachStarted)
{
    GameObject& first = GameObject::Create("first");
    first.SetActive(false);
    first.AddComponent<Recorder>("a");
    GameObject::Create("second").AddComponent<Recorder>("b");
    engine.Frame();
    first.SetActive(true);
    // Drops b's first frame and the Awake and OnEnable that activating "a" has just logged,
    // leaving frame 2 alone to compare.
    calls.clear();
    engine.Frame();
    // "a" starts a frame after "b", yet is walked first in every phase, as it was made first.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Start@2", "a.Update@2", "b.Update@2", "a.LateUpdate@2", "b.LateUpdate@2"}));
}

TEST_F(GameObjectTest, AnObjectDestroyedAtOnceDuringAnUpdateIsNotUpdatedAfterIt)
{
    struct Remover : Component {
        void Update() override
        {
            if (victim) {
                GameObject::DestroyImmediate(victim);
                // The object is gone as soon as DestroyImmediate returns, so the pointer must not
                // be used again in the next frame.
                victim = nullptr;
            }
        }
        GameObject* victim = nullptr;
    };
    auto& remover = GameObject::Create("remover").AddComponent<Remover>();
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>("v");
    GameObject::Create("after").AddComponent<Recorder>("w");
    engine.Frame();
    // Set only after a full frame, so the victim has already started and is due an update. The
    // remover was made first and is walked first: the victim goes before its turn in frame 2, and
    // the recorder after it must still be updated exactly once.
    remover.victim = &victim;
    calls.clear();
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"v.OnDisable@2", "v.OnDestroy@2", "w.Update@2", "w.LateUpdate@2",
                                               "w.Update@3", "w.LateUpdate@3"}));
}
