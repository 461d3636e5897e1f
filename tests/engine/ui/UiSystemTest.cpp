/*
 * Checks which object a pointer reaches, how a press is claimed by the UI, and what the draw list
 * holds. The tests build small canvases whose boxes overlap on purpose, then cast at points chosen
 * to lie inside some of them and outside others. Hits and drawing share the same ideas of order,
 * groups and masks, but part ways on transparency: an image with zero alpha is not drawn yet still
 * takes presses. Hit tests read the hierarchy straight after a change, while draw list tests run a
 * frame first.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// One row of the routing table. The setup changes freshly added groups or the upper image, so a
// row has to state just what differs from the plain case.
struct RoutingCase {
    const char* name;
    void (*setUp)(UiGroup& outer, UiGroup& inner, Image& above);
    const char* expected;  // name of the object hit, or null for nothing
};
}

// "Below" lies under "Above", which sits in an inner group inside an outer one.
TEST(UiSystemRaycast, RoutesThroughUiGroups)
{
    const RoutingCase cases[] = {
        {"plain groups: the topmost takes it", [](UiGroup&, UiGroup&, Image&) {}, "Above"},
        {"non-interactable group lets it through",
         [](UiGroup&, UiGroup& inner, Image&) { inner.SetInteractable(false); }, "Below"},
        {"non-blocking group lets it through", [](UiGroup&, UiGroup& inner, Image&) { inner.SetBlocksRaycasts(false); },
         "Below"},
        {"the outer group counts too", [](UiGroup& outer, UiGroup&, Image&) { outer.SetBlocksRaycasts(false); },
         "Below"},
        {"alpha does not matter",
         [](UiGroup& outer, UiGroup& inner, Image&) {
             // Even with both groups at zero alpha the hit stays with Above: fading a panel out
             // does not open the way to what lies under it.
             outer.SetAlpha(0);
             inner.SetAlpha(0);
         },
         "Above"},
        {"ignoring parent groups",
         [](UiGroup& outer, UiGroup& inner, Image&) {
             // The outer group alone would let the press through. Because the inner one ignores
             // its parents, the search for a blocking answer ends there and Above is hit again.
             outer.SetBlocksRaycasts(false);
             inner.SetIgnoreParentGroups(true);
         },
         "Above"},
        {"a disabled group counts as absent",
         [](UiGroup&, UiGroup& inner, Image&) {
             // The first call alone would send the hit to Below, as an earlier row shows;
             // disabling the group must cancel that effect.
             inner.SetBlocksRaycasts(false);
             inner.SetEnabled(false);
         },
         "Above"},
        {"not a raycast target", [](UiGroup&, UiGroup&, Image& above) { above.SetRaycastTarget(false); }, "Below"},
        {"inactive", [](UiGroup&, UiGroup&, Image& above) { above.gameObject().SetActive(false); }, "Below"},
        {"nothing takes it when both let it through",
         [](UiGroup& outer, UiGroup&, Image&) {
             outer.SetBlocksRaycasts(false);
             // Shrinks Below to 10 by 10 so that it no longer reaches the tested point. With Above
             // let through by the outer group, nothing is left to hit.
             UiTestScene::RectOf(*outer.gameObject().Parent()->Find("Below")).SetSizeDelta({10, 10});
         },
         nullptr},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        // Made before Outer, so it is the earlier sibling and lies under everything inside that
        // subtree.
        scene.ImageBox("Below", {0, 0}, {500, 500});
        GameObject& outer = scene.Box("Outer", {0, 0}, {1080, 1920});
        GameObject& inner = scene.Box("Inner", {0, 0}, {1080, 1920}, &outer);
        GameObject& above = scene.ImageBox("Above", {100, 100}, {300, 300}, &inner);
        c.setUp(outer.AddComponent<UiGroup>(), inner.AddComponent<UiGroup>(), *above.GetComponent<Image>());

        // The point is inside both images: Below covers 0 to 500 and Above 100 to 400 on each
        // axis. Order and groups alone decide, not geometry.
        const UiSystem::Hit hit = scene.ui.Raycast({200, 200});
        if (c.expected) {
            ASSERT_TRUE(hit) << "nothing hit";
        }
        // Both sides turn "no hit" into the same word, so a row with a null expectation fails with
        // the name of whatever was hit.
        EXPECT_EQ(hit ? hit.graphic->gameObject().Name() : std::string("nothing"), c.expected ? c.expected : "nothing");
    }
}

TEST(UiSystemRaycast, LaterSiblingsAndHigherCanvasesWin)
{
    UiTestScene scene;
    scene.ImageBox("First", {0, 0}, {400, 400});
    GameObject& second = scene.ImageBox("Second", {0, 0}, {400, 400});
    EXPECT_EQ(scene.ui.Raycast({10, 10}).graphic->gameObject().Name(), "Second");
    // Both images cover the same square, so the swap in sibling order is the sole reason for the
    // new answer.
    scene.RectOf(second).SetAsFirstSibling();
    EXPECT_EQ(scene.ui.Raycast({10, 10}).graphic->gameObject().Name(), "First");

    // A canvas made later but sorted lower lies below.
    GameObject& lowObject = GameObject::Create("Low", nullptr, GameObject::TransformKind::Rect);
    lowObject.AddComponent<Canvas>().SetSortOrder(-1);
    scene.ImageBox("LowImage", {0, 0}, {400, 400}, &lowObject);
    EXPECT_EQ(scene.ui.Raycast({10, 10}).graphic->gameObject().Name(), "First");
    // Nothing but the sort order changes: the same image on the same canvas goes from lowest to
    // topmost.
    lowObject.GetComponent<Canvas>()->SetSortOrder(1);
    EXPECT_EQ(scene.ui.Raycast({10, 10}).graphic->gameObject().Name(), "LowImage");
}

TEST(UiSystemRaycast, ChildrenCoverTheirParent)
{
    UiTestScene scene;
    GameObject& parent = scene.ImageBox("Parent", {0, 0}, {400, 400});
    scene.ImageBox("Child", {0, 0}, {100, 100}, &parent);
    // (50, 50) is inside both boxes and goes to the child; (200, 200) is past the child's 100
    // units, so the parent takes it.
    EXPECT_EQ(scene.ui.Raycast({50, 50}).graphic->gameObject().Name(), "Child");
    EXPECT_EQ(scene.ui.Raycast({200, 200}).graphic->gameObject().Name(), "Parent");
}

TEST(UiSystemPointer, PressOnUiIsMarkedForTheWholePress)
{
    UiTestScene scene;
    scene.ImageBox("Panel", {0, 0}, {400, 400});

    // Whether a press belongs to the UI is settled where it begins. The moves and the release
    // below cross the panel's edge at 400 in both directions and must not change that answer.
    scene.Press({100, 100});
    EXPECT_TRUE(Input::PointerOverUi());
    scene.Move({900, 1500});
    EXPECT_TRUE(Input::PointerOverUi()) << "moving off the UI keeps the press on it";
    scene.Release({900, 1500});
    EXPECT_TRUE(Input::PointerOverUi()) << "the board must not see the release either";

    // The mark from the first press is still true at this point, so a new press has to replace it
    // and not add to it.
    scene.Press({900, 1500});
    EXPECT_FALSE(Input::PointerOverUi());
    scene.Move({100, 100});
    EXPECT_FALSE(Input::PointerOverUi()) << "a press that began on the board stays the board's";
    scene.Release({100, 100});
    EXPECT_FALSE(Input::PointerOverUi());
}

TEST(UiSystemPointer, PressOnAPanelWithoutButtonsIsStillUi)
{
    UiTestScene scene;
    GameObject& button = scene.ImageBox("Button", {0, 0}, {400, 400});
    int clicks = 0;
    button.AddComponent<Button>().OnClick().Add([&] { ++clicks; });
    // A text label over the button is not a raycast target: the press reaches the button.
    GameObject& label = scene.Box("Label", {0, 0}, {400, 400}, &button);
    label.AddComponent<Text>().SetText("Play");
    // An input shield over everything swallows it.
    scene.ImageBox("Shield", {0, 0}, {1080, 1920}).GetComponent<Image>()->SetColor({0, 0, 0, 0});

    // The shield was made last and covers the button and its label. Its colour is fully
    // transparent, which does not stop it from taking the press.
    scene.Press({100, 100});
    scene.Release({100, 100});
    EXPECT_TRUE(Input::PointerOverUi());
    EXPECT_EQ(clicks, 0);

    // Same press at the same point, with the shield inactive: the click now arrives, which shows
    // that it was the shield that held it back and not the label.
    scene.canvasObject.Find("Shield")->SetActive(false);
    scene.Press({100, 100});
    scene.Release({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST(UiSystemDrawList, BackToFrontInScreenPixels)
{
    UiTestScene scene;
    // Half of the 1080 by 1920 layout in each direction, so the pixel values expected below are
    // half the layout units.
    scene.ui.SetScreenSize({540, 960});
    GameObject& back = scene.ImageBox("Back", {0, 0}, {1080, 1920});
    back.GetComponent<Image>()->SetColor({1, 0, 0, 1});
    GameObject& group = scene.Box("Group", {100, 200}, {400, 400});
    group.AddComponent<UiGroup>().SetAlpha(0.5f);
    GameObject& front = scene.ImageBox("Front", {0, 0}, {200, 100}, &group);
    front.GetComponent<Image>()->SetColor({0, 1, 0, 0.5f});
    scene.ImageBox("Invisible", {0, 0}, {10, 10}).GetComponent<Image>()->SetAlpha(0.0f);
    scene.engine.Frame();

    const auto& quads = scene.ui.DrawList().quads;
    ASSERT_EQ(quads.size(), 2u) << "fully transparent images are left out";
    EXPECT_EQ(quads[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads[0].max, glm::vec2(540, 960));
    // The group sits at (100, 200), which is (50, 100) in pixels. Front is 200 by 100 units, or
    // 100 by 50 pixels, so its far corner is at (150, 150). Alpha is the group's 0.5 times the
    // image's 0.5, giving 0.25.
    EXPECT_EQ(quads[1].min, glm::vec2(50, 100));
    EXPECT_EQ(quads[1].max, glm::vec2(150, 150));
    EXPECT_FLOAT_EQ(quads[1].color.w, 0.25f);

    scene.RectOf(group).SetAsFirstSibling();
    scene.engine.Frame();
    // Green identifies Front, since Back has none. Moving the group first carries its child along,
    // so Front is now drawn before Back.
    EXPECT_EQ(scene.ui.DrawList().quads[0].color.y, 1.0f) << "sibling order is drawing order";
}

TEST(UiSystemDrawList, MasksClipDrawingAndPresses)
{
    UiTestScene scene;
    GameObject& frame = scene.Box("Frame", {100, 100}, {200, 100});
    frame.AddComponent<RectMask>();
    GameObject& inner = scene.Box("Inner", {50, 0}, {200, 100}, &frame);
    inner.AddComponent<RectMask>();
    // Positions add up along the parents: Inner starts at 150 and the ticker at 150 - 150 = 0, so
    // it runs from 0 to 600 and sticks out of both masks on either side.
    scene.ImageBox("Ticker", {-150, 0}, {600, 100}, &inner);
    scene.engine.Frame();

    ASSERT_EQ(scene.ui.DrawList().quads.size(), 1u);
    // The clip is minimum x and y, then maximum x and y. Frame covers 100 to 300 across and Inner
    // 150 to 350, which leaves 150 to 300; both span 100 to 200 in height.
    EXPECT_EQ(scene.ui.DrawList().quads[0].clip, glm::vec4(150, 100, 300, 200)) << "nested masks intersect";
    // Presses obey the same clip. x = 200 is within 150 to 300; 120 is inside Frame alone, and 400
    // is beyond both, though the ticker covers each of these points.
    EXPECT_TRUE(scene.ui.Raycast({200, 150}));
    EXPECT_FALSE(scene.ui.Raycast({120, 150})) << "inside the ticker, outside the inner mask";
    EXPECT_FALSE(scene.ui.Raycast({400, 150})) << "outside both masks";
}
