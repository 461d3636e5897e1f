#include "engine/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/DeferredRunner.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestScene.h"

TEST(UiDriver, FindsByNameInEveryOpenSceneAndClicksThroughTheRaycast)
{
    UiTestScene scene;
    Scene& other = scene.engine.OpenScene("Store");
    GameObject& storeCanvas = GameObject::CreateRoot(other, "StoreCanvas", GameObject::TransformKind::Rect);
    storeCanvas.AddComponent<Canvas>().SetSortOrder(2);
    GameObject& buy = scene.ImageBox("BuyButton", {100, 100}, {300, 100}, &storeCanvas);
    int clicks = 0;
    buy.AddComponent<Button>().OnClick().Add([&] { ++clicks; });

    EXPECT_EQ(UiDriver::Find("BuyButton"), &buy);
    EXPECT_EQ(UiDriver::Find("StoreCanvas/BuyButton"), &buy);
    EXPECT_NE(UiDriver::Find<Button>("BuyButton"), nullptr);
    EXPECT_EQ(UiDriver::Find("Nothing"), nullptr);
    EXPECT_EQ(UiDriver::ScreenCenter(scene.RectOf(buy)), glm::vec2(250, 150));

    EXPECT_TRUE(UiDriver::Click("BuyButton"));
    EXPECT_EQ(clicks, 1);

    // Covered by a shield on a higher canvas, the click lands on the shield, as a finger's would.
    GameObject& shieldCanvas = GameObject::Create("ShieldCanvas", nullptr, GameObject::TransformKind::Rect);
    shieldCanvas.AddComponent<Canvas>().SetSortOrder(3);
    scene.ImageBox("Shield", {0, 0}, {1080, 1920}, &shieldCanvas);
    EXPECT_TRUE(UiDriver::Click("BuyButton"));
    EXPECT_EQ(clicks, 1);
}

// A tap waits for the fades and slides around its object, takes the one of several namesakes a finger can
// press, waits for a cover to go, and otherwise says why it could not press, naming the object.
TEST(UiDriver, TapWaitsForTransitionsAndNamesWhatStopsIt)
{
    UiTestScene scene;
    GameObject& panel = scene.Box("Panel", {0, 0}, {1080, 1920});
    auto& panelGroup = panel.AddComponent<UiGroup>();
    panelGroup.SetAlpha(0.0f);
    GameObject& ok = scene.ImageBox("OkButton", {100, 100}, {300, 100}, &panel);
    int clicks = 0;
    ok.AddComponent<Button>().OnClick().Add([&] { ++clicks; });
    GameObject& hiddenTwin = scene.ImageBox("OkButton", {500, 500}, {300, 100});
    hiddenTwin.AddComponent<Button>();
    hiddenTwin.SetActive(false);
    scene.ImageBox("Label", {100, 700}, {300, 100}).GetComponent<Image>()->SetRaycastTarget(false);

    // The panel's fade is a transition: the tap presses once it has ended, not before.
    Tweens::Fade(panelGroup, 1.0f, 0.5f);
    const double before = Time::TimeAsDouble();
    EXPECT_EQ(UiDriver::Tap("OkButton", 5.0f), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(Time::TimeAsDouble() - before, 0.5);
    // An endless pulse is no transition.
    Tweens::Fade(*ok.GetComponent<Image>(), 0.5f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    EXPECT_EQ(UiDriver::Tap("Canvas/Panel/OkButton", 5.0f), "");
    EXPECT_EQ(clicks, 2);

    // A cover that goes away in time is waited for; one that stays is named.
    GameObject& shieldCanvas = GameObject::Create("ShieldCanvas", nullptr, GameObject::TransformKind::Rect);
    shieldCanvas.AddComponent<Canvas>().SetSortOrder(3);
    GameObject& shield = scene.ImageBox("Shield", {0, 0}, {1080, 1920}, &shieldCanvas);
    DeferredRunner::RunAfterFrames(60, [&shield] { shield.SetActive(false); });
    EXPECT_EQ(UiDriver::Tap("OkButton", 5.0f), "");
    EXPECT_EQ(clicks, 3);
    shield.SetActive(true);
    EXPECT_EQ(UiDriver::Tap("OkButton", 0.5f), "\"OkButton\" is not interactable: covered by \"ShieldCanvas/Shield\"");
    EXPECT_EQ(clicks, 3);
    shield.SetActive(false);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"Nothing", [] {}, "no UI object is named \"Nothing\""},
        {"OkButton", [&] { panelGroup.SetAlpha(0.0f); }, "\"OkButton\" is hidden"},
        {"OkButton", [&] { panel.SetActive(false); }, "\"OkButton\" is hidden"},
        {"Label", [] {}, "\"Label\" is not interactable: it is not a button"},
        {"OkButton", [&] { ok.GetComponent<Button>()->SetInteractable(false); },
         "\"OkButton\" is not interactable: it is switched off"},
        {"OkButton", [&] { panelGroup.SetInteractable(false); },
         "\"OkButton\" is not interactable: it is switched off"},
        {"OkButton", [&] { panelGroup.SetBlocksRaycasts(false); },
         "\"OkButton\" is not interactable: it takes no presses now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        panel.SetActive(true);
        panelGroup.SetAlpha(1.0f);
        panelGroup.SetInteractable(true);
        panelGroup.SetBlocksRaycasts(true);
        ok.GetComponent<Button>()->SetInteractable(true);
        c.arrange();
        EXPECT_EQ(UiDriver::Tap(c.name, 0.5f), c.message);
        EXPECT_EQ(clicks, 3);
    }
}
