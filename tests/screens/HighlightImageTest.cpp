#include "screens/HighlightImage.h"

#include <gtest/gtest.h>

TEST(HighlightImage, TintGrowsWithTheDistanceFromWhite)
{
    struct Case {
        glm::vec4 color;
        float alpha;
    };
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
