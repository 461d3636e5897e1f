/*
 * Runs a Ticker on a real label inside an engine and checks where the label stands as time
 * advances. Make builds the scene with the label a chosen amount wider or narrower than its text,
 * and the tests then step the engine and read the label's x. Make has to run first in each test,
 * since it fills the pointers that X and the tests use.
 */
#include "screens/Ticker.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace {
// A label in a frame of its own, the frame `wider` units wider than the label's text (negative: narrower).
class TickerTest : public ::testing::Test {
protected:
    void Make(float wider)
    {
        engine.Service<UiSystem>();
        GameObject& canvas = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
        canvas.AddComponent<Canvas>();
        GameObject& frame = GameObject::Create("Frame", canvas, GameObject::TransformKind::Rect);
        GameObject& object = GameObject::Create("Label", frame, GameObject::TransformKind::Rect);
        auto& text = object.AddComponent<Text>();
        text.SetFontSize(48.0f);
        text.SetText("The longest nickname on the leaderboard");
        // The width is measured from the text itself, so `wider` is the exact difference between
        // frame and text whatever the font is.
        const float preferred = text.PreferredWidth();
        frame.TransformAs<RectTransform>().Place({0.5f, 0.5f}, {preferred + wider, 60.0f});
        label = &object.TransformAs<RectTransform>();
        label->Place({0.0f, 0.5f}, {preferred + wider, 60.0f});
        textWidth = preferred;
        ticker = &object.AddComponent<Ticker>();
        engine.Frame();
    }
    float X() const { return label->AnchoredPosition().x; }

    Engine engine;
    RectTransform* label = nullptr;
    Ticker* ticker = nullptr;
    float textWidth = 0.0f;
};

TEST_F(TickerTest, ALabelThatFitsNeverMoves)
{
    Make(10.0f);
    // Twelve seconds is longer than the 8-second round a label that is too wide goes through, so a
    // slide would show up.
    for (int second = 0; second < 12; ++second) {
        engine.Advance(1.0f);
        EXPECT_FLOAT_EQ(X(), 0.0f);
    }
    EXPECT_FLOAT_EQ(ticker->Offset(), 0.0f);
}

// 40 units too wide: 2 s still, 2 s to slide 40 left, 2 s still there, 2 s back, 2 s still, and again.
TEST_F(TickerTest, ALabelFortyUnitsTooWideSlidesFortyLeftAndBackPausingAtEachEnd)
{
    Make(-40.0f);
    engine.Frame();
    EXPECT_FLOAT_EQ(ticker->Offset(), 40.0f);
    // The label has been widened from its frame's width to the full width of its text.
    EXPECT_FLOAT_EQ(label->SizeDelta().x, textWidth);
    // Forty units in 2 s is 20 units a second, so at 3.0 s, one second into the slide, x is -20. A
    // round takes 8 s, so 12.2 s is the same point as 4.2 s.
    const struct {
        float at;
        float x;
    } moments[] = {{1.0f, 0.0f},   {1.9f, 0.0f}, {3.0f, -20.0f}, {4.2f, -40.0f}, {5.9f, -40.0f},
                   {7.0f, -20.0f}, {8.2f, 0.0f}, {9.9f, 0.0f},   {12.2f, -40.0f}};
    float now = 0.0f;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.at);
        // The table holds times since the start while Advance takes a step, so only the difference
        // is advanced.
        engine.Advance(moment.at - now);
        now = moment.at;
        // At 20 units a second, 1.5 units allows for about 0.075 s of frame rounding.
        EXPECT_NEAR(X(), moment.x, 1.5f);
    }
}
}
