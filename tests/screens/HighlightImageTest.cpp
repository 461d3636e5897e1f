/*
 * Checks the tint that stands in for multiplying the board by a highlight colour. The first test
 * pins the tint's alpha to the colour's distance from white; the second blends the tint over plain
 * grey levels and compares the result with a true multiply.
 */
#include "screens/HighlightImage.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(HighlightImage, TintGrowsWithTheDistanceFromWhite)
{
    struct Case {
        glm::vec4 color;
        float alpha;
    };
    // The alpha is one minus the smallest channel, times the colour's own alpha: (1, 0.8, 0.8,
    // 0.5) gives 0.2 * 0.5 = 0.1.
    const Case cases[] = {
        {glm::vec4(1.0f), 0.0f},
        {{1.0f, 0.8f, 0.8f, 1.0f}, 0.2f},
        {{0.75f, 0.75f, 0.75f, 1.0f}, 0.25f},
        // A half-faded highlight tints half as much.
        {{1.0f, 0.8f, 0.8f, 0.5f}, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color.x << " " << c.color.y << " " << c.color.z << " " << c.color.w);
        const glm::vec4 tint = HighlightImage::TintOf(c.color);
        EXPECT_NEAR(tint.w, c.alpha, 1e-6f);
        EXPECT_LE(tint.x, c.color.x);
    }
}

TEST(HighlightImage, BlendsLikeAMultiplyOverTheBoard)
{
    const glm::vec3 highlights[] = {{1.0f, 0.80f, 0.80f},  {0.85f, 1.0f, 0.85f}, {0.90f, 0.82f, 1.0f},
                                    {0.75f, 0.75f, 0.75f}, {1.0f, 0.97f, 0.80f}, {0.82f, 0.88f, 1.0f}};
    for (const glm::vec3& highlight : highlights) {
        SCOPED_TRACE(testing::Message() << highlight.x << " " << highlight.y << " " << highlight.z);
        const glm::vec4 tint = HighlightImage::TintOf(glm::vec4(highlight, 1.0f));
        for (const float level : {HighlightImage::ReferenceLevel, 0.1f, 0.6f}) {
            const glm::vec3 below(level);
            const glm::vec3 blended = below * (1.0f - tint.w) + glm::vec3(tint) * tint.w;
            const glm::vec3 multiplied = below * highlight;
            // Exact at the board's brightness; elsewhere off by no more than the tint's share of the difference.
            const float tolerance = tint.w * std::abs(level - HighlightImage::ReferenceLevel) + 1e-5f;
            // A blend exact at the reference misses elsewhere by (level - reference) * (1 -
            // highlight - alpha). With alpha 0.2, a 1.0 channel misses by the full 0.2 share and a
            // 0.8 channel by nothing.
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(blended[channel], multiplied[channel], tolerance) << "level " << level;
        }
    }
}
