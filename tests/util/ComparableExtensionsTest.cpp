/*
 * Checks IsBetween for integers and floats, with the bounds given in either order. The first flag
 * decides whether the lower bound counts as inside and the second does the same for the upper one,
 * whichever argument holds it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "util/ComparableExtensions.h"

TEST(ComparableExtensionsIsBetween, TheFlagsGovernTheLowerAndUpperBoundWhicheverArgumentHoldsThem)
{
    // When both bounds are equal, as in 5 between 5 and 5, the value sits on both ends at once, so
    // the result is true only with both flags set.
    struct Case {
        int value, a, b;
        bool aInclusive, bInclusive;
        bool expected;
    };
    const Case cases[] = {
        {5, 10, 5, false, true, false},  // 5 is the lower bound, and the first flag excludes it
        {5, 10, 5, true, false, true},   {10, 10, 5, true, false, false},  // 10 is the upper bound, governed by the second flag
        {10, 10, 5, false, true, true},  {7, 5, 10, false, false, true},  {7, 10, 5, false, false, true},
        {5, 5, 10, false, false, false}, {5, 5, 10, true, false, true},   {10, 5, 10, false, false, false},
        {10, 5, 10, false, true, true},  {4, 5, 10, true, true, false},   {11, 5, 10, true, true, false},
        {5, 5, 5, true, true, true},     {5, 5, 5, true, false, false},   {5, 5, 5, false, true, false},
        {-3, -5, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "IsBetween(" << c.value << ", " << c.a << ", " << c.b << ", " << c.aInclusive
                                        << ", " << c.bInclusive << ")");
        EXPECT_EQ(ComparableExtensions::IsBetween(c.value, c.a, c.b, c.aInclusive, c.bInclusive), c.expected);
    }
}

TEST(ComparableExtensionsIsBetween, Floats)
{
    EXPECT_TRUE(ComparableExtensions::IsBetween(0.5f, 1, 0, false, false));
    EXPECT_TRUE(ComparableExtensions::IsBetween(0.0f, 1.0f, 0.0f, true, false));
    EXPECT_FALSE(ComparableExtensions::IsBetween(1.0f, 1.0f, 0.0f, true, false));
    // NaN compares false with every number, so it lies in no range, even with both ends included.
    EXPECT_FALSE(ComparableExtensions::IsBetween(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, true, true));
}
