/*
 * Drives a ScrollList with simulated pointer input and checks its offset, glide, clipping and
 * limits. ListScene builds a viewport whose content is sized by a vertical layout group, hands
 * that content to the list and runs a frame so the layout is settled before a test begins. Each
 * row counts its clicks, which lets the tests tell a scroll from a press.
 */
#include "engine/ui/ScrollList.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// A 600-unit viewport at y 600..1200 listing ten 200-unit rows, each a button.
struct ListScene : UiTestScene {
    // These members are initialised in declaration order, and the later ones use the viewport, so
    // it must stay first.
    GameObject& viewport = ImageBox("Ratings", {0, 600}, {1080, 600});
    ScrollList& list = viewport.AddComponent<ScrollList>();
    GameObject& content = Box("Content", {0, 0}, {0, 0}, &viewport);
    int clicks[10] = {};

    ListScene()
    {
        viewport.GetComponent<Image>()->SetColor({0, 0, 0, 0});
        // Rows are widened to the content but keep their preferred 200 units of height; the scroll
        // numbers below depend on that.
        content.AddComponent<VerticalLayoutGroup>().SetChildForceExpand(true, false);
        for (int i = 0; i < 10; ++i) {
            GameObject& row = ImageBox("Row " + std::to_string(i), {0, 0}, {10, 10}, &content);
            row.AddComponent<LayoutElement>().SetPreferredHeight(200);
            // The handler captures the scene's address, so a ListScene must stay where it was
            // built.
            row.AddComponent<Button>().OnClick().Add([this, i] { ++clicks[i]; });
        }
        list.SetContent(&RectOf(content));
        engine.Frame();
    }
};
}

TEST(ScrollList, ContentFollowsItsLayoutAndScrollsByDragging)
{
    ListScene scene;
    // Ten rows of 200 make 2000 units, less the 600 visible. The normalized position runs the
    // other way: 1 is the top, where the scroll position is 0.
    EXPECT_FLOAT_EQ(scene.list.MaxScroll(), 1400.0f);
    EXPECT_FLOAT_EQ(scene.list.VerticalNormalizedPosition(), 1.0f);

    UiDriver::Drag({540, 700}, {540, 1000}, 6);
    EXPECT_FLOAT_EQ(scene.list.ScrollPosition(), 300.0f);
    for (int count : scene.clicks)
        EXPECT_EQ(count, 0) << "a drag that began on a row scrolls instead of clicking";
    EXPECT_TRUE(Input::PointerOverUi());

    // 300 + 1200 would be 1500, past the limit of 1400.
    UiDriver::Drag({540, 700}, {540, 1900}, 6);
    EXPECT_FLOAT_EQ(scene.list.ScrollPosition(), 1400.0f) << "clamped at the bottom";
    scene.list.SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(scene.list.ScrollPosition(), 0.0f);
}

TEST(ScrollList, FlingGlidesOnAndSlowsDown)
{
    ListScene scene;
    scene.Press({540, 700});
    for (int i = 1; i <= 4; ++i)
        scene.Move({540, 700 + 20.0f * static_cast<float>(i)});
    // Read before the release, which moves the pointer another 20 units.
    const float released = scene.list.ScrollPosition();
    scene.Release({540, 800});
    EXPECT_GT(scene.list.Velocity(), 0.0f);
    EXPECT_GT(scene.list.ScrollPosition(), released);
    for (int count : scene.clicks)
        EXPECT_EQ(count, 0);

    float last = scene.list.ScrollPosition();
    // Large enough that the first glide step passes the comparison.
    float lastStep = 1e9f;
    for (int frame = 0; frame < 30; ++frame) {
        scene.engine.Frame();
        const float step = scene.list.ScrollPosition() - last;
        EXPECT_GE(step, 0.0f);
        EXPECT_LE(step, lastStep) << "it slows down";
        last = scene.list.ScrollPosition();
        lastStep = step;
    }
    // Ten seconds are enough for the glide to end at exactly zero, not merely a small speed.
    scene.engine.Advance(10.0f);
    EXPECT_EQ(scene.list.Velocity(), 0.0f);

    // A new press catches a glide.
    scene.list.SetScrollPosition(0);
    scene.Press({540, 700});
    for (int i = 1; i <= 4; ++i)
        scene.Move({540, 700 + 20.0f * static_cast<float>(i)});
    scene.Release({540, 780});
    scene.Press({540, 700});
    const float caught = scene.list.ScrollPosition();
    scene.engine.RunFrames(5);
    EXPECT_FLOAT_EQ(scene.list.ScrollPosition(), caught);
    scene.Release({540, 700});
}

TEST(ScrollList, ClipsDrawingAndPresses)
{
    ListScene scene;
    scene.list.SetScrollPosition(100);
    scene.engine.Frame();

    // Row 0 now spans 1100..1300: half of it shows; row 1 lies at 900..1100.
    UiDriver::ClickAt({540, 1150});
    EXPECT_EQ(scene.clicks[0], 1);
    UiDriver::ClickAt({540, 1250});
    EXPECT_EQ(scene.clicks[0], 1) << "the hidden part of a row takes no press";
    UiDriver::ClickAt({540, 1000});
    EXPECT_EQ(scene.clicks[1], 1);

    const auto& quads = scene.ui.DrawList().quads;
    ASSERT_GE(quads.size(), 10u);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        // The clip holds the viewport's minimum and maximum corners, not a corner and a size.
        EXPECT_EQ(quads[i].clip, glm::vec4(0, 600, 1080, 1200)) << "quad " << i;
    }
}

TEST(ScrollList, ShortContentDoesNotScroll)
{
    ListScene scene;
    // Three rows remain, 3 × 200 = 600, exactly the viewport's height. The following frame lets
    // the content shrink before the limit is read.
    for (int i = 3; i < 10; ++i)
        scene.content.Find("Row " + std::to_string(i))->SetActive(false);
    scene.engine.Frame();
    EXPECT_FLOAT_EQ(scene.list.MaxScroll(), 0.0f);
    UiDriver::Drag({540, 700}, {540, 1000});
    EXPECT_FLOAT_EQ(scene.list.ScrollPosition(), 0.0f);
}
