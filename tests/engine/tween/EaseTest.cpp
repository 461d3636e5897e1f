/*
 * Checks each easing curve at its ends, beyond them and at its middle, then checks that the Out
 * curves are the In curves turned round. A single table drives the first test, so a curve missing
 * from it is not checked there.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float half;  // the value at t = 0.5
};

// The middle values follow from the curve formulas: InCubic gives 0.5 cubed, 0.125, and OutCubic 1
// - 0.125 = 0.875. The Back and Elastic curves overshoot, so their middles may lie below 0 or
// above 1.
const EaseCase Cases[] = {
    {"Linear", Ease::Linear, 0.5f},
    {"InSine", Ease::InSine, 0.29289f},
    {"OutSine", Ease::OutSine, 0.70711f},
    {"InOutSine", Ease::InOutSine, 0.5f},
    {"InQuad", Ease::InQuad, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.5f},
    {"InCubic", Ease::InCubic, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.5f},
    {"InQuart", Ease::InQuart, 0.0625f},
    {"OutQuart", Ease::OutQuart, 0.9375f},
    {"InOutQuart", Ease::InOutQuart, 0.5f},
    {"InQuint", Ease::InQuint, 0.03125f},
    {"OutQuint", Ease::OutQuint, 0.96875f},
    {"InOutQuint", Ease::InOutQuint, 0.5f},
    {"InExpo", Ease::InExpo, 0.03125f},
    {"OutExpo", Ease::OutExpo, 0.96875f},
    {"InOutExpo", Ease::InOutExpo, 0.5f},
    {"InCirc", Ease::InCirc, 0.13397f},
    {"OutCirc", Ease::OutCirc, 0.86603f},
    {"InOutCirc", Ease::InOutCirc, 0.5f},
    {"InBack", Ease::InBack, -0.08770f},
    {"OutBack", Ease::OutBack, 1.08770f},
    {"InOutBack", Ease::InOutBack, 0.5f},
    {"InElastic", Ease::InElastic, -0.01563f},
    {"OutElastic", Ease::OutElastic, 1.01563f},
    {"InOutElastic", Ease::InOutElastic, 0.5f},
    {"InBounce", Ease::InBounce, 0.23438f},
    {"OutBounce", Ease::OutBounce, 0.76563f},
    {"InOutBounce", Ease::InOutBounce, 0.5f},
};

}

TEST(Ease, EndsAreExactAndMiddlesFollowTheCurve)
{
    for (const EaseCase& c : Cases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, since a formula alone can miss them: 2 to the power 10t -
        // 10 is still about 0.001 at t = 0. Times outside 0 to 1 must be held at the ends.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
        // The table is rounded to five decimals, so this margin has to be wider than float error
        // alone.
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-4f);
        // Close to the ends the curves land on them (no jump on the last frame).
        EXPECT_NEAR(Evaluate(c.ease, 0.999f), 1.0f, 0.05f);
        // The margin is wide because the circular curves are very steep at one end: OutCirc has
        // already reached about 0.045 at t = 0.001.
        EXPECT_NEAR(Evaluate(c.ease, 0.001f), 0.0f, 0.05f);
    }
}

TEST(Ease, OutCurvesMirrorInCurves)
{
    // Linear and the InOut curves are left out, having no separate partner to mirror.
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& [in, out] : pairs)
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f) << static_cast<int>(in) << " t=" << t;
}
