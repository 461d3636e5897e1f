/*
 * Checks how a canvas turns a screen size into a scale factor and a size in canvas units, and how
 * anchored rectangles follow from that size. The screen size is set on the UI and a frame is run
 * before any rectangle is read. Canvas rectangles are measured from the bottom left with y
 * upwards, and the scale converts them to screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

TEST(Canvas, ScalerMatchesWidthOrHeight)
{
    struct Case {
        const char* name;
        glm::vec2 screen;
        float match;
        float scale;
        glm::vec2 size;
        bool expand = false;
    };
    // With a 1080 by 1920 reference, the scale is screen width / 1080 at match 0 and screen height
    // / 1920 at match 1. Halfway, factors of 2 and 0.5 blend to 1, where a plain average would
    // give 1.25. Expanding takes the smaller factor whatever the match says: for 700 by 900 these
    // are 0.648 and 0.46875, so the width becomes 700 / 0.46875 = 1493.33 units.
    const Case cases[] = {
        {"reference", {1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
        {"half size", {540, 960}, 0.5f, 0.5f, {1080, 1920}},
        {"taller phone, width matched", {1080, 2400}, 0.0f, 1.0f, {1080, 2400}},
        {"taller phone, height matched", {1080, 2400}, 1.0f, 1.25f, {864, 1920}},
        {"wide window, width matched", {1920, 1080}, 0.0f, 16.0f / 9.0f, {1080, 607.5f}},
        {"halfway blends in log space", {2160, 960}, 0.5f, 1.0f, {2160, 960}},
        {"expand, taller phone: the width decides", {1080, 2400}, 1.0f, 1.0f, {1080, 2400}, true},
        {"expand, wider window: the height decides", {700, 900}, 0.0f, 0.46875f, {1493.33f, 1920}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        scene.canvas.SetMatchWidthOrHeight(c.match);
        scene.canvas.SetExpand(c.expand);
        scene.ui.SetScreenSize(c.screen);
        scene.engine.Frame();
        EXPECT_NEAR(scene.canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(scene.canvas.Size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(scene.canvas.Size().y, c.size.y, 1e-2f);
        const RectTransform::Rect root = scene.canvas.CanvasRect(scene.canvas.rectTransform());
        EXPECT_NEAR(root.size.y, c.size.y, 1e-2f);
        EXPECT_EQ(root.min, glm::vec2(0.0f));
    }
}

TEST(Canvas, AnchoredRectanglesFollowAResize)
{
    UiTestScene scene;
    GameObject& header = scene.Box("Header", {0, 0}, {0, 0});
    scene.RectOf(header).SetAnchorMin({0, 1});
    scene.RectOf(header).SetAnchorMax({1, 1});
    scene.RectOf(header).SetPivot({0.5f, 1});
    // Anchored across the full width, the header takes its size as a difference from its parent:
    // 1080 - 40 = 1040 wide, with 20 free on both sides. Its pivot is on its top edge, 10 below
    // the screen's, so at a height of 2400 it spans 2190 to 2390.
    scene.RectOf(header).SetSizeDelta({-40, 200});
    scene.RectOf(header).SetAnchoredPosition({0, -10});
    GameObject& panel = scene.Box("Panel", {0, 0}, {0, 0});
    // The insets are left, bottom, right and top, so a height of 2400 leaves 2400 - 100 - 300 =
    // 2000.
    scene.RectOf(panel).StretchToParent(20, 100, 20, 300);
    GameObject& corner = scene.Box("Corner", {0, 0}, {0, 0});
    // The pivot sits at the anchor too: the right edge is 10 in from 1080, which puts the left
    // edge at 970.
    scene.RectOf(corner).Place({1, 0}, {100, 50}, {-10, 10});
    GameObject& inPanel = scene.Box("InPanel", {0, 0}, {0, 0}, &panel);
    scene.RectOf(inPanel).Place({0.5f, 0.5f}, {100, 100});

    struct Expect {
        const char* name;
        GameObject* object;
        RectTransform::Rect rect;
    };
    // The screen changes only after everything has been placed, so the rectangles must be worked
    // out again from their anchors.
    scene.ui.SetScreenSize({1080, 2400});
    scene.engine.Frame();
    const Expect tall[] = {
        {"header pinned to the top", &header, {{20, 2190}, {1040, 200}}},
        {"panel stretched with insets", &panel, {{20, 100}, {1040, 2000}}},
        {"corner stays in the corner", &corner, {{970, 10}, {100, 50}}},
        {"centred in its parent", &inPanel, {{490, 1050}, {100, 100}}},
    };
    for (const Expect& e : tall) {
        SCOPED_TRACE(e.name);
        const RectTransform::Rect rect = scene.canvas.CanvasRect(scene.RectOf(*e.object));
        EXPECT_NEAR(rect.min.x, e.rect.min.x, 1e-3f);
        EXPECT_NEAR(rect.min.y, e.rect.min.y, 1e-3f);
        EXPECT_NEAR(rect.size.x, e.rect.size.x, 1e-3f);
        EXPECT_NEAR(rect.size.y, e.rect.size.y, 1e-3f);
    }

    // Half the pixels: the same canvas units, half the screen pixels.
    scene.ui.SetScreenSize({540, 1200});
    scene.engine.Frame();
    // At a scale of 0.5 the corner's left edge goes from 970 units to 485 pixels, and its width
    // from 100 to 50.
    const RectTransform::Rect pixels = scene.canvas.ScreenRect(scene.RectOf(corner));
    EXPECT_NEAR(pixels.min.x, 485.0f, 1e-3f);
    EXPECT_NEAR(pixels.size.x, 50.0f, 1e-3f);
}

TEST(Canvas, NestedCanvasIsPartOfItsOuterTree)
{
    UiTestScene scene;
    GameObject& inner = scene.Box("Inner", {100, 100}, {200, 200});
    inner.AddComponent<Canvas>();
    scene.engine.Frame();
    // The inner object has a canvas of its own, yet the outer one is found for it, and only the
    // outer one is listed for sorting.
    EXPECT_EQ(Canvas::Of(inner), &scene.canvas);
    EXPECT_EQ(scene.canvas.CanvasRect(scene.RectOf(inner)).min, glm::vec2(100, 100));
    EXPECT_EQ(scene.ui.SortedCanvases().size(), 1u);
}
