#include "screens/BannerText.h"

#include <gtest/gtest.h>

TEST(BannerText, PlateContrastsWithTheLetters)
{
    const glm::vec4 dark = BannerText::PlateColorFor({0.125f, 0.125f, 0.125f, 1.0f});
    const glm::vec4 light = BannerText::PlateColorFor({1.0f, 0.85f, 0.2f, 1.0f});
    EXPECT_GT(dark.x, 0.9f);
    EXPECT_LT(light.x, 0.1f);
    EXPECT_FLOAT_EQ(dark.w, BannerText::PlateAlpha);
}
