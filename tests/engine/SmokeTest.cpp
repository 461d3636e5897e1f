/*
 * Passes when an engine given no objects runs three frames without throwing.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(EngineSmoke, RunsFrames)
{
    Engine engine;
    engine.RunFrames(3);
    SUCCEED();
}
