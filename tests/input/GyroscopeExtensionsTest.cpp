/*
 * Checks that GetRotation negates z and w of the device attitude and passes x and y through;
 * glm::quat takes w first, so the results are compared by component name.
 */
#include "input/GyroscopeExtensions.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Gyroscope.h"

TEST(GyroscopeExtensions, NegatesZAndW)
{
    Engine engine;
    Gyroscope& gyroscope = engine.Service<Gyroscope>();
    gyroscope.SetAttitude(glm::quat(0.5f, 0.1f, 0.2f, 0.3f));  // w, x, y, z
    const glm::quat rotation = GyroscopeExtensions::GetRotation(gyroscope);
    EXPECT_FLOAT_EQ(rotation.x, 0.1f);
    EXPECT_FLOAT_EQ(rotation.y, 0.2f);
    EXPECT_FLOAT_EQ(rotation.z, -0.3f);
    EXPECT_FLOAT_EQ(rotation.w, -0.5f);
}
