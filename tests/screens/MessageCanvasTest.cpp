/*
 * Shows banners through a message canvas and follows their text, their screen highlight and the
 * handle that callers wait on. A banner takes one second to fade in, stays for the given delay and
 * takes one second to fade out, and most of the times below follow from that sum. The fixture
 * records each MessageShown event, so a test can tell a banner that was shown from one that was
 * declined.
 */
#include "screens/MessageCanvas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "screens/HighlightImage.h"

namespace {
using Type = MessageCanvas::MessageType;
using Scheme = MessageCanvas::ColorScheme;

// The canvas is given the address of this template, so it lives at namespace scope and outlasts
// every fixture.
const Template textTemplate(
    "Message", [](GameObject& root) { root.AddComponent<Text>(); }, Template::Root::Rect);

class MessageCanvasTest : public ::testing::Test {
protected:
    // The highlight is a child of the canvas object, and both it and the text template are handed
    // over before any test calls Show.
    MessageCanvasTest()
    {
        GameObject& root = GameObject::Create("MessageCanvas", nullptr, GameObject::TransformKind::Rect);
        highlight =
            &GameObject::Create("Highlight", root, GameObject::TransformKind::Rect).AddComponent<HighlightImage>();
        canvas = &root.AddComponent<MessageCanvas>();
        canvas->SetHighlightImage(highlight);
        canvas->SetTextTemplate(&textTemplate);
        canvas->MessageShown.Add([this](Type type, Scheme, const std::string& text) { shown.push_back({type, text}); });
    }

    // Seconds since the test began, stepping whole frames.
    void AdvanceTo(double seconds)
    {
        // Epsilon absorbs the rounding that builds up in the clock; without it a time reached a
        // hair short would cost one more frame. A time already past steps nothing.
        while (Time::TimeAsDouble() + Time::Epsilon < seconds)
            engine.Frame();
    }

    struct Shown {
        Type type;
        std::string text;
        bool operator==(const Shown&) const = default;
    };

    // Declared first among the fields, so the engine exists before the constructor creates objects
    // and goes away after the list of recorded banners.
    Engine engine;
    HighlightImage* highlight = nullptr;
    MessageCanvas* canvas = nullptr;
    std::vector<Shown> shown;
};

TEST_F(MessageCanvasTest, HandleCompletesAfterBothFadesAndTheDelay)
{
    // The whole run is 1 s in, 2 s of delay and 1 s out, so the handle has to be open at 3.98 s
    // and complete at 4.0 s.
    const WaitHandle handle = canvas->Show(Type::GameOver, Scheme::Red, 2.0f, "Locked in!");
    Text* text = canvas->CurrentMessage();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->String(), "Locked in!");
    EXPECT_FLOAT_EQ(text->Alpha(), 0.0f);

    AdvanceTo(1.0);
    EXPECT_FLOAT_EQ(text->Alpha(), 1.0f);
    EXPECT_EQ(highlight->Color(), glm::vec4(1.0f, 0.80f, 0.80f, 1.0f));
    AdvanceTo(3.98);
    EXPECT_FALSE(handle.IsComplete());
    AdvanceTo(4.0);
    EXPECT_TRUE(handle.IsComplete());
    EXPECT_FALSE(canvas->IsShowing());
    EXPECT_FLOAT_EQ(text->Alpha(), 0.0f);
    EXPECT_EQ(highlight->Color(), glm::vec4(1.0f));
    // The finished text stays until the next message removes it.
    EXPECT_EQ(canvas->CurrentMessage(), text);
}

