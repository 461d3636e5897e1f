/*
 * Checks the bounds of the random ranges and that a seed fixes the sequence. The generator is
 * shared, so each test seeds it first.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RandomTest, RangesHoldTheirBounds)
{
    Random::Seed(7);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        const int n = Random::Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        // The integer range leaves out its upper bound: Range(-2, 3) gives -2 to 2. The float
        // range may reach its own.
        sawLow |= n == -2;
        sawHigh |= n == 2;
        const float f = Random::Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(RandomTest, ASeedReplaysTheSameSequence)
{
    auto draw = [] {
        std::vector<float> values;
        // Alternates integer and float draws, so a replay must match across both kinds.
        for (int i = 0; i < 50; ++i)
            values.push_back(i % 2 ? Random::Value() : static_cast<float>(Random::Range(0, 100)));
        return values;
    };
    Random::Seed(123);
    const auto first = draw();
    Random::Seed(123);
    EXPECT_EQ(draw(), first);
    Random::Seed(124);
    EXPECT_NE(draw(), first);
}
