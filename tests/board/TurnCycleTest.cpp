#include <gtest/gtest.h>

#include <string>

#include "board/TurnCycle.h"

// The difficulty schedule by step counter (-1 is a game's first generation), at both ends of every
// strategy's stretch: a saved game is only continued with the strategy this names.
TEST(TurnCycleSchedule, StrategyInForceAtEachStep)
{
    const struct {
        int step;
        const char* strategy;
    } cases[] = {
        {-1, "Strategy0"},  {19, "Strategy0"},  {20, "Strategy1"},  {49, "Strategy1"},
        {50, "Strategy2"},  {99, "Strategy2"},  {100, "Strategy3"}, {149, "Strategy3"},
        {150, "Strategy4"}, {199, "Strategy4"}, {200, "Strategy5"}, {249, "Strategy5"},
        {250, "Strategy6"}, {299, "Strategy6"}, {300, "Strategy7"}, {100000, "Strategy7"},
    };
    for (const auto& [step, strategy] : cases)
        EXPECT_EQ(TurnCycle::StrategyNameAt(step), strategy) << "step " << step;
}
