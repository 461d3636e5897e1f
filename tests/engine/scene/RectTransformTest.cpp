/*
 * Checks where a rectangle lands in the world, given its parent's size and its own anchors, pivot,
 * size delta and anchored position. The tests hang rectangles on a 400 x 300 canvas whose low
 * corner is at the origin, so canvas and world coordinates agree until a test moves or scales the
 * canvas. The expected rectangles are worked out by hand and compared through one helper. Each
 * test constructs its own Engine before it creates an object.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace {

// With no parent given the rectangle is a root, as the canvas is. The Rect kind must be asked for
// here because the transform is then taken as a RectTransform.
RectTransform& MakeRect(const char* name, RectTransform* parent = nullptr)
{
    return GameObject::Create(name, parent, GameObject::TransformKind::Rect).TransformAs<RectTransform>();
}

// A 400 x 300 root rectangle with its low corner at the world origin, like a screen canvas.
RectTransform& MakeCanvas()
{
    RectTransform& canvas = MakeRect("Canvas");
    // A pivot of 0, 0 makes the position place the low corner; with 0.5, 0.5 the canvas would lie
    // around the origin and the expected numbers below would be off by half its size.
    canvas.SetPivot({0.0f, 0.0f});
    canvas.SetSizeDelta({400.0f, 300.0f});
    return canvas;
}

void ExpectRect(const RectTransform::Rect& rect, glm::vec2 min, glm::vec2 size)
{
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
    EXPECT_NEAR(rect.size.x, size.x, 1e-3f);
    EXPECT_NEAR(rect.size.y, size.y, 1e-3f);
}

}

TEST(RectTransform, ChildPlacementInTheCanvas)
{
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        glm::vec2 worldMin, worldSize;
    };
    // The size is the size delta plus the anchor span times the canvas size, and the pivot sits at
    // its own fraction of that span, moved by the anchored position. For the horizontal band the
    // span in y is 75 to 225: the height is 150 + 20 = 170, the pivot lies at 150 + 5 = 155, and
    // the low edge at 155 - 85 = 70.
    const Case cases[] = {
        {"centred, pivot in the middle",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {150, 125},
         {100, 50}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {160, 105}, {100, 50}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0}, {0, 0}, {100, 50}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {300, 250}, {100, 50}},
        {"top-right anchor, pivot low", {1, 1}, {1, 1}, {0, 0}, {100, 50}, {0, 0}, {400, 300}, {100, 50}},
        {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 300}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {380, 260}},
        {"stretched, pivot low", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0, 0}, {0, 0}, {380, 260}},
        {"stretched over the left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {10, 0}, {0, 0}, {-5, 0}, {210, 300}},
        {"horizontal band", {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 20}, {0, 5}, {0, 70}, {400, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        RectTransform& canvas = MakeCanvas();
        RectTransform& child = MakeRect("Child", &canvas);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(child.WorldRect(), c.worldMin, c.worldSize);
        // The local rectangle is measured from the pivot, so a centred 100 x 50 child starts at
        // -50, -25 wherever it is placed.
        ExpectRect(child.GetRect(), -c.pivot * c.worldSize, c.worldSize);
    }
}

TEST(RectTransform, ResizingTheParentMovesAndResizesChildren)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    RectTransform& stretched = MakeRect("Stretched", &canvas);
    // The insets are left, bottom, right and top: 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240
    // high.
    stretched.StretchToParent(10, 20, 30, 40);
    RectTransform& corner = MakeRect("Corner", &canvas);
    // The first argument acts as both anchor and pivot, so the high corner sits 5 inside the
    // canvas's: 400 - 5 - 50 = 345.
    corner.Place({1, 1}, {50, 50}, {-5, -5});
    RectTransform& grandchild = MakeRect("Grandchild", &stretched);
    grandchild.Place({0.5f, 0.5f}, {20, 20});

    ExpectRect(stretched.WorldRect(), {10, 20}, {360, 240});
    ExpectRect(corner.WorldRect(), {345, 245}, {50, 50});
    ExpectRect(grandchild.WorldRect(), {180, 130}, {20, 20});

    // Only the canvas changes, yet the new size must reach the grandchild through its parent: the
    // stretched centre moves to 10 + 380 = 390, so the grandchild starts at 380.
    canvas.SetSizeDelta({800, 600});
    ExpectRect(stretched.WorldRect(), {10, 20}, {760, 540});
    ExpectRect(corner.WorldRect(), {745, 545}, {50, 50});
    ExpectRect(grandchild.WorldRect(), {380, 280}, {20, 20});
}

TEST(RectTransform, PivotIsThePointTheAnchoredPositionPlaces)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    RectTransform& child = MakeRect("Child", &canvas);
    child.Place({0.5f, 0.5f}, {100, 100});
    for (const glm::vec2 pivot : {glm::vec2(0, 0), glm::vec2(1, 1), glm::vec2(0.25f, 0.75f)}) {
        SCOPED_TRACE(testing::Message() << pivot.x << ", " << pivot.y);
        child.SetPivot(pivot);
        const RectTransform::Rect world = child.WorldRect();
        // Whatever the pivot, this point must stay on the canvas centre at 200, 150; the rectangle
        // shifts around it instead.
        const glm::vec2 pivotPoint = world.min + pivot * world.size;
        EXPECT_NEAR(pivotPoint.x, 200, 1e-3f);
        EXPECT_NEAR(pivotPoint.y, 150, 1e-3f);
        EXPECT_NEAR(child.Position().x, 200, 1e-3f);
        EXPECT_NEAR(child.Position().y, 150, 1e-3f);
    }
}

TEST(RectTransform, WorldRectFollowsTheParentsScaleAndPosition)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    canvas.SetLocalScale({2, 2, 1});
    canvas.SetAnchoredPosition({100, 50});
    RectTransform& child = MakeRect("Child", &canvas);
    child.Place({0, 0}, {10, 20}, {5, 5});
    // Offset and size are both doubled by the canvas: 100 + 2 * 5 = 110 and 50 + 2 * 5 = 60, with
    // 10 x 20 shown as 20 x 40.
    ExpectRect(child.WorldRect(), {110, 60}, {20, 40});
}

TEST(RectTransform, SettingThePositionMovesTheAnchoredPosition)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    RectTransform& child = MakeRect("Child", &canvas);
    child.Place({0.5f, 0.5f}, {100, 100});
    // The anchor point is the canvas centre at 200, 150, so the world position 250, 100 becomes
    // the offset 50, -50, while z passes through unchanged.
    child.SetPosition({250, 100, 7});
    EXPECT_NEAR(child.AnchoredPosition3D().x, 50, 1e-3f);
    EXPECT_NEAR(child.AnchoredPosition3D().y, -50, 1e-3f);
    EXPECT_NEAR(child.AnchoredPosition3D().z, 7, 1e-3f);
    ExpectRect(child.WorldRect(), {200, 50}, {100, 100});
}

TEST(RectTransform, ReparentingKeepsTheRectangleWhereItIs)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("Panel", &canvas);
    panel.Place({0, 0}, {200, 200}, {50, 50});
    RectTransform& child = MakeRect("Child", &canvas);
    child.Place({0.5f, 0.5f}, {40, 40});
    // The panel's centre is at 150, 150, so keeping the old zero offset would move the child to
    // 130, 130; the offset has to be worked out anew to leave it at 180, 130.
    child.SetParent(&panel);
    ExpectRect(child.WorldRect(), {180, 130}, {40, 40});
}

TEST(RectTransform, RotatesAboutItsPivot)
{
    Engine engine;
    RectTransform& canvas = MakeCanvas();
    RectTransform& child = MakeRect("Child", &canvas);
    child.Place({0, 0}, {100, 50}, {20, 10});
    child.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // A quarter turn about the pivot at 20, 10 swings the 50 high side to the left, so the upright
    // box around it runs from 20 - 50 = -30 and is 50 x 100.
    ExpectRect(child.WorldRect(), {-30, 10}, {50, 100});
}
