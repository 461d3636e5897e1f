/*
 * Checks the functions that return a ColorBlock with one value replaced. A table pairs each
 * function with a direct assignment to the field it should change, and one loop compares the two
 * results.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>

#include "util/ColorBlockExtensions.h"

TEST(ColorBlockExtensions, EachEditorReplacesOneValueOfACopy)
{
    const glm::vec4 red{1, 0, 0, 1};
    using C = ColorBlockExtensions;
    struct Case {
        const char* name;
        std::function<ColorBlock(const ColorBlock&)> edit;
        std::function<void(ColorBlock&)> expect;
    };
    const Case cases[] = {
        {"normal", [&](const ColorBlock& b) { return C::WithNormal(b, red); },
         [&](ColorBlock& b) { b.normalColor = red; }},
        {"highlighted", [&](const ColorBlock& b) { return C::WithHighlighted(b, red); },
         [&](ColorBlock& b) { b.highlightedColor = red; }},
        {"pressed", [&](const ColorBlock& b) { return C::WithPressed(b, red); },
         [&](ColorBlock& b) { b.pressedColor = red; }},
        {"selected", [&](const ColorBlock& b) { return C::WithSelected(b, red); },
         [&](ColorBlock& b) { b.selectedColor = red; }},
        {"disabled", [&](const ColorBlock& b) { return C::WithDisabled(b, red); },
         [&](ColorBlock& b) { b.disabledColor = red; }},
        {"multiplier", [](const ColorBlock& b) { return C::WithMultiplier(b, 2.5f); },
         [](ColorBlock& b) { b.colorMultiplier = 2.5f; }},
        {"fade duration", [](const ColorBlock& b) { return C::WithFadeDuration(b, 0.3f); },
         [](ColorBlock& b) { b.fadeDuration = 0.3f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorBlock original;
        ColorBlock expected = original;
        // The expected block is a default one with a single field assigned, so comparing whole
        // blocks tests the replaced value together with the values that should have stayed.
        c.expect(expected);
        EXPECT_EQ(c.edit(original), expected);
        // The original still equals a default block, which shows that the edit worked on a copy.
        EXPECT_EQ(original, ColorBlock());
    }
}
