#include "board/Origin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Gyroscope.h"
#include "engine/scene/GameObject.h"

namespace {
const glm::vec3 RestAngles(50.0f, 45.0f, 0.0f);

float Wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

glm::quat Tilt(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// A pivot resting at the camera's angles with Origin on it, in an engine of its own.
struct TiltedPivot {
    explicit TiltedPivot(float interpolation = 1.0f)
    {
        previousSink = Log::SetSink([](Log::Level, std::string_view) {});
        gyroscope.SetAttitude(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        GameObject& object = GameObject::Create("Pivot");
        pivot = &object.transform();
        pivot->SetEulerAngles(RestAngles);
        origin = &object.AddComponent<Origin>();
        origin->SetMaxDeviation({3.0f, 3.0f});
        origin->SetAngleMultiplier(0.3f);
        origin->SetInterpolation(interpolation);
    }
    ~TiltedPivot() { Log::SetSink(std::move(previousSink)); }

    // The pivot's lean away from its resting angles, in degrees about x and y.
    glm::vec2 Deviation() const
    {
        const glm::vec3 angles = pivot->EulerAngles();
        return {Wrapped(angles.x - RestAngles.x), Wrapped(angles.y - RestAngles.y)};
    }

    // The tilt starts a second after the first frame, with the pivot still at rest.
    void WaitForTheTilt()
    {
        engine.Advance(Origin::StartDelay + 0.1f);
        EXPECT_NEAR(origin->SourceAngles().x, RestAngles.x, 1e-3f);
        EXPECT_NEAR(origin->SourceAngles().y, RestAngles.y, 1e-3f);
    }

    Engine engine;
    Gyroscope& gyroscope = engine.Service<Gyroscope>();
    Log::Sink previousSink;
    Transform* pivot = nullptr;
    Origin* origin = nullptr;
};

class OriginTest : public ::testing::Test, public TiltedPivot {};
}

TEST_F(OriginTest, AFixedAttitudeMovesNothing)
{
    WaitForTheTilt();
    EXPECT_TRUE(gyroscope.Enabled());
    for (int i = 0; i < 120; ++i) {
        engine.Frame();
        EXPECT_NEAR(Deviation().x, 0.0f, 1e-3f);
        EXPECT_NEAR(Deviation().y, 0.0f, 1e-3f);
    }
}

TEST_F(OriginTest, NothingLeansBeforeTheFirstSecond)
{
    gyroscope.SetAttitude(Tilt(10.0f, {1.0f, 0.0f, 0.0f}));
    engine.Advance(0.9f);
    EXPECT_NEAR(Deviation().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Deviation().y, 0.0f, 1e-3f);
}

TEST(Origin, LeansByTheMultiplierUpToTheDeviation)
{
    struct Case {
        const char* name;
        float degrees;
        glm::vec3 axis;
        glm::vec2 lean;  // in the first frame, about x and about y
    };
    // Through the scene's conversion of the sensor's attitude, a tilt about the device's x leans the pivot
    // the other way about x, while a turn about y leans it the same way about y.
    const Case cases[] = {
        {"a small tilt forward", 5.0f, {1.0f, 0.0f, 0.0f}, {-1.5f, 0.0f}},
        {"a small tilt back", -5.0f, {1.0f, 0.0f, 0.0f}, {1.5f, 0.0f}},
        {"a small turn", 4.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 1.2f}},
        {"a small turn back", -4.0f, {0.0f, 1.0f, 0.0f}, {0.0f, -1.2f}},
        {"a sharp tilt", 60.0f, {1.0f, 0.0f, 0.0f}, {-3.0f, 0.0f}},
        {"a sharp turn", -80.0f, {0.0f, 1.0f, 0.0f}, {0.0f, -3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiltedPivot tilted;
        tilted.WaitForTheTilt();
        tilted.gyroscope.SetAttitude(Tilt(c.degrees, c.axis));
        tilted.engine.Frame();
        // The first frame measures against the reference from before its catching up: the whole tilt.
        EXPECT_NEAR(tilted.Deviation().x, c.lean.x, 0.02f);
        EXPECT_NEAR(tilted.Deviation().y, c.lean.y, 0.02f);
        EXPECT_NEAR(Wrapped(tilted.pivot->EulerAngles().z - RestAngles.z), 0.0f, 1e-3f);
    }
}

TEST(Origin, AStillPhoneLetsTheLeanFadeAtTheInterpolationRate)
{
    struct Case {
        float interpolation;
        float remainingAfterOneSecond;  // (1 - rate / 60) ^ 60 of the first lean
    };
    const Case cases[] = {
        {0.0f, 1.0f},
        {1.0f, std::pow(1.0f - 1.0f / 60.0f, 60.0f)},
        {2.0f, std::pow(1.0f - 2.0f / 60.0f, 60.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interpolation);
        TiltedPivot tilted(c.interpolation);
        tilted.WaitForTheTilt();
        tilted.gyroscope.SetAttitude(Tilt(6.0f, {1.0f, 0.0f, 0.0f}));
        tilted.engine.Frame();
        const float first = tilted.Deviation().x;
        ASSERT_NEAR(std::abs(first), 1.8f, 0.02f);
        tilted.engine.RunFrames(60);
        EXPECT_NEAR(tilted.Deviation().x / first, c.remainingAfterOneSecond, 0.02f);
    }
}

TEST_F(OriginTest, AfterASharpTiltThePivotReturnsToRest)
{
    WaitForTheTilt();
    gyroscope.SetAttitude(Tilt(45.0f, glm::normalize(glm::vec3(1.0f, -1.0f, 0.3f))));
    float largest = 0.0f;
    for (int i = 0; i < 60 * 12; ++i) {
        engine.Frame();
        largest = std::max({largest, std::abs(Deviation().x), std::abs(Deviation().y)});
        ASSERT_LE(std::abs(Deviation().x), 3.0f + 1e-3f);
        ASSERT_LE(std::abs(Deviation().y), 3.0f + 1e-3f);
    }
    EXPECT_NEAR(largest, 3.0f, 1e-3f);
    EXPECT_NEAR(Deviation().x, 0.0f, 0.01f);
    EXPECT_NEAR(Deviation().y, 0.0f, 0.01f);
}

TEST_F(OriginTest, OnceCaughtUpItLooksAgainOnlyWhenTheDeviceTurns)
{
    WaitForTheTilt();
    engine.Frame();
    EXPECT_FALSE(engine.Routines().NextWake().everyFrame) << "a still device leaves a window free to sleep";

    gyroscope.SetAttitude(Tilt(20.0f, {1.0f, 0.0f, 0.0f}));
    engine.Frame();
    EXPECT_NEAR(Deviation().x, -3.0f, 1e-3f);
    EXPECT_TRUE(engine.Routines().NextWake().everyFrame) << "the lean fades frame by frame";
    engine.Advance(20.0f);
    EXPECT_FALSE(engine.Routines().NextWake().everyFrame);
    // The pivot rests at its own angles again.
    EXPECT_NEAR(Deviation().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Deviation().y, 0.0f, 1e-4f);
}
