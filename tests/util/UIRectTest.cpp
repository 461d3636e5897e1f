/*
 * Checks the UIRect value type: that its constructor puts each argument in the right field, and
 * that Lerp blends two rectangles. The constants From and To are the two ends in the Lerp tests,
 * and ExpectNearUIRect compares results with a tolerance. No scene or engine is involved.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "util/UIRect.h"

namespace {

const UIRect From(glm::quat(1, 0, 0, 0), {1, 1, 1}, {0, 0}, {1, 1}, {10, 20, 30}, {100, 200}, {0.5f, 0.5f});
const UIRect To(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), {3, 3, 1}, {0.2f, 0.4f}, {0.6f, 0.8f},
                {30, -20, 5}, {300, 0}, {1, 0});

// Takes its argument by value, so From and To keep their own z.
UIRect WithZeroZ(UIRect rect)
{
    rect.AnchoredPosition3D.z = 0;
    return rect;
}

void ExpectNearUIRect(const UIRect& made, const UIRect& expected)
{
    EXPECT_NEAR(std::abs(glm::dot(made.Rotation, expected.Rotation)), 1.0f, 1e-5f);
    // The dot product alone could be 1 for a quaternion of the wrong length, so the length is
    // checked as well.
    EXPECT_NEAR(glm::length(made.Rotation), 1.0f, 1e-5f);
    // Generic over vec2 and vec3; the tolerance is spread over all components of whichever type
    // comes in.
    const auto near = [](auto a, auto b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), decltype(a)(1e-4f))); };
    EXPECT_TRUE(near(made.Scale, expected.Scale));
    EXPECT_TRUE(near(made.AnchorMin, expected.AnchorMin));
    EXPECT_TRUE(near(made.AnchorMax, expected.AnchorMax));
    EXPECT_TRUE(near(made.AnchoredPosition3D, expected.AnchoredPosition3D));
    EXPECT_TRUE(near(made.SizeDelta, expected.SizeDelta));
    EXPECT_TRUE(near(made.Pivot, expected.Pivot));
}

}

TEST(UIRect, FieldsInConstructorOrder)
{
    // No two fields get the same values, so swapped constructor arguments show. A glm quaternion
    // takes w first, which makes this one a half turn about x.
    const UIRect rect(glm::quat(0, 1, 0, 0), {1, 2, 3}, {0.1f, 0.2f}, {0.3f, 0.4f}, {4, 5, 6}, {7, 8}, {0.9f, 1});
    EXPECT_EQ(rect.Rotation, glm::quat(0, 1, 0, 0));
    EXPECT_EQ(rect.Scale, glm::vec3(1, 2, 3));
    EXPECT_EQ(rect.AnchorMin, glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(rect.AnchorMax, glm::vec2(0.3f, 0.4f));
    EXPECT_EQ(rect.AnchoredPosition3D, glm::vec3(4, 5, 6));
    EXPECT_EQ(rect.SizeDelta, glm::vec2(7, 8));
    EXPECT_EQ(rect.Pivot, glm::vec2(0.9f, 1));
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(4, 5));
}

TEST(UIRect, LerpClampsTAndDropsTheAnchoredZ)
{
    // Midpoints by hand: scale 1 to 3 gives 2, anchored y 20 to -20 gives 0, size 100 to 300 gives
    // 200. The anchored z would be 17.5 between 30 and 5, but Lerp has to leave 0 there.
    const UIRect half(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)), {2, 2, 1}, {0.1f, 0.2f}, {0.8f, 0.9f},
                      {20, 0, 0}, {200, 100}, {0.75f, 0.25f});
    struct Case {
        const char* name;
        float t;
        UIRect expected;
    };
    const Case cases[] = {
        {"t = 2 gives to", 2.0f, WithZeroZ(To)},     {"t = 1 gives to", 1.0f, WithZeroZ(To)},
        {"t = 0 gives from", 0.0f, WithZeroZ(From)}, {"t = -1 gives from", -1.0f, WithZeroZ(From)},
        {"t = 0.5 is halfway", 0.5f, half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UIRect made = UIRect::Lerp(From, To, c.t);
        ExpectNearUIRect(made, c.expected);
        EXPECT_EQ(made.AnchoredPosition3D.z, 0.0f);
    }
}

TEST(UIRect, LerpTurnsTheShortWay)
{
    // -q is the same rotation as q: halfway from identity to "-90 degrees written negated" is 45 degrees.
    UIRect negated = To;
    // Negating changes the sign of the dot product with the identity, from about 0.71 to about
    // -0.71. A blend that ignored the sign would turn the long way round.
    negated.Rotation = -To.Rotation;
    const UIRect made = UIRect::Lerp(From, negated, 0.5f);
    const glm::quat expected = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(std::abs(glm::dot(made.Rotation, expected)), 1.0f, 1e-5f);
}
