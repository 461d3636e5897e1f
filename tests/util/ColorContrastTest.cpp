/*
 * Checks the contrast ratio of pairs of opaque colours and the blending of a translucent colour
 * over an opaque one.
 */
#include "util/ColorContrast.h"

#include <gtest/gtest.h>

TEST(ColorContrast, RatiosOfKnownPairs)
{
    struct Case {
        const char* name;
        glm::vec3 a;
        glm::vec3 b;
        float ratio;
    };
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21 from the two luminances, and equal colours
    // give 1.
    const Case cases[] = {
        {"black on white", glm::vec3(0.0f), glm::vec3(1.0f), 21.0f},
        {"the same colour", glm::vec3(0.3f), glm::vec3(0.3f), 1.0f},
        {"order does not matter", glm::vec3(1.0f), glm::vec3(0.0f), 21.0f},
        {"mid grey on white", glm::vec3(0.5f), glm::vec3(1.0f), 3.98f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ColorContrast::Ratio(c.a, c.b), c.ratio, 0.02f);
    }
}

TEST(ColorContrast, SeeThroughColoursBlendWithWhatIsBelow)
{
    // Alpha weighs the upper colour: 1 hides the green, 0 leaves it as it is.
    EXPECT_EQ(ColorContrast::Over({1.0f, 0.0f, 0.0f, 1.0f}, glm::vec3(0.0f, 1.0f, 0.0f)), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ColorContrast::Over({1.0f, 0.0f, 0.0f, 0.0f}, glm::vec3(0.0f, 1.0f, 0.0f)), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 half = ColorContrast::Over({1.0f, 1.0f, 1.0f, 0.5f}, glm::vec3(0.0f));
    EXPECT_NEAR(half.x, 0.5f, 1e-6f);
}
