/*
 * Checks a Slider's value rules, its change event, the rects it moves and its response to
 * dragging. SliderScene wires up a fill and a handle and records every raised value in a list, so
 * the tests can compare the exact sequence of events as well as the final value. Tests that look
 * at positions or drag run a frame first, so that the rects match the current value.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiDriver.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// A 1000-unit track from x 40 with a fill area and a 40-unit handle in a slide area of the same width.
struct SliderScene : UiTestScene {
    // Declaration order is creation order here: each parent object must come before the members
    // built under it.
    GameObject& sliderObject = ImageBox("Volume", {40, 500}, {1000, 40});
    Slider& slider = sliderObject.AddComponent<Slider>();
    GameObject& fillArea = Box("Fill Area", {0, 0}, {1000, 40}, &sliderObject);
    GameObject& fill = ImageBox("Fill", {0, 0}, {0, 0}, &fillArea);
    GameObject& slideArea = Box("Handle Slide Area", {0, 0}, {1000, 40}, &sliderObject);
    GameObject& handle = ImageBox("Handle", {0, 0}, {40, 0}, &slideArea);
    std::vector<float> changes;

    SliderScene()
    {
        // A zero size delta adds nothing to the width the slider gives the fill.
        RectOf(fill).SetSizeDelta({0, 0});
        // The centred pivot puts the middle of the handle, not its edge, at the value's position.
        RectOf(handle).SetPivot({0.5f, 0.5f});
        RectOf(handle).SetAnchoredPosition({0, 0});
        slider.SetFillRect(&RectOf(fill));
        slider.SetHandleRect(&RectOf(handle));
        slider.OnValueChanged().Add([this](float value) { changes.push_back(value); });
    }
};
}

TEST(Slider, ClampsRoundsAndRaisesOnlyOnChange)
{
    struct Case {
        const char* name;
        bool whole;
        float set;
        float value;
    };
    const Case cases[] = {
        {"inside", false, 3.25f, 3.25f},
        {"above the range", false, 12.0f, 10.0f},
        {"below the range", false, -1.0f, 0.0f},
        {"whole numbers round", true, 3.4f, 3.0f},
        {"whole numbers round up", true, 6.6f, 7.0f},
        {"whole numbers clamp", true, 99.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderScene scene;
        // The range is widened first, since the 5 set below would be clamped by the default range
        // of 0 to 1.
        scene.slider.SetMaxValue(10.0f);
        scene.slider.SetWholeNumbers(c.whole);
        // No case ends at 5, so SetValue makes a real change each time, and this silent start
        // leaves the event list empty.
        scene.slider.SetValueWithoutNotify(5.0f);
        scene.slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(scene.slider.Value(), c.value);
        EXPECT_EQ(scene.changes, std::vector<float>{c.value});
        // The comparison is made on the resulting value: 12 becomes 10 again, which is already
        // current.
        scene.slider.SetValue(c.set);
        EXPECT_EQ(scene.changes.size(), 1u) << "the same value again raises nothing";
    }
}

TEST(Slider, WithoutNotifyAndRangeChanges)
{
    SliderScene scene;
    scene.slider.SetMaxValue(10.0f);
    scene.slider.SetValueWithoutNotify(8.0f);
    EXPECT_TRUE(scene.changes.empty());
    EXPECT_FLOAT_EQ(scene.slider.NormalizedValue(), 0.8f);
    scene.slider.SetMaxValue(5.0f);
    EXPECT_EQ(scene.changes, std::vector<float>{5.0f}) << "a smaller range pulls the value in";
    // Minimum and maximum are now both 5.
    scene.slider.SetMinValue(5.0f);
    EXPECT_FLOAT_EQ(scene.slider.NormalizedValue(), 0.0f) << "an empty range does not divide by zero";
}

TEST(Slider, FillAndHandleFollowTheValue)
{
    SliderScene scene;
    scene.slider.SetValue(0.25f);
    scene.engine.Frame();
    const RectTransform::Rect fill = scene.canvas.CanvasRect(scene.RectOf(scene.fill));
    EXPECT_FLOAT_EQ(fill.min.x, 40.0f);
    EXPECT_FLOAT_EQ(fill.size.x, 250.0f);
    // A quarter of the 1000-unit track is 250, and the track starts at 40.
    EXPECT_FLOAT_EQ(scene.canvas.CanvasRect(scene.RectOf(scene.handle)).Center().x, 290.0f);
}

TEST(Slider, DraggingSetsTheValue)
{
    SliderScene scene;
    scene.slider.SetMaxValue(4.0f);
    scene.slider.SetWholeNumbers(true);
    scene.engine.Frame();

    // Pressing the track jumps; dragging past the end clamps; every step that changes raises once.
    UiDriver::Drag({40 + 250, 520}, {2000, 520}, 8);
    EXPECT_FLOAT_EQ(scene.slider.Value(), 4.0f);
    EXPECT_EQ(scene.changes, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_TRUE(Input::PointerOverUi());

    // Grabbing the handle off-centre keeps the offset instead of jumping.
    scene.slider.SetWholeNumbers(false);
    scene.slider.SetValue(2.0f);
    scene.engine.Frame();
    // At value 2 of 4 the handle's centre is at 40 + 500 = 540. A jump to the pointer would give
    // 515 / 1000 × 4 = 2.06 instead.
    scene.Press({540 + 15, 520});
    EXPECT_FLOAT_EQ(scene.slider.Value(), 2.0f);
    // 250 units left is a quarter of the track, so the value falls by 1.
    scene.Move({540 + 15 - 250, 520});
    scene.Release({540 + 15 - 250, 520});
    EXPECT_FLOAT_EQ(scene.slider.Value(), 1.0f);

    scene.slider.SetInteractable(false);
    UiDriver::Drag({40, 520}, {1040, 520}, 4);
    EXPECT_FLOAT_EQ(scene.slider.Value(), 1.0f);
}
