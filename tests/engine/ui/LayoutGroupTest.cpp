/*
 * Checks where layout groups put their children and how large they make them, in rows and in
 * columns. Preferred and flexible sizes come from LayoutElement, from a Text or from a nested
 * group, and running an engine frame applies the layout. The rectangles are then read through the
 * canvas and compared with sums done by hand. The shared helper arranges the same children along
 * either axis, so one table of cases covers both directions.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// Both numbers apply along the group's own axis: widths in a row, heights in a column.
struct Child {
    float preferred;
    float flexible;  // negative: unset
};

// A row or column of children with the given preferred sizes along the group's axis; returns the
// children's (start, size) along that axis, from the left or from the top.
template <typename Group>
std::vector<glm::vec2> Arrange(UiTestScene& scene, float length, const std::vector<Child>& children,
                               void (*setUp)(LayoutGroup&))
{
    const bool vertical = std::is_same_v<Group, VerticalLayoutGroup>;
    // Only the length along the axis matters to the cases; the 300 across is the same for all of
    // them.
    GameObject& row = scene.Box("Row", {0, 0}, vertical ? glm::vec2(300, length) : glm::vec2(length, 300));
    Group& group = row.AddComponent<Group>();
    setUp(group);
    std::vector<GameObject*> made;
    for (const Child& child : children) {
        // The 50 by 50 box shows in the result only when the group does not control sizes;
        // otherwise the layout replaces it.
        GameObject& object = scene.Box("Item", {0, 0}, {50, 50}, &row);
        auto& element = object.AddComponent<LayoutElement>();
        if (vertical) {
            element.SetPreferredHeight(child.preferred);
            element.SetFlexibleHeight(child.flexible);
        } else {
            element.SetPreferredWidth(child.preferred);
            element.SetFlexibleWidth(child.flexible);
        }
        made.push_back(&object);
    }
    scene.engine.Frame();
    std::vector<glm::vec2> placed;
    for (GameObject* object : made) {
        const RectTransform::Rect rect = scene.canvas.CanvasRect(UiTestScene::RectOf(*object));
        // Canvas y runs upwards while a column fills from the top, so the start is the length
        // minus the child's upper edge. That works because the group sits at the origin and is
        // exactly that long.
        placed.push_back(vertical ? glm::vec2(length - rect.Max().y, rect.size.y) : glm::vec2(rect.min.x, rect.size.x));
    }
    return placed;
}

void ExpectPlaced(const std::vector<glm::vec2>& actual, const std::vector<glm::vec2>& expected)
{
    // The loop indexes both lists together, so a different count has to end the helper first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "start of child " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "size of child " << i;
    }
}
}

TEST(LayoutGroup, DistributesAlongItsAxis)
{
    struct Case {
        const char* name;
        void (*setUp)(LayoutGroup&);
        std::vector<Child> children;
        std::vector<glm::vec2> placed;  // in a 1000-unit group
    };
    // The surplus is what remains after the preferred sizes. Forced expansion gives the two
    // children half of 700 each: 100 + 350 and 200 + 350. Weights of 1, 3 and 0 split 600 into
    // 150, 450 and nothing. When 2000 is wanted and 1000 is there, with minimums of zero, both
    // children shrink by half to 400 and 600.
    const Case cases[] = {
        {"force expand shares the surplus evenly",
         [](LayoutGroup& g) { g.SetChildForceExpand(true, true); },
         {{100, -1}, {200, -1}},
         {{0, 450}, {450, 550}}},
        {"flexible weights share the surplus",
         [](LayoutGroup& g) { g.SetChildForceExpand(false, false); },
         {{100, 1}, {200, 3}, {100, 0}},
         {{0, 250}, {250, 650}, {900, 100}}},
        {"a flexible width of zero keeps the preferred one",
         [](LayoutGroup& g) { g.SetChildForceExpand(false, false); },
         {{100, 0}, {200, 1}},
         {{0, 100}, {100, 900}}},
        {"padding and spacing",
         [](LayoutGroup& g) {
             g.SetChildForceExpand(false, false);
             // The order is left, right, top, bottom. In a row, 1000 - 10 - 30 - 5 leaves 955, or
             // 477.5 for each child, and the second one starts at 10 + 477.5 + 5 = 492.5.
             g.SetPadding({10, 30, 20, 40});
             g.SetSpacing(5);
         },
         {{100, 1}, {100, 1}},
         {{10, 477.5f}, {492.5f, 477.5f}}},
        {"no flexible room: the child alignment places the block",
         [](LayoutGroup& g) {
             g.SetChildForceExpand(false, false);
             // The block is 300 long in 1000, so centring leaves 350 in front of it.
             g.SetChildAlignment(Alignment::MiddleCenter);
         },
         {{100, -1}, {200, -1}},
         {{350, 100}, {450, 200}}},
        {"sizes not controlled keep their own",
         [](LayoutGroup& g) {
             g.SetChildControlSize(false, false);
             g.SetChildForceExpand(false, false);
         },
         {{100, -1}, {200, -1}},
         {{0, 50}, {50, 50}}},
        {"too little room shrinks toward the minimum",
         [](LayoutGroup& g) { g.SetChildForceExpand(false, false); },
         {{800, -1}, {1200, -1}},
         {{0, 400}, {400, 600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("horizontal");
            // A scene of its own for each direction keeps the row and the column from sharing a
            // canvas.
            UiTestScene scene;
            ExpectPlaced(Arrange<HorizontalLayoutGroup>(scene, 1000, c.children, c.setUp), c.placed);
        }
        {
            SCOPED_TRACE("vertical");
            UiTestScene scene;
            auto placed = c.placed;
            // Top and bottom padding take the place of left and right in a column.
            if (std::string(c.name) == "padding and spacing")
                placed = {{20, 467.5f}, {492.5f, 467.5f}};
            ExpectPlaced(Arrange<VerticalLayoutGroup>(scene, 1000, c.children, c.setUp), placed);
        }
    }
}

TEST(LayoutGroup, CrossAxisAndResize)
{
    UiTestScene scene;
    GameObject& row = scene.Box("Header", {0, 0}, {0, 0});
    scene.RectOf(row).StretchToParent(0, 1720, 0, 0);  // a 200-unit header across the top
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpand(false, false);
    // With 10 above and below, 180 of the 200 units are left for the children's height.
    group.SetPadding({0, 0, 10, 10});
    GameObject& scores = scene.Box("Scores", {0, 0}, {50, 50}, &row);
    auto& scoresElement = scores.AddComponent<LayoutElement>();
    scoresElement.SetPreferredWidth(0);
    scoresElement.SetFlexibleWidth(0);
    scoresElement.SetFlexibleHeight(1);
    GameObject& help = scene.Box("Help", {0, 0}, {50, 50}, &row);
    // Only a width is given, so the group, which controls the height as well, makes this child 0
    // high in place of its 50.
    help.AddComponent<LayoutElement>().SetPreferredWidth(200);

    scene.engine.Frame();
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(scores)).size.x, 0.0f, 1e-3f);
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(scores)).size.y, 180.0f, 1e-3f) << "flexible height fills the row";
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(help)).size.y, 0.0f, 1e-3f) << "no preferred height, no flexible";
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(help)).min.x, 0.0f, 1e-3f);

    // The HUD grows the score counter by tweening its flexible width from 0 to 1.
    scoresElement.SetFlexibleWidth(1);
    scene.engine.Frame();
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(scores)).size.x, 880.0f, 1e-3f);
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(help)).min.x, 880.0f, 1e-3f);

    scene.ui.SetScreenSize({1080 * 1.5f, 1920});  // a wider screen, width matched: more canvas units
    // Matching the height gives a scale of 1920 / 1920 = 1, so the canvas is 1620 units wide and
    // the scores get 1620 - 200 = 1420.
    scene.canvas.SetMatchWidthOrHeight(1.0f);
    scene.engine.Frame();
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(scores)).size.x, 1420.0f, 1e-3f);
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(help)).Max().x, 1620.0f, 1e-3f);

    help.SetActive(false);
    scene.engine.Frame();
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(scores)).size.x, 1620.0f, 1e-3f)
        << "inactive children leave the layout";
}

TEST(LayoutGroup, NestedGroupsAndTextsReportTheirSizes)
{
    UiTestScene scene;
    GameObject& column = scene.Box("Column", {0, 0}, {600, 1000});
    auto& outer = column.AddComponent<VerticalLayoutGroup>();
    // Children are stretched across the column but keep their preferred heights along it.
    outer.SetChildForceExpand(true, false);
    outer.SetSpacing(10);
    GameObject& row = scene.Box("Row", {0, 0}, {10, 10}, &column);
    auto& inner = row.AddComponent<HorizontalLayoutGroup>();
    inner.SetPadding({5, 5, 5, 5});
    inner.SetChildForceExpand(false, false);  // forced expansion would make the row itself flexible
    scene.Box("A", {0, 0}, {10, 10}, &row).AddComponent<LayoutElement>().SetPreferredHeight(80);
    GameObject& label = scene.Box("Label", {0, 0}, {10, 10}, &column);
    Text& text = label.AddComponent<Text>();
    text.SetText("Best score");
    text.SetFontSize(40);

    scene.engine.Frame();
    // The row reports 5 + 80 + 5 = 90, its child's height with its own padding, and the column
    // adds the spacing of 10 and the text's height. So sizes are gathered from the innermost group
    // outwards.
    EXPECT_NEAR(outer.Sizes(LayoutElement::Axis::Vertical).preferred, 90 + 10 + text.PreferredHeight(), 1e-3f);
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(row)).size.y, 90.0f, 1e-3f);
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(label)).size.y, text.PreferredHeight(), 1e-3f);
    // The label's top is below the row and the gap, 90 + 10 = 100 under the column's top at 1000.
    EXPECT_NEAR(scene.canvas.CanvasRect(scene.RectOf(label)).Max().y, 1000 - 100.0f, 1e-3f);
}

TEST(LayoutGroup, AChildsGraphicsCountFromWhenTheyComeToWhenTheyGo)
{
    UiTestScene scene;
    GameObject& row = scene.Box("Row", {0, 0}, {600, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpand(false, false);
    GameObject& item = scene.Box("Item", {0, 0}, {10, 10}, &row);
    // Each call runs a frame before it measures, so a change made just before the call is already
    // in the layout.
    const auto width = [&] {
        scene.engine.Frame();
        return scene.canvas.CanvasRect(scene.RectOf(item)).size.x;
    };
    // With neither a layout element nor a graphic, the item has no preferred width, and the group
    // makes it 0 wide in spite of its 10 by 10 box.
    EXPECT_NEAR(width(), 0.0f, 1e-3f);
    Text& text = item.AddComponent<Text>();
    text.SetText("Best score");
    text.SetFontSize(40);
    const float wide = width();
    // Keeps the next comparison from passing with both widths at zero.
    EXPECT_GT(wide, 0.0f);
    EXPECT_NEAR(wide, text.PreferredWidth(), 1e-3f);
    text.SetEnabled(false);
    EXPECT_NEAR(width(), 0.0f, 1e-3f);
    text.SetEnabled(true);
    EXPECT_NEAR(width(), wide, 1e-3f);
    // Only the text component is destroyed. The item stays in the row and must lose the width that
    // the text gave it.
    GameObject::Destroy(&text);
    scene.engine.Frame();
    EXPECT_NEAR(width(), 0.0f, 1e-3f);
}
