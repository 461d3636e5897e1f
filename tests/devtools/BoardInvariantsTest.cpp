/*
 * Builds a real game scene for each test and holds BoardInvariants up against its board, once
 * sound and once broken by hand. The sound board must give no problems and a known drawing; the
 * broken one must give the exact sentences that name each bad link.
 */
#include "devtools/BoardInvariants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Platform.h"
#include "engine/Engine.h"
#include "engine/ui/UiSystem.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "scene/GameScene.h"

namespace {
class BoardInvariantsTest : public ::testing::Test {
protected:
    BoardInvariantsTest()
    {
        // The UI service is created before the scene is built, and one frame runs before a test
        // touches the board.
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
    }
    Cell& CellAt(int x, int z) const { return *scene.platform->GetCellByPosition(x, z); }

    Engine engine;
    GameScene::Objects scene;
};

TEST_F(BoardInvariantsTest, SoundBoardHasNone)
{
    scene.platform->SilientCreateBlock(BlockType::Simple, CellAt(1, 1));
    scene.platform->SilientCreateBlock(BlockType::Stone, CellAt(-2, 2));
    BoardInvariants invariants(*scene.platform);
    EXPECT_EQ(invariants.Check(), std::vector<std::string>{});
    // Three rows of five cells and a newline make 18 characters. Rows run from z = 2 down, x from
    // -2 up, so the stone at (-2, 2) comes first.
    EXPECT_EQ(invariants.Draw().substr(0, 18), "S....\n...s.\n..V..\n");
}

TEST_F(BoardInvariantsTest, NamesTheBrokenLinks)
{
    DestroyableBlock& block = scene.platform->SilientCreateBlock(BlockType::Simple, CellAt(1, 1));
    BoardInvariants invariants(*scene.platform);

    // The block moved on to (1, 2) without its cells being rewritten.
    block.SetCell(&CellAt(1, 2));
    const std::vector<std::string> moved = invariants.Check();
    EXPECT_NE(std::find(moved.begin(), moved.end(), "a block stands on (1, 2) but the cell does not name it"),
              moved.end());

    // The voxel is claimed by two cells, and stands where a block does.
    block.SetCell(&CellAt(1, 1));
    // The voxel's old cell is not cleared, so two cells now name it.
    CellAt(0, 1).SetBlock(&scene.platform->GetVoxel());
    scene.platform->GetVoxel().SetCell(&CellAt(1, 1));
    const std::vector<std::string> doubled = invariants.Check();
    EXPECT_NE(std::find(doubled.begin(), doubled.end(), "two pieces share the cell (1, 1)"), doubled.end());
    EXPECT_NE(std::find(doubled.begin(), doubled.end(), "the voxel is on 2 cells"), doubled.end());
}
}
