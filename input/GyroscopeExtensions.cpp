/*
 * Negates w and z of the attitude; as a quaternion and its negative are one rotation, this equals
 * negating x and y.
 */
#include "input/GyroscopeExtensions.h"

#include "engine/platform/Gyroscope.h"

glm::quat GyroscopeExtensions::GetRotation(const Gyroscope& gyroscope) { return GetRotation(gyroscope.Attitude()); }

glm::quat GyroscopeExtensions::GetRotation(const glm::quat& attitude)
{
    // glm's constructor takes w first.
    return glm::quat(-attitude.w, attitude.x, attitude.y, -attitude.z);
}
