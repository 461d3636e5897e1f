#include "powers/SurprisePower.h"

#include <gtest/gtest.h>

#include <functional>

#include "pieces/Voxel.h"
#include "tests/powers/GameSkins.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
// Plays the surprise on fresh boards until the seed gives the wanted gift; false when none did.
bool UseWithGift(const TestBoard::Rows& rows, int gift, const std::function<void(SkinnedBoard&)>& check)
{
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SkinnedBoard board(rows, seed);
        GameSkins::Wear(board, "surprise");
        GameSkins::Use(board, 3.0f);
        if (static_cast<SurprisePower&>(GameSkins::Worn(board)).LastGift() != gift)
            continue;
        SCOPED_TRACE(seed);
        check(board);
        EXPECT_EQ(board.Inconsistencies(), "");
        return true;
    }
    return false;
}
}

TEST(SurprisePower, EachGiftOpensItsShare)
{
    // Apart from each other, so no blast reaches another block.
    const TestBoard::Rows rows{"b.b.b", ".....", "..V..", ".....", "....."};
    for (int gift = 0; gift < 3; ++gift) {
        SCOPED_TRACE(gift);
        const std::size_t left = gift == 0 ? 2u : 1u;
        EXPECT_TRUE(UseWithGift(rows, gift, [left](SkinnedBoard& board) {
            EXPECT_EQ(board.Board().Blocks().size(), left);
            EXPECT_EQ(board.ShardCells().size(), 3u - left);
        }));
    }
}

TEST(SurprisePower, WithoutSimpleBlocksTheSecondGiftStillDetonatesABomb)
{
    EXPECT_TRUE(UseWithGift({"B....", ".....", "..V..", ".....", "....S"}, 1, [](SkinnedBoard& board) {
        EXPECT_EQ(board.BlockAt(-2, 2), nullptr);
        EXPECT_EQ(board.Drawn()[4][4], 'S');
        EXPECT_EQ(board.Board().DestroyedBlocksCount(), 1);
    }));
}

TEST(SurprisePower, TheThirdGiftWithOneBombDetonatesItOnceAndHitsTwoStones)
{
    // The stones stand off the bomb's row and column; three of them, and only two are hit.
    EXPECT_TRUE(UseWithGift({"B....", ".S...", "..V..", "...S.", "....S"}, 2, [](SkinnedBoard& board) {
        EXPECT_EQ(board.BlockAt(-2, 2), nullptr);
        EXPECT_EQ(board.Board().DestroyedBlocksCount(), 1);
        const std::array<std::string, 5> drawn = board.Drawn();
        const int cracked = (drawn[1][1] == 's') + (drawn[3][3] == 's') + (drawn[4][4] == 's');
        EXPECT_EQ(cracked, 2);
    }));
}

TEST(SurprisePower, TheBoxHopsAndRattlesNowAndThen)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    GameSkins::Wear(board, "surprise");
    const auto& power = static_cast<SurprisePower&>(GameSkins::Worn(board));
    const Transform& origin = power.Origin()->transform();
    float highest = -1.0f;
    for (float t = 0.0f; t < 17.0f; t += 1.0f / 60.0f) {
        board.GetEngine().Frame();
        highest = std::max(highest, origin.LocalPosition().y);
    }
    EXPECT_NEAR(highest, SurprisePower::LiftY, 0.02f);
    EXPECT_NEAR(origin.LocalPosition().y, -0.5f, 1e-3f);
    EXPECT_GE(board.Sounds("dice"), 4);
}

TEST(SurprisePower, EndsOnlyWhenItsBlastsHaveRunOut)
{
    // A blast still running while the board rebuilds or the voxel slides would break blocks in motion:
    // the gift ends once the bomb's wave has crossed the row to the far stone.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SkinnedBoard board({"B...S", ".....", "..V..", ".....", "....."}, seed);
        GameSkins::Wear(board, "surprise");
        board.SetScore(board.GetVoxel().SuperPowerCurrentCost());
        auto& power = static_cast<SurprisePower&>(GameSkins::Worn(board));
        board.Settle(power.UseSuperPower());
        // The second gift: one bomb, no stones hit by the gift itself.
        if (power.LastGift() != 1)
            continue;
        EXPECT_EQ(board.Drawn()[0], "*...s");
        return;
    }
    ADD_FAILURE() << "no seed gave the second gift";
}
