/*
 * Runs the rubick power and its idle animation on small drawn boards. A board is built from rows
 * and a seed, dressed, used and then advanced so the effects left running can settle before
 * anything is read. Random choices follow the seed, so rules that hold for any outcome are checked
 * over several seeds.
 */
#include "powers/RubickPower.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/scene/GameObject.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
std::map<const DestroyableBlock*, glm::ivec2> Places(const TestBoard& board)
{
    // Keyed by block address, because stones that swap cells leave the drawing unchanged and only
    // identity shows who moved.
    std::map<const DestroyableBlock*, glm::ivec2> places;
    for (const DestroyableBlock* block : board.Board().Blocks())
        places[block] = {block->GetCell()->Position().x, block->GetCell()->Position().z};
    return places;
}
}

TEST(RubickPower, OnAFullBoardFourBlocksLandOnTheCellsTheyLeftSomeOnTheirOwn)
{
    // Every cell but the voxel's holds a stone: the only free cells are the four the lifts empty.
    const TestBoard::Rows full{"SSSSS", "SSSSS", "SSVSS", "SSSSS", "SSSSS"};
    int backHome = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board(full, seed);
        const auto before = Places(board);
        board.Wear("rubick");
        board.Use();
        board.Advance(1.0f);
        const auto after = Places(board);
        EXPECT_EQ(board.Drawn(), (std::array<std::string, 5>{"SSSSS", "SSSSS", "SSVSS", "SSSSS", "SSSSS"}));
        EXPECT_EQ(board.Inconsistencies(), "");
        int moved = 0;
        for (const auto& [block, place] : before)
            moved += after.at(block) != place ? 1 : 0;
        // With four lifted, moved is 4 when none lands on its own cell and 3 when one does; only
        // the latter counts towards backHome.
        EXPECT_LE(moved, RubickPower::Blocks);
        backHome += moved < RubickPower::Blocks ? 1 : 0;
    }
    EXPECT_GT(backHome, 0);
}

TEST(RubickPower, ScattersOntoEmptyCellsAndTakesAllWhenFewer)
{
    SkinnedBoard board({"b....", ".....", "..V..", ".....", "....B"}, 5);
    board.Wear("rubick");
    board.Use();
    board.Advance(1.0f);
    EXPECT_EQ(board.Board().Blocks().size(), 2u);
    EXPECT_EQ(board.Inconsistencies(), "");
    EXPECT_EQ(board.BlockAt(0, 0), &board.GetVoxel());
}

TEST(RubickPower, LayersTurnByQuartersNowAndThen)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    board.Wear("rubick");
    const auto& cube = static_cast<const RubickPower&>(board.Power());
    board.Advance(RubickPower::IdleWaitMax + RubickPower::TurnDuration + 0.2f);
    for (const GameObject* origin : cube.Origins()) {
        // Each layer has turned at least once and rests on a quarter turn.
        const glm::vec3 forward = origin->transform().LocalRotation() * glm::vec3(0, 0, 1);
        // A level unit vector gives a sum of 1 only along an axis; stopped at 45 degrees it would
        // give about 1.41.
        EXPECT_NEAR(std::abs(forward.x) + std::abs(forward.z), 1.0f, 1e-3f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
    }
}
