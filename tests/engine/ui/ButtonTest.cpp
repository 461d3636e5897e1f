/*
 * Drives a button with simulated pointer input and counts how often its listener is called. The
 * tests press, move and release at chosen points through the scene, or click through UiDriver, and
 * then read the counter. Together they pin down that a click needs both the press and the release
 * on the button, and that the button must still exist and be interactable when the release comes.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// The button covers x 100 to 300 and y 100 to 200. The members are built in the order they are
// declared, so the object must stay above the button that is added to it. The listener keeps this,
// so a scene must not be copied or moved.
struct ButtonScene : UiTestScene {
    GameObject& buttonObject = ImageBox("Start", {100, 100}, {200, 100});
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    ButtonScene()
    {
        button.OnClick().Add([this] { ++clicks; });
    }
};
}

TEST(Button, ClicksOnPressAndReleaseOverIt)
{
    struct Case {
        const char* name;
        glm::vec2 press;
        glm::vec2 via;  // where the pointer moves while held
        glm::vec2 release;
        int clicks;
    };
    // What counts is where the press and the release happen. Leaving the button in between does no
    // harm, but a pointer pressed elsewhere does not click by being released here.
    const Case cases[] = {
        {"tap", {150, 150}, {150, 150}, {150, 150}, 1},
        {"moved within", {110, 110}, {250, 180}, {290, 190}, 1},
        {"released outside", {150, 150}, {150, 150}, {600, 600}, 0},
        {"out and back in", {150, 150}, {600, 600}, {150, 150}, 1},
        {"pressed outside, released on it", {600, 600}, {150, 150}, {150, 150}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene scene;
        scene.Press(c.press);
        scene.Move(c.via);
        scene.Release(c.release);
        EXPECT_EQ(scene.clicks, c.clicks);
    }
}

TEST(Button, NoClickWhenNotInteractable)
{
    ButtonScene scene;
    scene.button.SetInteractable(false);
    UiDriver::Click(scene.button);
    EXPECT_EQ(scene.clicks, 0);
    EXPECT_TRUE(Input::PointerOverUi()) << "a disabled button still covers the board";

    scene.button.SetInteractable(true);
    GameObject& group = scene.Box("Dialog", {0, 0}, {1080, 1920});
    group.AddComponent<UiGroup>().SetInteractable(false);
    // Under the group, the button is disabled although its own flag is still true, and it works
    // again once the group allows it.
    scene.RectOf(scene.buttonObject).SetParent(&scene.RectOf(group));
    UiDriver::Click(scene.button);
    EXPECT_EQ(scene.clicks, 0);
    EXPECT_EQ(scene.button.CurrentState(), Selectable::State::Disabled);

    group.GetComponent<UiGroup>()->SetInteractable(true);
    UiDriver::Click(scene.button);
    EXPECT_EQ(scene.clicks, 1);
}

TEST(Button, TurnedOffWhilePressedDoesNotClick)
{
    ButtonScene scene;
    scene.Press({150, 150});
    scene.button.SetInteractable(false);
    scene.Release({150, 150});
    EXPECT_EQ(scene.clicks, 0);
}

TEST(Button, DestroyedWhilePressedIsForgotten)
{
    ButtonScene scene;
    scene.Press({150, 150});
    GameObject::Destroy(&scene.buttonObject);
    // The frame lets the destruction take effect before the release arrives. From here on only the
    // counter is read, which belongs to the scene and outlives the button.
    scene.engine.Frame();
    scene.Release({150, 150});
    EXPECT_EQ(scene.clicks, 0);
}

TEST(Button, ListenerMayDeactivateItsButton)
{
    ButtonScene scene;
    // This listener is added after the counting one, so the click is counted and the button then
    // goes inactive while its own click is still being handled.
    scene.button.OnClick().Add([&] { scene.buttonObject.SetActive(false); });
    EXPECT_TRUE(UiDriver::Click("Start"));
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_FALSE(UiDriver::Click("Start")) << "an inactive button can not be clicked by name";
    EXPECT_FALSE(UiDriver::Click("Missing"));
}
