#include "powers/ChessPower.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "tests/powers/GameSkins.h"
#include "tests/powers/SkinnedBoard.h"

TEST(ChessPower, SimpleBlocksTurnStoneAndWholeStonesCrack)
{
    // A stone already damaged stays damaged; bombs are left alone.
    SkinnedBoard board({"b...S", ".....", "..V..", ".....", "s...B"});
    GameSkins::Wear(board, "chess");
    GameSkins::Use(board);
    EXPECT_EQ(board.Drawn(), (std::array<std::string, 5>{"S...s", ".....", "..V..", ".....", "s...B"}));
    EXPECT_EQ(board.Inconsistencies(), "");
    EXPECT_EQ(board.Board().DestroyedBlocksCount(), 0);

    // The new stone shows whole again after its mend and takes a first hit as a crack, not a break.
    auto& made = static_cast<StoneBlock&>(*board.BlockAt(-2, 2));
    EXPECT_NEAR(made.Saturation(), 0.0f, 1e-3f);
    board.Settle(made.TakeDamage());
    EXPECT_EQ(board.Drawn()[0], "s...s");
}

TEST(ChessPower, NewStonesLookCrackedAndMendOverOneSecond)
{
    SkinnedBoard board({"b....", ".....", "..V..", ".....", "....."});
    GameSkins::Wear(board, "chess");
    board.SetScore(board.GetVoxel().SuperPowerCurrentCost());
    board.GetVoxel().UseSuperPower();
    board.Advance(Voxel::CancelWindow + 2.0f / 60.0f);
    auto* stone = dynamic_cast<StoneBlock*>(board.BlockAt(-2, 2));
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->Health(), StoneBlock::State::Whole);
    EXPECT_GT(stone->Saturation(), 0.9f);
    board.Advance(ChessPower::MendDuration * 0.5f);
    EXPECT_GT(stone->Saturation(), 0.05f);
    EXPECT_LT(stone->Saturation(), 0.95f);
    board.Advance(ChessPower::MendDuration);
    EXPECT_NEAR(stone->Saturation(), 0.0f, 1e-3f);
}

TEST(ChessPower, BlackAndWhiteTradePlacesNowAndThen)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    // The skin idles from the moment it goes on, before its drop-in has ended.
    const float woreAt = Time::time();
    GameSkins::Wear(board, "chess");
    const auto& power = static_cast<ChessPower&>(GameSkins::Worn(board));
    ASSERT_FALSE(power.Materials().empty());
    auto inversion = [&] { return power.Materials().front()->GetFloat(ChessPower::InversionProperty); };
    EXPECT_FLOAT_EQ(inversion(), 0.0f);

    // The first swap starts within [5, 11) s and takes a quarter of a second; the next one swaps back.
    float firstInverted = -1.0f;
    for (float t = 0.0f; t < 11.5f && firstInverted < 0.0f; t += 1.0f / 60.0f) {
        board.GetEngine().Frame();
        if (inversion() > 0.999f)
            firstInverted = Time::time() - woreAt;
    }
    EXPECT_GE(firstInverted, ChessPower::IdleWaitMin + ChessPower::InversionDuration - 0.05f);
    EXPECT_LE(firstInverted, ChessPower::IdleWaitMax + ChessPower::InversionDuration);
    for (const Material* material : power.Materials())
        EXPECT_FLOAT_EQ(material->GetFloat(ChessPower::InversionProperty), 1.0f);
    float restored = -1.0f;
    for (float t = 0.0f; t < 11.5f && restored < 0.0f; t += 1.0f / 60.0f) {
        board.GetEngine().Frame();
        if (inversion() < 0.001f)
            restored = t;
    }
    EXPECT_GE(restored, ChessPower::IdleWaitMin - 0.05f);
    EXPECT_LE(restored, ChessPower::IdleWaitMax);
}
