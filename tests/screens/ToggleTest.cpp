/*
 * Drives a toggle through simulated clicks and checks its state, its knob and its announcements. A
 * click flips the state at once and starts a slide, and the Toggled event fires only when the
 * slide ends; SetState changes everything directly and fires nothing. The fixture records each
 * announcement in a vector, so the tests can check both the values and how many there were.
 */
#include "screens/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "screens/Screen.h"

namespace {
const glm::vec4 Off{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 On{0.0f, 1.0f, 0.0f, 1.0f};

// One toggle on a screen of its own: a 300-unit track whose knob area is 200 units wide.
class ToggleTest : public ::testing::Test {
protected:
    ToggleTest()
    {
        engine.Service<UiSystem>();
        Screen::Make("ToggleScreen", 40, [](const Screen::Frame&) {
            return Layout("Root")
                .Stretch()
                .Group(1.0f, true)
                .Add(UI::Toggle::Describe("VibrationToggle", {300.0f, 100.0f}));
        });
        toggle = UiDriver::Find<UI::Toggle>("VibrationToggle");
        toggle->SetColors(Off, On);
        toggle->Toggled.Add([this](bool state) { announced.push_back(state); });
        engine.Frame();
    }
    // The position is relative to the middle of the knob area, so the ends of the 200-unit area
    // are -100 and 100.
    float KnobX() const
    {
        return UiDriver::Find("ToggleScreen/Root/VibrationToggle/KnobArea/Knob")
            ->TransformAs<RectTransform>()
            .AnchoredPosition()
            .x;
    }
    glm::vec4 KnobColor() const
    {
        return UiDriver::Find<Image>("ToggleScreen/Root/VibrationToggle/KnobArea/Knob")->Color();
    }
    // A failed ASSERT returns only from this helper; the test that called it goes on, marked as
    // failed.
    void Tap() { ASSERT_TRUE(UiDriver::Click("VibrationToggle")); }

    Engine engine;
    UI::Toggle* toggle = nullptr;
    std::vector<bool> announced;
};

TEST_F(ToggleTest, StartsOnWithTheKnobAtTheRightEnd)
{
    EXPECT_TRUE(toggle->State());
    EXPECT_FLOAT_EQ(KnobX(), 100.0f);
    EXPECT_EQ(KnobColor(), On);
}

TEST_F(ToggleTest, ATapFlipsAtOnceAndAnnouncesWhenTheKnobArrives)
{
    Tap();
    EXPECT_FALSE(toggle->State());
    EXPECT_TRUE(toggle->IsSwitching());
    // The click itself takes less time than the slide, so the switch is still under way here.
    EXPECT_TRUE(announced.empty());
    engine.Advance(UI::Toggle::DefaultDuration);
    EXPECT_FALSE(toggle->IsSwitching());
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(KnobX(), -100.0f);
    EXPECT_EQ(KnobColor(), Off);

    Tap();
    engine.Advance(UI::Toggle::DefaultDuration);
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(KnobX(), 100.0f);
}

TEST_F(ToggleTest, ATapDuringTheSwitchIsIgnored)
{
    Tap();
    const float atTap = KnobX();
    Tap();
    Tap();
    EXPECT_FALSE(toggle->State());
    // No Advance has been called since the first tap, so the knob moved during the later clicks,
    // which run frames of their own.
    EXPECT_LT(KnobX(), atTap);
    engine.Advance(UI::Toggle::DefaultDuration);
    // Exactly one entry: the two extra taps neither started a slide nor queued one for later.
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(KnobX(), -100.0f);
}

TEST_F(ToggleTest, ASavedStateShowsAtOnceWithoutAnnouncing)
{
    toggle->SetState(false);
    engine.Frame();
    EXPECT_FALSE(toggle->State());
    EXPECT_FLOAT_EQ(KnobX(), -100.0f);
    EXPECT_EQ(KnobColor(), Off);
    // Set in the middle of a switch, the state wins and the slide is dropped.
    Tap();
    // The state was false and the tap made it true. Had the slide gone on, `true` would be
    // announced within the next DefaultDuration and the knob would end at 100.
    toggle->SetState(false);
    engine.Advance(UI::Toggle::DefaultDuration);
    EXPECT_TRUE(announced.empty());
    EXPECT_FLOAT_EQ(KnobX(), -100.0f);
}
}
