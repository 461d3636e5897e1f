/*
 * Checks that a group of shrink-to-fit labels ends up at the scale of the label that had to shrink
 * most. Label builds each one in a box of a given size, the labels are added to a match, and an
 * explicit call to Match does the work and reports whether it could.
 */
#include "screens/TextSizeMatch.h"

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {
Text& Label(UiTestScene& scene, const char* name, const char* words, float size, glm::vec2 corner, glm::vec2 box)
{
    Text& text = scene.Box(name, corner, box).AddComponent<Text>();
    text.SetText(words);
    text.SetFontSize(size);
    text.SetShrinkToFit(true);
    return text;
}
}

TEST(TextSizeMatch, NeighboursTakeTheScaleOfTheTightestAndKeepTheirProportion)
{
    UiTestScene scene;
    Font& font = *Font::Default();
    const float wide = Text::Width(font, U"Continue", 48.0f);
    // "Continue" needs shrinking in its box; "Start" fits in its own at full size, twice the size.
    Text& start = Label(scene, "Start", "Start", 96.0f, {0, 0}, {wide * 2.0f, 200.0f});
    // The box is 0.8 of the width measured at size 48, so the words have to be drawn below 48
    // whatever the default font's proportions are.
    Text& resume = Label(scene, "Continue", "Continue", 48.0f, {0, 300}, {wide * 0.8f, 100.0f});
    ASSERT_LT(resume.DrawnFontSize(), 48.0f);
    ASSERT_FLOAT_EQ(start.DrawnFontSize(), 96.0f);
    const float scale = resume.DrawnFontSize() / 48.0f;

    TextSizeMatch match;
    match.Add(start);
    match.Add(resume);
    EXPECT_TRUE(match.Match());
    EXPECT_NEAR(start.DrawnFontSize(), 96.0f * scale, 0.01f);
    EXPECT_NEAR(resume.DrawnFontSize(), 48.0f * scale, 0.01f);
    // Again: nothing more shrinks.
    EXPECT_TRUE(match.Match());
    EXPECT_NEAR(start.DrawnFontSize(), 96.0f * scale, 0.01f);
}

TEST(TextSizeMatch, WaitsForWordsBeforeMeasuring)
{
    UiTestScene scene;
    Text& one = Label(scene, "One", "Shards", 30.0f, {0, 0}, {20.0f, 40.0f});
    Text& other = Label(scene, "Other", "", 30.0f, {0, 100}, {200.0f, 40.0f});
    TextSizeMatch match;
    match.Add(one);
    match.Add(other);
    // One label is still empty, so Match reports false and changes nothing, even though "Shards"
    // is already too wide for its 20-unit box.
    EXPECT_FALSE(match.Match());
    EXPECT_FLOAT_EQ(one.FontSize(), 30.0f);
    other.SetText("Blocks");
    EXPECT_TRUE(match.Match());
    // This reads the set size, not the drawn one: matching lowers it on a label whose own box did
    // not call for it.
    EXPECT_LT(other.FontSize(), 30.0f);
}
