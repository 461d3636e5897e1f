#include "powers/BatteryPower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/Platform.h"
#include "pieces/Voxel.h"
#include "powers/ClockPower.h"
#include "powers/PowerHud.h"
#include "tests/powers/GameSkins.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
// Turns after the opening figure that place nothing, once the power has been used that many times in a row.
int EmptyTurnsAfterUses(const char* skin, int uses, int* previews = nullptr)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    if (previews)
        PowerHud::Instance().NextBlockShown.Add([previews] { ++*previews; });
    GameSkins::Wear(board, skin);
    Platform& platform = board.Board();
    board.Settle(platform.GenerateBlocks());
    const std::size_t opening = platform.Blocks().size();
    for (int i = 0; i < uses; ++i) {
        GameSkins::Use(board);
        EXPECT_EQ(platform.StrategySkipTurns(), BatteryPower::SkipTurns);
        EXPECT_EQ(platform.NextBlock(), nullptr);
    }
    int empty = 0;
    while (empty < 10) {
        board.Settle(platform.GenerateBlocks());
        if (platform.Blocks().size() > opening)
            break;
        ++empty;
    }
    return empty;
}
}

// The clock is the battery's twin: both skins run the same cases.
TEST(BatteryPower, TwoTurnsWithoutNewBlocksSetNotAdded)
{
    for (const char* skin : {"battery", "clock"}) {
        SCOPED_TRACE(skin);
        int previews = 0;
        const int once = EmptyTurnsAfterUses(skin, 1, &previews);
        EXPECT_EQ(previews, 1);
        // Without the power the opening strategy drops a block on its second turn (announce, drop).
        EXPECT_EQ(EmptyTurnsAfterUses(skin, 0), 1);
        EXPECT_EQ(once, 1 + BatteryPower::SkipTurns + 1);
        // A second use while turns are skipped sets the count back to two, not four.
        EXPECT_EQ(EmptyTurnsAfterUses(skin, 2), once);
    }
}

TEST(BatteryPower, HandsTickRound)
{
    for (const char* skin : {"battery", "clock"}) {
        SCOPED_TRACE(skin);
        SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
        GameSkins::Wear(board, skin);
        SuperPower& power = GameSkins::Worn(board);
        const auto* battery = dynamic_cast<BatteryPower*>(&power);
        const auto* clock = dynamic_cast<ClockPower*>(&power);
        const Transform& longHand = (battery ? battery->LongArrow() : clock->LongArrow())->transform();
        const Transform& shortHand = (battery ? battery->ShortArrow() : clock->ShortArrow())->transform();
        // Whole periods later each hand stands in the same phase of its tick, turned by whole steps: three
        // ticks of the long hand, while the short one creeps by 15 degrees in 20 s.
        const float longStart = longHand.LocalEulerAngles().z;
        const float shortStart = shortHand.LocalEulerAngles().z;
        board.Advance(3.0f * BatteryPower::LongHandPeriod);
        auto turned = [](float from, float to) { return std::remainder(to - from, 360.0f); };
        EXPECT_NEAR(turned(longStart, longHand.LocalEulerAngles().z), 3.0f * BatteryPower::HandStep, 0.5f);
        EXPECT_NEAR(turned(shortStart, shortHand.LocalEulerAngles().z), BatteryPower::HandStep * 3.0f / 20.0f, 0.1f);
    }
}
