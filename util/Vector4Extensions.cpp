/*
 * Rounds four components independently through the shared 2-vector helper: 0.5 becomes 0, 1.5
 * becomes 2.
 */
#include "util/Vector4Extensions.h"

#include "util/Vector2Extensions.h"

glm::vec4 Vector4Extensions::Rounded(const glm::vec4& v)
{
    return {Vector2Extensions::RoundHalfToEven(v.x), Vector2Extensions::RoundHalfToEven(v.y),
            Vector2Extensions::RoundHalfToEven(v.z), Vector2Extensions::RoundHalfToEven(v.w)};
}
