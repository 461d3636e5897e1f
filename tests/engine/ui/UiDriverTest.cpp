#include "engine/ui/UiDriver.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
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
