/*
 * Checks how BannerText derives an outline colour and a scale. A table of letter colours fixes
 * which of them get a light outline, ScaleAt is sampled from zero to beyond full progress, and the
 * colours that MessageCanvas hands out go through the same outline function to measure their
 * contrast. Only the last test builds a HUD scene, because the scheme colours come from a live
 * canvas.
 */
#include "screens/BannerText.h"

#include <gtest/gtest.h>

#include "screens/MessageCanvas.h"
#include "tests/screens/HudTestScene.h"
#include "util/ColorContrast.h"

TEST(BannerText, OutlineContrastsWithTheLetters)
{
    struct Case {
        const char* scheme;
        glm::vec4 text;
        bool lightOutline;
    };
    const Case cases[] = {
        {"Gray32", {0.125f, 0.125f, 0.125f, 1.0f}, true}, {"BlackOnWhite", {0.0f, 0.0f, 0.0f, 1.0f}, true},
        {"Gray128", {0.5f, 0.5f, 0.5f, 1.0f}, false},     {"Yellow", {1.0f, 0.85f, 0.2f, 1.0f}, false},
        {"Blue", {0.2f, 0.45f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        const glm::vec4 outline = BannerText::OutlineColorFor(c.text);
        // Red alone decides here whether an outline counts as light: 0.125 grey must give red
        // above 0.5, while 0.5 grey must give 0.5 or less.
        EXPECT_EQ(outline.x > 0.5f, c.lightOutline);
        EXPECT_FLOAT_EQ(outline.w, BannerText::OutlineAlpha);
    }
}

TEST(BannerText, LettersGrowAsTheyFadeIn)
{
    EXPECT_FLOAT_EQ(BannerText::ScaleAt(0.0f), BannerText::HiddenScale);
    EXPECT_FLOAT_EQ(BannerText::ScaleAt(1.0f), 1.0f);
    EXPECT_GT(BannerText::ScaleAt(0.5f), BannerText::ScaleAt(0.25f));
    // Progress past the end gives the same scale as 1.0, so an overshooting caller does not
    // enlarge the letters.
    EXPECT_FLOAT_EQ(BannerText::ScaleAt(2.0f), 1.0f);
}

TEST(BannerText, EverySchemeReadsAgainstItsOutline)
{
    // The letters stand on their opaque outline whatever is behind the banner.
    HudTestScene scene;
    MessageCanvas& messages = *scene.scene.messages;
    // The loop relies on the enumerators running without gaps from 0 to Orange; a scheme placed
    // after Orange needs this bound moved.
    for (int scheme = 0; scheme <= static_cast<int>(MessageCanvas::ColorScheme::Orange); ++scheme) {
        const auto value = static_cast<MessageCanvas::ColorScheme>(scheme);
        SCOPED_TRACE(MessageCanvas::SchemeName(value));
        const glm::vec4 letters = messages.SchemeTextColor(value);
        const glm::vec4 outline = BannerText::OutlineColorFor(letters);
        EXPECT_FLOAT_EQ(outline.w, 1.0f);
        EXPECT_GE(ColorContrast::Ratio(glm::vec3(letters), glm::vec3(outline)), ColorContrast::ReadableRatio);
    }
}
