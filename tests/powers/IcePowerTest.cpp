/*
 * Plays the ice skin's power on small boards and checks where the voxel ends up, what froze and
 * that the board stays consistent. The skin has to come from GameSkins, because SkinnedBoard's own
 * "ice" is built with the voxel's model and teleport instead of IcePower.
 */
#include "powers/IcePower.h"

#include <gtest/gtest.h>

#include "pieces/Cell.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "tests/powers/GameSkins.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
// The voxel's cell as (x, z). Both run from -2 to 2, and the top row of a drawing is z = 2, so the
// top-right corner is (2, 2).
glm::ivec2 VoxelCell(const TestBoard& board)
{
    const glm::ivec3 at = board.GetVoxel().GetCell()->Position();
    return {at.x, at.z};
}
}

TEST(IcePower, FreezesTheOnlySoftNeighbourMovesAndCracksANeighbourThere)
{
    // Around the voxel only the simple block can freeze; the one free cell is the top-right corner.
    SkinnedBoard board({"SSSS.", "SSSSS", "SSVbS", "SSSSS", "SSSSS"});
    GameSkins::Wear(board, "ice");
    GameSkins::Use(board);
    const std::array<std::string, 5> drawn = board.Drawn();
    EXPECT_EQ(VoxelCell(board), glm::ivec2(2, 2));
    EXPECT_EQ(board.BlockAt(2, 2), &board.GetVoxel());
    // The frozen block is a whole stone now; exactly one of the corner's three neighbours cracked.
    EXPECT_EQ(drawn[2], "SS.SS");
    // The corner (2, 2) touches (1, 2), (1, 1) and (2, 1), which are these three characters; each
    // comparison adds 0 or 1.
    const int cracked = (drawn[0][3] == 's') + (drawn[1][3] == 's') + (drawn[1][4] == 's');
    EXPECT_EQ(cracked, 1);
    EXPECT_EQ(board.Inconsistencies(), "");
    EXPECT_FLOAT_EQ(board.GetVoxel().Alpha(), 1.0f);
    EXPECT_NEAR(board.GetVoxel().transform().LocalScale().y, 1.0f, 1e-4f);
}

TEST(IcePower, NextToWholeStonesOnlyNothingFreezesButTheVoxelMoves)
{
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board({".....", ".....", ".....", "SS...", "VS..."}, seed);
        GameSkins::Wear(board, "ice");
        GameSkins::Use(board);
        // The voxel starts at (-2, -2), where the three stones are its only neighbours.
        EXPECT_NE(VoxelCell(board), glm::ivec2(-2, -2));
        EXPECT_EQ(board.Board().Blocks().size(), 3u);
        for (const DestroyableBlock* block : board.Board().Blocks())
            EXPECT_EQ(block->Type(), BlockType::Stone);
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(IcePower, WithoutAnEmptyCellTheVoxelFormsAgainInPlace)
{
    SkinnedBoard board({"SSSSS", "SSSSS", "SSVbS", "SSSSS", "SSSSS"});
    GameSkins::Wear(board, "ice");
    GameSkins::Use(board);
    // The soft block still freezes although the voxel has nowhere to go and stays at the centre.
    EXPECT_EQ(VoxelCell(board), glm::ivec2(0, 0));
    EXPECT_EQ(board.BlockAt(1, 0)->Type(), BlockType::Stone);
    EXPECT_FLOAT_EQ(board.GetVoxel().Alpha(), 1.0f);
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(IcePower, TheNextSwipeStartsFromTheNewCell)
{
    SkinnedBoard board({"SSSS.", "SSSS.", "SSVSS", "SSSSS", "SSSSS"}, 2);
    GameSkins::Wear(board, "ice");
    GameSkins::Use(board);
    const glm::ivec2 at = VoxelCell(board);
    ASSERT_EQ(at.x, 2);
    // The free cells are (2, 2) and (2, 1), so the swipe goes from whichever one the voxel took to
    // the other.
    EXPECT_TRUE(board.Swipe(at.y == 2 ? Direction::Backward : Direction::Forward));
    EXPECT_EQ(VoxelCell(board), glm::ivec2(2, at.y == 2 ? 1 : 2));
    EXPECT_EQ(board.Inconsistencies(), "");
}
