/*
 * Checks the jewelry box's power and its idle animation by stepping the engine and watching
 * shards, score and sounds. The effect is started on the power itself rather than through the
 * voxel, so the price is put in the score first and there is no hold to wait for.
 */
#include "powers/JewerlyBoxPower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Object.h"
#include "pieces/Bonus.h"
#include "pieces/Voxel.h"
#include "tests/powers/GameSkins.h"
#include "tests/powers/SkinnedBoard.h"

TEST(JewerlyBoxPower, FiveShardsFlyInOneTenthOfASecondApartAndCountOnce)
{
    SkinnedBoard board({"*...*", ".....", "..V..", ".b...", "*.*.*"});
    GameSkins::Wear(board, "jewelrybox");
    board.SetScore(board.GetVoxel().SuperPowerCurrentCost());
    // Copied up front, so each index keeps meaning the same shard while the board's own list
    // changes.
    std::vector<Ref<Bonus>> shards(board.Board().Bonuses().begin(), board.Board().Bonuses().end());
    // Above the shards' own bobbing: a shard has taken off once it is this much higher.
    std::vector<float> heights;
    for (const Ref<Bonus>& shard : shards)
        heights.push_back(shard->transform().Position().y);
    // -1 marks a shard that has not taken off yet; the first frame that sees it high enough sets
    // its time, and later frames leave it alone.
    std::vector<float> started(shards.size(), -1.0f);

    const WaitHandle use = GameSkins::Worn(board).UseSuperPower();
    float t = 0.0f;
    // The five-second limit keeps an effect that never ends from hanging the test; the assertion
    // after the loop then reports it.
    while (use.IsRunning() && t < 5.0f) {
        board.GetEngine().Frame();
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < shards.size(); ++i)
            if (started[i] < 0.0f && shards[i] && shards[i]->transform().Position().y > heights[i] + 0.3f)
                started[i] = t;
    }
    ASSERT_FALSE(use.IsRunning());
    // The differences are signed, so the shards must also leave in the board's order. Take-offs
    // are only seen once a frame, hence the tolerance of one and a half frames.
    for (std::size_t i = 1; i < started.size(); ++i)
        EXPECT_NEAR(started[i] - started[i - 1], JewerlyBoxPower::FlightDelay, 1.5f / 60.0f);
    board.Advance(1.0f);
    EXPECT_EQ(board.Picked(), 5);
    // The price has brought the score down to zero, so what remains is one point for each of the
    // five shards.
    EXPECT_EQ(board.Score(), 5);
    EXPECT_TRUE(board.ShardCells().empty());
}

TEST(JewerlyBoxPower, WithoutShardsTheEffectEndsAtOnce)
{
    SkinnedBoard board({".....", ".....", "..V..", ".b...", "....."});
    GameSkins::Wear(board, "jewelrybox");
    board.SetScore(board.GetVoxel().SuperPowerCurrentCost());
    EXPECT_LE(board.Settle(GameSkins::Worn(board).UseSuperPower()), 3.0f / 60.0f);
    // The sweep it started is stopped again: a shard put beside the voxel later stays where it is.
    board.AddShard(0, 0);
    board.Advance(0.5f);
    EXPECT_EQ(board.Picked(), 0);
}

TEST(JewerlyBoxPower, EveryTenSecondsTheBoxHopsAndRattlesFourTimes)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    GameSkins::Wear(board, "jewelrybox");
    const auto& power = static_cast<JewerlyBoxPower&>(GameSkins::Worn(board));
    const Transform& box = power.Origin()->transform();
    board.Advance(JewerlyBoxPower::IdleStart - 0.1f);
    EXPECT_EQ(board.Sounds("shake"), 0);
    // This reaches IdleStart + 0.25 s after Wear returned, when the box is expected half a unit
    // up.
    board.Advance(0.35f);
    EXPECT_NEAR(box.LocalPosition().y, 0.5f, 0.02f);
    board.Advance(2.0f);
    EXPECT_EQ(board.Sounds("shake"), JewerlyBoxPower::ShakeSounds);
    EXPECT_NEAR(box.LocalPosition().y, 0.0f, 0.01f);
    EXPECT_NEAR(box.LocalScale().y, 1.0f, 0.01f);
}