TEST_F(MessageCanvasTest, RankDecidesWhoMayInterrupt)
{
    struct Case {
        const char* name;
        Type onScreen;
        Type incoming;
        bool replaces;
    };
    // The rows give the order Regular, Skill, Level, GameOver from lowest to highest. A higher
    // rank replaces a lower one, a lower one is declined, and the two rows with equal ranks show
    // that the newcomer wins.
    const Case cases[] = {
        {"regular over skill", Type::Skill, Type::Regular, false},
        {"regular over regular", Type::Regular, Type::Regular, true},
        {"skill over regular", Type::Regular, Type::Skill, true},
        {"skill over level", Type::Level, Type::Skill, false},
        {"level over skill", Type::Skill, Type::Level, true},
        {"level over game over", Type::GameOver, Type::Level, false},
        {"game over over game over", Type::GameOver, Type::GameOver, true},
        {"game over over level", Type::Level, Type::GameOver, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten seconds outlast the 1 + 1 + 1 = 3 s of the previous row's banner, so nothing left on
        // screen can decide this row.
        AdvanceTo(Time::TimeAsDouble() + 10.0);
        shown.clear();
        const WaitHandle first = canvas->Show(c.onScreen, Scheme::Green, 1.0f, "first");
        engine.Advance(0.5f);
        const WaitHandle second = canvas->Show(c.incoming, Scheme::Blue, 1.0f, "second");
        // A declined Show returns the handle of the banner already on screen, and a replacing one
        // returns a new handle and stops the old. The event count tells the same: two when
        // replaced, one when declined.
        EXPECT_EQ(second == first, !c.replaces);
        EXPECT_EQ(shown.size(), c.replaces ? 2u : 1u);
        EXPECT_EQ(canvas->CurrentMessage()->String(), c.replaces ? "second" : "first");
        EXPECT_EQ(first.IsStopped(), c.replaces);
    }
}

TEST_F(MessageCanvasTest, DeclinedCallerWaitsForTheBannerOnScreen)
{
    const WaitHandle skill = canvas->Show(Type::Skill, Scheme::LightBlue, 2.0f, "power");
    engine.Advance(1.0f);
    const WaitHandle regular = canvas->Show(Type::Regular, Scheme::Orange, 1.0f, "good");
    EXPECT_TRUE(regular == skill);
    // The skill banner ends at 1 + 2 + 1 = 4 s, and the declined caller holds that same handle, so
    // its wait ends there too.
    AdvanceTo(4.0);
    EXPECT_TRUE(regular.IsComplete());

    // Once the higher banner has finished, the lower one is shown.
    const WaitHandle later = canvas->Show(Type::Regular, Scheme::Orange, 1.0f, "good");
    EXPECT_FALSE(later == skill);
    EXPECT_EQ(canvas->CurrentMessage()->String(), "good");
}

TEST_F(MessageCanvasTest, ReplacedTextMakesWayQuicklyAndTheHighlightGoesOnFromWhereItWas)
{
    canvas->Show(Type::Regular, Scheme::Red, 1.0f, "old");
    Text* old = canvas->CurrentMessage();
    engine.Advance(0.5f);
    const glm::vec4 halfway = highlight->Color();
    EXPECT_GT(halfway.y, 0.8f);
    EXPECT_LT(halfway.y, 1.0f);

    canvas->Show(Type::Regular, Scheme::Green, 1.0f, "new");
    // Read straight after Show, with no frame between: the new highlight fade has to start from
    // the colour on screen and not from white.
    EXPECT_EQ(highlight->Color(), halfway);
    // The old words make way quickly, so the two are never read on top of each other.
    engine.Advance(MessageCanvas::ReplaceFade * 0.5f);
    ASSERT_NE(old, nullptr);
    EXPECT_GT(old->Alpha(), 0.0f);
    EXPECT_LT(old->Alpha(), 0.6f);
    // The raw pointer dangles once the old text is destroyed, so a Ref is taken while the text
    // still lives; it tests false after the object is gone.
    Ref<Text> oldRef(old);
    engine.Advance(MessageCanvas::ReplaceFade);
    EXPECT_FALSE(oldRef);
    // The new text takes the usual full second to fade in, so it is still faint by the time the
    // old one has been removed.
    EXPECT_LT(canvas->CurrentMessage()->Alpha(), 0.3f);
    engine.Advance(1.0f);
    EXPECT_EQ(highlight->Color(), glm::vec4(0.85f, 1.0f, 0.85f, 1.0f));
}

TEST_F(MessageCanvasTest, UnknownSchemeFailsBeforeAnythingChanges)
{
    // The scheme has to be looked up before the text is made or the event raised; otherwise a bad
    // value would leave a half-shown banner behind.
    EXPECT_THROW(canvas->Show(Type::GameOver, static_cast<Scheme>(10), 1.0f, "x"), std::logic_error);
    EXPECT_EQ(canvas->CurrentMessage(), nullptr);
    EXPECT_TRUE(shown.empty());
}
TEST_F(MessageCanvasTest, SchemesFadeTheirTextFromItsOwnAlphaAndTintTheScreen)
{
    struct Case {
        Scheme scheme;
        glm::vec3 text;
        glm::vec3 highlight;
    };
    const Case cases[] = {
        {Scheme::Red, {1.0f, 0.48f, 0.45f}, {1.0f, 0.80f, 0.80f}},
        {Scheme::Green, {0.30f, 0.85f, 0.40f}, {0.85f, 1.0f, 0.85f}},
        {Scheme::Purple, {0.80f, 0.62f, 1.0f}, {0.90f, 0.82f, 1.0f}},
        {Scheme::Gray32, {0.125f, 0.125f, 0.125f}, {0.75f, 0.75f, 0.75f}},
        {Scheme::Gray128, {0.76f, 0.77f, 0.80f}, {0.90f, 0.90f, 0.90f}},
        {Scheme::Yellow, {1.0f, 0.85f, 0.20f}, {1.0f, 0.97f, 0.80f}},
        {Scheme::BlackOnWhite, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {Scheme::Blue, {0.48f, 0.66f, 1.0f}, {0.82f, 0.88f, 1.0f}},
        {Scheme::LightBlue, {0.45f, 0.80f, 1.0f}, {0.85f, 0.95f, 1.0f}},
        {Scheme::Orange, {1.0f, 0.60f, 0.15f}, {1.0f, 0.90f, 0.78f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MessageCanvas::SchemeName(c.scheme));
        AdvanceTo(Time::TimeAsDouble() + 10.0);
        const double start = Time::TimeAsDouble();
        canvas->Show(Type::Regular, c.scheme, 1.0f, "banner");
        Text* text = canvas->CurrentMessage();
        ASSERT_NE(text, nullptr);
        // The text has its scheme's colour from the first moment and starts at alpha 0; only the
        // alpha changes during the fades.
        EXPECT_EQ(text->Color(), glm::vec4(c.text, 0.0f));

        // With a delay of 1 s the banner is at full strength from 1 s to 2 s, so 1.5 s falls in
        // the middle. The comparisons are exact, so the fades have to land on their end values and
        // not merely near them.
        AdvanceTo(start + 1.5);
        EXPECT_EQ(text->Color(), glm::vec4(c.text, 1.0f));
        EXPECT_EQ(highlight->Color(), glm::vec4(c.highlight, 1.0f));

        AdvanceTo(start + 3.0);
        EXPECT_EQ(text->Color(), glm::vec4(c.text, 0.0f));
        EXPECT_EQ(highlight->Color(), glm::vec4(1.0f));
    }
}
}
