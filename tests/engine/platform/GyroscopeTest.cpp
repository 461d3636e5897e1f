/*
 * Checks the gyroscope service on a machine without a sensor and with an attitude set by the test.
 * The fixture counts log lines, starting after the engine and the service are built, so whatever
 * those log is not counted.
 */
#include "engine/platform/Gyroscope.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {
struct GyroscopeTest : ::testing::Test {
    GyroscopeTest()
    {
        previous = Log::SetSink([this](Log::Level, std::string_view) { ++lines; });
    }
    ~GyroscopeTest() override { Log::SetSink(std::move(previous)); }
    Engine engine;
    Gyroscope& gyroscope = engine.Service<Gyroscope>();
    int lines = 0;
    Log::Sink previous;
};
}

TEST_F(GyroscopeTest, WithoutASensorTheAttitudeStaysAtRest)
{
    gyroscope.SetEnabled(true);
    ASSERT_FALSE(gyroscope.HasSensor()) << "desktop Linux has no sensors";
    engine.Advance(1.0f);
    const glm::quat attitude = gyroscope.Attitude();
    EXPECT_FLOAT_EQ(attitude.w, 1.0f);
    EXPECT_FLOAT_EQ(attitude.x, 0.0f);
    EXPECT_FLOAT_EQ(attitude.y, 0.0f);
    EXPECT_FLOAT_EQ(attitude.z, 0.0f);
    EXPECT_EQ(lines, 1);

    gyroscope.SetEnabled(false);
    gyroscope.SetEnabled(true);
    EXPECT_EQ(lines, 1) << "the sensor is looked for once";
}

TEST_F(GyroscopeTest, TestsSetTheAttitude)
{
    // Half the angle goes into the quaternion: 0.2 radians about x give w = cos(0.1), about 0.995,
    // and x = sin(0.1), about 0.0998.
    const glm::quat tilted = glm::angleAxis(0.2f, glm::vec3(1.0f, 0.0f, 0.0f));
    gyroscope.SetAttitude(tilted);
    engine.Frame();
    EXPECT_EQ(gyroscope.Attitude(), tilted);
    // Taking the attitude away brings back rest at once, without a frame in between.
    gyroscope.SetAttitude(std::nullopt);
    EXPECT_EQ(gyroscope.Attitude(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
