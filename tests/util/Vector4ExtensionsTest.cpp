/*
 * Checks the component replacements of four-component vectors, then rounding and extremes. A table
 * pairs each call's result with its expected vector, and the loop names the row that fails.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "util/Vector4Extensions.h"

TEST(Vector4Extensions, WithReplacesTheNamedComponentsInOrder)
{
    const glm::vec4 v{1, 2, 3, 4};
    struct Case {
        const char* name;
        glm::vec4 made;
        glm::vec4 expected;
    };
    // The source holds 1 to 4 and the replacements are 7 to 9, so a misplaced or untouched
    // component is visible. WithXZ(v, 7, 8), for example, puts 7 in x and 8 in z and leaves 2 and
    // 4 alone.
    const Case cases[] = {
        {"WithX", Vector4Extensions::WithX(v, 7), {7, 2, 3, 4}},
        {"WithY", Vector4Extensions::WithY(v, 7), {1, 7, 3, 4}},
        {"WithZ", Vector4Extensions::WithZ(v, 7), {1, 2, 7, 4}},
        {"WithW", Vector4Extensions::WithW(v, 7), {1, 2, 3, 7}},
        {"WithXY", Vector4Extensions::WithXY(v, 7, 8), {7, 8, 3, 4}},
        {"WithXZ", Vector4Extensions::WithXZ(v, 7, 8), {7, 2, 8, 4}},
        {"WithYZ", Vector4Extensions::WithYZ(v, 7, 8), {1, 7, 8, 4}},
        {"WithXW", Vector4Extensions::WithXW(v, 7, 8), {7, 2, 3, 8}},
        {"WithYW", Vector4Extensions::WithYW(v, 7, 8), {1, 7, 3, 8}},
        {"WithZW", Vector4Extensions::WithZW(v, 7, 8), {1, 2, 7, 8}},
        {"WithXYZ", Vector4Extensions::WithXYZ(v, 7, 8, 9), {7, 8, 9, 4}},
        {"WithXYW", Vector4Extensions::WithXYW(v, 7, 8, 9), {7, 8, 3, 9}},
        {"WithXZW", Vector4Extensions::WithXZW(v, 7, 8, 9), {7, 2, 8, 9}},
        {"WithYZW", Vector4Extensions::WithYZW(v, 7, 8, 9), {1, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made, c.expected);
    }
}

TEST(Vector4Extensions, NumbersAndExtremes)
{
    const glm::vec4 v{-1.7f, 2.5f, 1.5f, -4.0f};
    // Both ties end at 2: 2.5 goes down and 1.5 goes up, each to the even neighbour.
    EXPECT_EQ(Vector4Extensions::Rounded(v), glm::vec4(-2, 2, 2, -4));
    EXPECT_EQ(Vector4Extensions::MaxAxis(v), 2.5f);
    EXPECT_EQ(Vector4Extensions::MinAxis(v), -4.0f);
    // The largest absolute value comes from -4, which is the minimum when signs count.
    EXPECT_EQ(Vector4Extensions::Absolute(v), glm::vec4(1.7f, 2.5f, 1.5f, 4.0f));
}
