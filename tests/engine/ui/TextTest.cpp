/*
 * Checks how text is measured, broken into lines, shrunk and turned into glyph quads. The
 * measuring tests set properties on a Text and read widths, heights or lines straight back without
 * running a frame, while the drawing tests run a frame first and inspect the draw list. Expected
 * sizes are derived from the font itself, through Text::Width and LineHeight, so the tables do not
 * depend on the metrics of one particular face.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
// Places the label at the origin in a box 400 high. The Text belongs to the scene's object, so the
// returned reference must not be used after the scene is gone.
Text& MakeText(UiTestScene& scene, const std::string& string, float size = 48, float width = 1000)
{
    GameObject& object = scene.Box("Label", {0, 0}, {width, 400});
    Text& text = object.AddComponent<Text>();
    text.SetText(string);
    text.SetFontSize(size);
    return text;
}
}

// Other tests here dereference Font::Default() without a check, so a missing font shows up here as
// a clear failure. The two flag values must also lead to different fonts.
TEST(Text, FontsAreFoundInTheAssetsFolder)
{
    ASSERT_NE(Font::Default(false), nullptr);
    ASSERT_NE(Font::Default(true), nullptr);
    EXPECT_NE(Font::Default(false), Font::Default(true));
}

TEST(Text, WidthGrowsWithLengthAndSize)
{
    UiTestScene scene;
    Text& text = MakeText(scene, "Score");
    const float five = text.PreferredWidth();
    text.SetText("Scores");
    const float six = text.PreferredWidth();
    EXPECT_GT(five, 0.0f);
    EXPECT_GT(six, five);
    text.SetFontSize(96);
    // Twice the size should give twice the width; one percent of slack leaves room for small
    // differences in the metrics between sizes.
    EXPECT_NEAR(text.PreferredWidth(), six * 2, six * 0.01f);
    text.SetBold(true);
    EXPECT_GT(text.PreferredWidth(), six * 2) << "the bold face is wider";
    // An empty string has no height at all, not that of one blank line. This differs from an empty
    // line between two newlines, which the wrapping test counts as a full line.
    text.SetText("");
    EXPECT_EQ(text.PreferredWidth(), 0.0f);
    EXPECT_EQ(text.PreferredHeight(), 0.0f);
}

TEST(Text, WrapsAtSpaces)
{
    struct Case {
        const char* name;
        const char* text;
        float widthInEms;  // rectangle width in multiples of the width of "MMMM"
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits on one line", "new record", 10, {"new record"}},
        {"breaks at the space", "new record", 1.5f, {"new", "record"}},
        {"several spaces vanish at the break", "new    record", 1.5f, {"new", "record"}},
        {"explicit newline", "a\nb", 10, {"a", "b"}},
        {"empty line kept", "a\n\nb", 10, {"a", "", "b"}},
        {"a long word breaks where it must", "MMMMMMMMMMMM", 1.0f, {"MMMM", "MMMM", "MMMM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        Font& font = *Font::Default();
        // The extra 0.01 keeps a line that fits exactly from being broken by float rounding. At a
        // factor of 1.0 there is room for four Ms but not five, so twelve Ms give three lines.
        const float em = Text::Width(font, U"MMMM", 48) + 0.01f;
        Text& text = MakeText(scene, c.text, 48, em * c.widthInEms);
        text.SetWrap(true);
        EXPECT_EQ(text.Lines(), c.lines);
        // Height is line height times line count, blank lines included: "a\n\nb" must measure
        // three lines high.
        EXPECT_NEAR(text.PreferredHeight(), font.LineHeight(48) * static_cast<float>(c.lines.size()), 1e-3f);
        // Without wrapping only explicit newlines break, so "new record" falls back to one line
        // while "a\n\nb" keeps its three. Hence at most as many lines, not fewer.
        text.SetWrap(false);
        EXPECT_LE(text.Lines().size(), c.lines.size());
    }
}

TEST(Text, CyrillicIsFoundAndMeasured)
{
    Font& font = *Font::Default();
    for (const char32_t code : std::u32string(U"АБВЖЯабвжяЁё"))
        EXPECT_TRUE(font.HasGlyph(code)) << static_cast<std::uint32_t>(code);
    // A negative case, without which a HasGlyph that always said yes would pass the loop above.
    EXPECT_FALSE(font.HasGlyph(U'\u4E2D')) << "no CJK in this font";

    UiTestScene scene;
    Text& text = MakeText(scene, "Рекорд");
    // Six characters from twelve bytes, as each of these letters takes two in UTF-8. Counting
    // bytes would give the wrong length.
    EXPECT_EQ(Utf8::Decode(text.String()).size(), 6u);
    const float six = text.PreferredWidth();
    EXPECT_GT(six, 0.0f);
    text.SetText("Новый рекорд");
    EXPECT_GT(text.PreferredWidth(), six);
    text.SetText("Новый рекорд");
    // The box is now 1.2 times as wide as "Рекорд", enough for either word but not for both, so
    // the break must fall at the space.
    scene.RectOf(text.gameObject()).SetSizeDelta({six * 1.2f, 400});
    text.SetWrap(true);
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"Новый", "рекорд"}));
}

TEST(Text, DrawsCrispGlyphsAtEveryScreenSize)
{
    UiTestScene scene;
    Text& text = MakeText(scene, "Hi", 48, 1000);
    text.SetColor({1, 0, 0, 1});
    float heights[2] = {};
    // The layout is 1080 by 1920 units, so the first screen draws size 48 at 24 pixels and the
    // second at the full 48.
    const glm::vec2 screens[2] = {{540, 960}, {1080, 1920}};
    for (int i = 0; i < 2; ++i) {
        scene.ui.SetScreenSize(screens[i]);
        scene.engine.Frame();
        const auto& quads = scene.ui.DrawList().quads;
        ASSERT_EQ(quads.size(), 2u);
        for (const UiQuad& quad : quads) {
            EXPECT_TRUE(quad.alphaMask);
            ASSERT_NE(quad.texture, nullptr);
            EXPECT_EQ(quad.color, glm::vec4(1, 0, 0, 1));
            // Whole pixels, so the atlas is sampled texel for texel.
            EXPECT_EQ(quad.min, glm::round(quad.min));
            EXPECT_EQ(quad.max - quad.min, glm::round(quad.max - quad.min));
            // The glyph's width in atlas texels must equal its width on screen in pixels, meaning
            // it is drawn at the size it was baked and not scaled.
            EXPECT_NEAR((quad.uvMax.x - quad.uvMin.x) * static_cast<float>(quad.texture->Width()),
                        quad.max.x - quad.min.x, 1e-3f);
        }
        // Keeps the height of the "H" for each screen. Quad edges sit on whole pixels, so the
        // doubling below can only hold to within a pixel or two.
        heights[i] = quads[0].max.y - quads[0].min.y;
    }
    EXPECT_NEAR(heights[1], heights[0] * 2, 2.0f) << "baked again at the larger pixel size";

    // Past the largest baked size the glyphs are stretched to the size asked for.
    text.SetFontSize(96);
    scene.engine.Frame();
    const float at96 = scene.ui.DrawList().quads.at(0).max.y - scene.ui.DrawList().quads.at(0).min.y;
    // Four times 96, on the larger screen left set by the loop. The quad has to grow fourfold even
    // where the baked glyph does not.
    text.SetFontSize(384);
    scene.engine.Frame();
    const float at384 = scene.ui.DrawList().quads.at(0).max.y - scene.ui.DrawList().quads.at(0).min.y;
    EXPECT_NEAR(at384, at96 * 4, 4.0f);
}

TEST(Text, AlignmentPlacesTheBlock)
{
    UiTestScene scene;
    Text& text = MakeText(scene, "I", 100, 1000);
    // Runs a frame so that the new alignment reaches the draw list. The lambda returns the quad by
    // value, so each result survives the frames that follow.
    const auto firstGlyph = [&] {
        scene.engine.Frame();
        return scene.ui.DrawList().quads.at(0);
    };
    text.SetAlignment(Alignment::UpperLeft);
    const UiQuad upperLeft = firstGlyph();
    text.SetAlignment(Alignment::LowerRight);
    const UiQuad lowerRight = firstGlyph();
    text.SetAlignment(Alignment::MiddleCenter);
    const UiQuad middle = firstGlyph();
    // The box spans 0 to 1000 across and 0 to 400 up, with y growing upwards, so "upper" means a
    // large y. The centre is (500, 200); its tolerances are loose because a glyph need not sit in
    // the exact middle of its line.
    EXPECT_LT(upperLeft.min.x, 50.0f);
    EXPECT_GT(upperLeft.max.y, 350.0f);
    EXPECT_GT(lowerRight.max.x, 950.0f);
    EXPECT_LT(lowerRight.min.y, 50.0f);
    EXPECT_NEAR((middle.min.x + middle.max.x) / 2, 500.0f, 15.0f);
    EXPECT_NEAR((middle.min.y + middle.max.y) / 2, 200.0f, 25.0f);
}

TEST(Text, ShrinkToFitKeepsWordsWholeInsteadOfBreakingThem)
{
    struct Case {
        const char* name;
        const char* text;
        float widthInEms;  // rectangle width in multiples of the width of "MMMM" at size 48
        float heightInLines;
        bool wrap;
        // Left empty where the breaks depend on the size the shrinking settles on; the test then
        // checks just the size and the fit.
        std::vector<std::string> lines;
        bool shrinks;
    };
    const Case cases[] = {
        {"fits as it is", "Next", 10, 2, true, {"Next"}, false},
        {"a long word shrinks rather than breaks", "Следующий", 1.2f, 2, true, {"Следующий"}, true},
        {"two words wrap before they shrink", "new record", 1.5f, 2, true, {"new", "record"}, false},
        {"lines that overflow the height shrink", "a b c d", 0.3f, 2, true, {}, true},
        {"one line without wrapping shrinks to the width", "MMMMMMMM", 1.0f, 1, false, {"MMMMMMMM"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        Font& font = *Font::Default();
        const float em = Text::Width(font, U"MMMM", 48) + 0.01f;
        // The box is measured at size 48, so a row with heightInLines 2 holds two unshrunk lines.
        // The 0.01 again absorbs rounding.
        GameObject& object =
            scene.Box("Label", {0, 0}, {em * c.widthInEms, font.LineHeight(48) * c.heightInLines + 0.01f});
        Text& text = object.AddComponent<Text>();
        text.SetText(c.text);
        text.SetFontSize(48);
        text.SetWrap(c.wrap);
        text.SetShrinkToFit(true);
        if (!c.lines.empty()) {
            EXPECT_EQ(text.Lines(), c.lines);
        }
        // Eight Ms in the width of four need about half of 48, so the smallest allowed shrink must
        // leave room for roughly 24.
        if (c.shrinks) {
            EXPECT_LT(text.DrawnFontSize(), 48.0f);
        } else {
            EXPECT_FLOAT_EQ(text.DrawnFontSize(), 48.0f);
        }
        // Whatever size was chosen, the result must really fit: the block in height and, below,
        // each line in width at the drawn size.
        EXPECT_LE(text.PreferredHeight(), object.TransformAs<RectTransform>().GetRect().size.y + 0.01f);
        for (const std::string& line : text.Lines())
            EXPECT_LE(Text::Width(font, Utf8::Decode(line), text.DrawnFontSize()), em * c.widthInEms + 0.01f) << line;
    }
}

TEST(Text, ShrinkToFitStopsAtItsSmallestSize)
{
    UiTestScene scene;
    // No readable size fits a 4 by 4 box, so the search has to end at its lower bound, 50 *
    // MinShrink, and accept the overflow.
    GameObject& object = scene.Box("Label", {0, 0}, {4, 4});
    Text& text = object.AddComponent<Text>();
    text.SetText("Quarrion");
    text.SetFontSize(50);
    text.SetShrinkToFit(true);
    EXPECT_FLOAT_EQ(text.DrawnFontSize(), 50.0f * Text::MinShrink);
    // Shrinking changes the drawn size but not the requested one, so switching it off brings back
    // 50.
    text.SetShrinkToFit(false);
    EXPECT_FLOAT_EQ(text.DrawnFontSize(), 50.0f);
}
