/*
 * Checks replacing, picking, inserting and rounding of three-component vectors. The tests mostly
 * work on one shared vector (1, 2, 3), whose components all differ, so a result shows which
 * position each number came from. Tables hold results already computed when the array is built;
 * the loops only compare them and name the failing row.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <stdexcept>

#include "util/Vector3Extensions.h"

namespace {
const glm::vec3 v{1, 2, 3};
}

TEST(Vector3Extensions, With)
{
    struct Case {
        const char* name;
        glm::vec3 made;
        glm::vec3 expected;
    };
    // The replacements 8 and 9 do not occur in the source vector, so a component left alone can't
    // pass for a replaced one. With two axes, each number goes with the axis before it: With(v, 2,
    // 8, 0, 9) puts 8 in z and 9 in x, giving (9, 2, 8).
    const Case cases[] = {
        {"With(0)", Vector3Extensions::With(v, 0, 9), {9, 2, 3}},
        {"With(1)", Vector3Extensions::With(v, 1, 9), {1, 9, 3}},
        {"With(2)", Vector3Extensions::With(v, 2, 9), {1, 2, 9}},
        {"WithX", Vector3Extensions::WithX(v, 9), {9, 2, 3}},
        {"WithY", Vector3Extensions::WithY(v, 9), {1, 9, 3}},
        {"WithZ", Vector3Extensions::WithZ(v, 9), {1, 2, 9}},
        {"With(0, 1)", Vector3Extensions::With(v, 0, 8, 1, 9), {8, 9, 3}},
        {"With(2, 0)", Vector3Extensions::With(v, 2, 8, 0, 9), {9, 2, 8}},
        {"the second replacement wins", Vector3Extensions::With(v, 1, 8, 1, 9), {1, 9, 3}},
        {"WithXY", Vector3Extensions::WithXY(v, 8, 9), {8, 9, 3}},
        {"WithXZ", Vector3Extensions::WithXZ(v, 8, 9), {8, 2, 9}},
        {"WithYZ", Vector3Extensions::WithYZ(v, 8, 9), {1, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made, c.expected);
    }
}

TEST(Vector3Extensions, Get)
{
    EXPECT_EQ(Vector3Extensions::Get(v, 2, 0), glm::vec2(3, 1));
    // The same axis may be picked twice: (1, 1) gives y two times.
    EXPECT_EQ(Vector3Extensions::Get(v, 1, 1), glm::vec2(2, 2));
    EXPECT_EQ(Vector3Extensions::Get(v, 2, 1, 0), glm::vec3(3, 2, 1));

    struct Case2 {
        const char* name;
        glm::vec2 made;
        glm::vec2 expected;
    };
    const Case2 pairs[] = {
        {"GetXY", Vector3Extensions::GetXY(v), {1, 2}}, {"GetXZ", Vector3Extensions::GetXZ(v), {1, 3}},
        {"GetYX", Vector3Extensions::GetYX(v), {2, 1}}, {"GetYZ", Vector3Extensions::GetYZ(v), {2, 3}},
        {"GetZX", Vector3Extensions::GetZX(v), {3, 1}}, {"GetZY", Vector3Extensions::GetZY(v), {3, 2}},
    };
    for (const Case2& c : pairs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made, c.expected);
    }

    struct Case3 {
        const char* name;
        glm::vec3 made;
        glm::vec3 expected;
    };
    // These are the five orders of three different components other than x, y, z itself.
    const Case3 triples[] = {
        {"GetXZY", Vector3Extensions::GetXZY(v), {1, 3, 2}}, {"GetYXZ", Vector3Extensions::GetYXZ(v), {2, 1, 3}},
        {"GetYZX", Vector3Extensions::GetYZX(v), {2, 3, 1}}, {"GetZXY", Vector3Extensions::GetZXY(v), {3, 1, 2}},
        {"GetZYX", Vector3Extensions::GetZYX(v), {3, 2, 1}},
    };
    for (const Case3& c : triples) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made, c.expected);
    }
}

TEST(Vector3Extensions, AxisOutsideTheVectorIsAnIndexError)
{
    EXPECT_THROW(Vector3Extensions::With(v, 3, 0), std::out_of_range);
    EXPECT_THROW(Vector3Extensions::With(v, -1, 0), std::out_of_range);
    // The first pair is valid here, so the error must come from the second axis, 3. The Get calls
    // below likewise put the bad axis last.
    EXPECT_THROW(Vector3Extensions::With(v, 0, 0, 3, 0), std::out_of_range);
    EXPECT_THROW(Vector3Extensions::Get(v, 0, 3), std::out_of_range);
    EXPECT_THROW(Vector3Extensions::Get(v, 0, 1, -1), std::out_of_range);
}

TEST(Vector3Extensions, Insert)
{
    // The components from the insertion point on move up by one place; InsertW has nothing to move
    // and appends.
    EXPECT_EQ(Vector3Extensions::InsertX(v, 9), glm::vec4(9, 1, 2, 3));
    EXPECT_EQ(Vector3Extensions::InsertY(v, 9), glm::vec4(1, 9, 2, 3));
    EXPECT_EQ(Vector3Extensions::InsertZ(v, 9), glm::vec4(1, 2, 9, 3));
    EXPECT_EQ(Vector3Extensions::InsertW(v, 9), glm::vec4(1, 2, 3, 9));
}

TEST(Vector3Extensions, NumbersAndExtremes)
{
    const glm::vec3 w{-1.7f, 2.5f, -0.5f};
    // -0.5 becomes 0 both ways: cut towards zero here, and as a tie to the even neighbour in
    // Rounded.
    EXPECT_EQ(Vector3Extensions::AsInts(w), glm::ivec3(-1, 2, 0));
    EXPECT_EQ(Vector3Extensions::Rounded(w), glm::vec3(-2, 2, 0));
    EXPECT_EQ(Vector3Extensions::MaxAxis(w), 2.5f);
    // Extremes go by signed value: -1.7 is the minimum even though -0.5 is nearer to zero.
    EXPECT_EQ(Vector3Extensions::MinAxis(w), -1.7f);
    EXPECT_EQ(Vector3Extensions::Absolute(w), glm::vec3(1.7f, 2.5f, 0.5f));
}
