/*
 * Checks the small vec2 helpers: replacing, swapping and inserting components, rounding, and
 * picking extremes. Each one takes a vector or a number and returns a result, so the tests are
 * plain input and output pairs. The rounding table is the part that needs care, since it holds
 * values where simpler methods go wrong.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <stdexcept>

#include "util/Vector2Extensions.h"

TEST(Vector2Extensions, EditsAndReorders)
{
    const glm::vec2 v{1, 2};
    EXPECT_EQ(Vector2Extensions::With(v, 0, 9), glm::vec2(9, 2));
    EXPECT_EQ(Vector2Extensions::With(v, 1, 9), glm::vec2(1, 9));
    EXPECT_EQ(Vector2Extensions::WithX(v, 9), glm::vec2(9, 2));
    EXPECT_EQ(Vector2Extensions::WithY(v, 9), glm::vec2(1, 9));
    EXPECT_EQ(Vector2Extensions::GetYX(v), glm::vec2(2, 1));
    EXPECT_EQ(Vector2Extensions::InsertX(v, 9), glm::vec3(9, 1, 2));
    EXPECT_EQ(Vector2Extensions::InsertY(v, 9), glm::vec3(1, 9, 2));
    EXPECT_EQ(Vector2Extensions::InsertZ(v, 9), glm::vec3(1, 2, 9));
}

TEST(Vector2Extensions, AxisOutsideTheVectorIsAnIndexError)
{
    // The valid axes are 0 and 1, so this tries one below the range and two past its end.
    for (int axis : {-1, 2, 3}) {
        SCOPED_TRACE(axis);
        EXPECT_THROW(Vector2Extensions::With(glm::vec2(1, 2), axis, 0), std::out_of_range);
    }
}

TEST(Vector2Extensions, AsIntsTruncatesAndRoundedGoesHalfToEven)
{
    const glm::vec2 v{-1.7f, 2.5f};
    EXPECT_EQ(Vector2Extensions::AsInts(v), glm::ivec2(-1, 2));
    EXPECT_EQ(Vector2Extensions::Rounded(v), glm::vec2(-2, 2));
    EXPECT_EQ(Vector2Extensions::AsInts(glm::vec2(0.99f, -0.99f)), glm::ivec2(0, 0));
}

TEST(Vector2Extensions, RoundHalfToEven)
{
    struct Case {
        float value, expected;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 0.49999997 is the largest
    // float under 0.5: adding 0.5 to it in float gives 1, so rounding by adding and flooring fails
    // here. 8388607.5 is the last float with a half.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.4f, 0},
        {0.6f, 1},
        {-1.7f, -2},
        {2.49f, 2},
        {2.51f, 3},
        {0.49999997f, 0},
        {-0.49999997f, 0},
        {7.0f, 7},
        {-7.0f, -7},
        {0.0f, 0},
        {1e9f, 1e9f},
        {8388607.5f, 8388608.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Vector2Extensions::RoundHalfToEven(c.value), c.expected);
    }
}

TEST(Vector2Extensions, ExtremesAndAbsolute)
{
    const glm::vec2 v{-3, 2};
    // These return the component's value, not its index, and the minimum keeps its sign.
    EXPECT_EQ(Vector2Extensions::MaxAxis(v), 2);
    EXPECT_EQ(Vector2Extensions::MinAxis(v), -3);
    EXPECT_EQ(Vector2Extensions::Absolute(v), glm::vec2(3, 2));
}
