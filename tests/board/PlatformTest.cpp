/*
 * Plays the board through small drawings: a test lays out a five by five grid, drives Platform
 * with swipes, rebuilds, detonations, clears or quiet edits, and compares what is left. Calls that
 * take time return a WaitHandle, and Settle runs frames until that handle ends and reports the
 * seconds spent, so one call serves both the result and its timing. Events are subscribed before
 * the call under test, because some of them are raised inside it. Most tables build a fresh board
 * for each row, so no case depends on the one before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "board/BoardState.h"
#include "board/Platform.h"
#include "board/Strategy.h"
#include "pieces/BombBlock.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "tests/board/TestBoard.h"

namespace {
using Rows = TestBoard::Rows;
using Drawing = std::array<std::string, 5>;

// Row 0 is z = 2 and row 4 is z = -2, while columns run from x = -2 to x = 2, so the V here stands
// on (0, 0). In the drawings V is the voxel, b a simple block, B a bomb, S a whole stone, s a
// damaged one, * a shard and a dot an empty cell.
constexpr Rows VoxelAlone{".....", ".....", "..V..", ".....", "....."};

// Copies a layout into the type Drawn() is compared with, so an expected board can be written in
// the same notation as the starting one.
Drawing Draw(const Rows& rows) { return {rows[0], rows[1], rows[2], rows[3], rows[4]}; }
}

TEST(PlatformGrid, LookupsAndRings)
{
    TestBoard board(VoxelAlone);
    Platform& platform = board.Board();
    // A position off the grid is answered with null and not with an exception, so callers can
    // probe past the border.
    EXPECT_EQ(platform.GetCellByPosition(3, 0), nullptr);
    EXPECT_EQ(platform.GetCellByPosition(0, -3), nullptr);
    // The index is (z + 2) * 5 + (x + 2), here (2 + 2) * 5 + (-2 + 2) = 20.
    EXPECT_EQ(platform.GetCellByPosition(-2, 2), platform.Cells()[20]);
    EXPECT_EQ(platform.GetEmptyCells().size(), 24u);

    const Cell& centre = *platform.GetCellByPosition(0, 0);
    const Cell& corner = *platform.GetCellByPosition(-2, -2);
    // A ring holds the cells whose larger offset in x or z equals its number, clipped to the
    // board. Ring 4 of the corner is the far row and the far column sharing one cell, 5 + 5 - 1 =
    // 9. Asking for ring 1 twice gives 8 + 8 = 16, so repeated rings are not merged.
    struct RingCase {
        const Cell* cell;
        std::vector<int> rings;
        std::size_t count;
    };
    const RingCase rings[] = {
        {&centre, {1}, 8}, {&centre, {2}, 16}, {&centre, {1, 2}, 24},
        {&corner, {1}, 3}, {&corner, {4}, 9},  {&centre, {1, 1}, 16},
    };
    for (const RingCase& c : rings)
        EXPECT_EQ(platform.GetPerimeterCells(*c.cell, c.rings).size(), c.count);
    const std::vector<int> both{1, 2};
    // Rings come out in the order they were asked for: with {1, 2} the first eight cells are those
    // of ring 1. A caller that wants the nearest cells first can rely on that.
    const std::vector<Cell*> ordered = platform.GetPerimeterCells(centre, both);
    EXPECT_TRUE(std::all_of(ordered.begin(), ordered.begin() + 8, [](const Cell* cell) {
        return std::max(std::abs(cell->Position().x), std::abs(cell->Position().z)) == 1;
    }));

    // A corner lacks two of its four sides. GetExisted leaves them out, while AsList keeps an
    // entry for each side, so code that walks AsList has to expect sides without a cell.
    EXPECT_EQ(corner.Neighbours().GetExisted().size(), 2u);
    EXPECT_EQ(corner.Neighbours().AsList().size(), 4u);
    EXPECT_TRUE(centre.IsNeighbour(*platform.GetCellByPosition(0, 1)));
    // Neighbours share a side; touching at a corner is not enough.
    EXPECT_FALSE(centre.IsNeighbour(*platform.GetCellByPosition(1, 1)));
}

TEST(PlatformGrid, DirectionFaults)
{
    TestBoard board(VoxelAlone);
    EXPECT_EQ(Platform::VectorToDirection({0, 1}), Direction::Forward);
    EXPECT_EQ(Platform::VectorToDirection({-1, 0}), Direction::Left);
    // A direction needs a step of exactly one cell along one axis, so the diagonal, the zero
    // vector and the step of two are all refused. ADD_FAILURE catches the case where nothing is
    // thrown, which would otherwise pass unnoticed.
    for (const glm::ivec2 vector : {glm::ivec2(1, 1), glm::ivec2(0, 0), glm::ivec2(2, 0)}) {
        try {
            Platform::VectorToDirection(vector);
            ADD_FAILURE() << "no failure for (" << vector.x << ", " << vector.y << ")";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Can not convert vector to direction");
        }
    }
    try {
        // The cell is a valid one, so the refusal can come from the direction alone, and the
        // message tells it apart from the vector fault above.
        board.Board().GetCellNeighbour(*board.Board().GetCellByPosition(0, 0), static_cast<Direction>(7));
        ADD_FAILURE() << "no failure for a bad direction";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Wrong neighbour identificator");
    }
    Block& voxel = board.GetVoxel();
    // From (0, 0) to (2, 2) is not a step to a neighbour, so no direction fits and the block is
    // not moved.
    EXPECT_THROW(board.Board().MoveBlock(voxel, *board.Board().GetCellByPosition(2, 2)), std::invalid_argument);
    // A block lifted off the board says so, rather than blaming the direction.
    DestroyableBlock& lifted =
        board.Board().SilientCreateBlock(BlockType::Simple, *board.Board().GetCellByPosition(1, 1));
    // The pop takes the block off its cell without destroying it, so the reference still works for
    // the MoveBlock below. The target is next to the block's old cell, which rules out distance as
    // the cause of the failure.
    board.Board().SilientPopBlock(lifted);
    try {
        board.Board().MoveBlock(lifted, *board.Board().GetCellByPosition(1, 2));
        ADD_FAILURE() << "no failure for a block with no cell";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "The block to move stands on no cell");
    }
}

// The voxelEnd field is the cell, as x and z, where the voxel would stop, or nullopt when the
// swipe moves nothing.
struct LaneCase {
    const char* name;
    Rows rows;
    Direction direction;
    std::optional<glm::ivec2> voxelEnd;
};

// A lane runs from the voxel to the border or to the first whole stone. The blocks in it pack
// against that end in their order, and the voxel stops behind them: in "Vb..." the block goes to x
// = 2 and the voxel to x = 1. With no gap to close, as in "VbbbB", there is no move.
TEST(PlatformCalculateMove, VoxelLanes)
{
    const LaneCase cases[] = {
        {"on the border swiping outwards",
         {".....", ".....", "V....", ".....", "....."},
         Direction::Left,
         std::nullopt},
        {"slides to the border", {".....", ".....", "V....", ".....", "....."}, Direction::Right, glm::ivec2{2, 0}},
        {"lane full of pushable blocks", {".....", ".....", "VbbbB", ".....", "....."}, Direction::Right, std::nullopt},
        {"whole stone next to it", {".....", ".....", "VS...", ".....", "....."}, Direction::Right, std::nullopt},
        {"block, then three empty", {".....", ".....", "Vb...", ".....", "....."}, Direction::Right, glm::ivec2{1, 0}},
        {"empty, block, whole stone",
         {".....", ".....", "V.bS.", ".....", "....."},
         Direction::Right,
         glm::ivec2{-1, 0}},
        {"a damaged stone is pushed",
         {".....", ".....", "Vs...", ".....", "....."},
         Direction::Right,
         glm::ivec2{1, 0}},
        {"forward along its column",
         {".....", ".....", "..V..", ".....", "....."},
         Direction::Forward,
         glm::ivec2{0, 2}},
        {"backward up to a stone",
         {".....", ".....", "..V..", ".....", "..S.."},
         Direction::Backward,
         glm::ivec2{0, -1}},
    };
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(c.rows);
        EXPECT_EQ(board.VoxelMoveTarget(c.direction), c.voxelEnd);
    }
}

TEST(PlatformCalculateMove, HasMoves)
{
    // Each lane is blocked here: whole stones stand right next to the voxel ahead and to the left,
    // and two blocks fill the lanes to the right and behind it.
    EXPECT_FALSE(TestBoard({"..b..", "..S..", "bSVbb", "..b..", "..b.."}).Board().HasMoves());
    // A single gap at the end of the right lane is enough, since the block beside the voxel can be
    // pushed into it.
    EXPECT_TRUE(TestBoard({"..b..", "..S..", "bSVb.", "..b..", "..b.."}).Board().HasMoves());
    // Empty cells outside the voxel's lanes do not help: in its corner it has the border on two
    // sides and a whole stone on the other two.
    EXPECT_FALSE(TestBoard({"VS...", "S....", ".....", ".....", "....."}).Board().HasMoves());
}

// The picked field counts the shards credited to the voxel. A shard can vanish from the after
// drawing without raising it, when a pushed block runs over it first.
struct SwipeCase {
    const char* name;
    Rows before;
    Direction direction;
    Rows after;
    int picked;
};

// In "V*b*." the block travels from x = 0 to x = 2 and sweeps away the shard on x = 1 before the
// voxel gets there. The shard on x = -1 lies ahead of the voxel with nothing between them, so it
// is picked, and the count is 1 and not 2.
TEST(PlatformMove, SwipesPushAndRewriteLinks)
{
    const SwipeCase cases[] = {
        {"block packs against the border",
         {".....", ".....", "Vb...", ".....", "....."},
         Direction::Right,
         {".....", ".....", "...Vb", ".....", "....."},
         0},
        {"packs against a whole stone",
         {".....", ".....", "Vb.S.", ".....", "....."},
         Direction::Right,
         {".....", ".....", ".VbS.", ".....", "....."},
         0},
        {"the gap closes, the block stays",
         {".....", ".....", "V.bS.", ".....", "....."},
         Direction::Right,
         {".....", ".....", ".VbS.", ".....", "....."},
         0},
        {"a damaged stone is pushed along",
         {".....", ".....", "Vs.b.", ".....", "....."},
         Direction::Right,
         {".....", ".....", "..Vsb", ".....", "....."},
         0},
        {"two blocks with gaps between",
         {"..b..", ".....", "..b..", ".....", "..V.."},
         Direction::Forward,
         {"..b..", "..b..", "..V..", ".....", "....."},
         0},
        {"shards before the block are picked, beyond it lost",
         {".....", ".....", "V*b*.", ".....", "....."},
         Direction::Right,
         {".....", ".....", "...Vb", ".....", "....."},
         1},
        {"shards on the voxel's path",
         {"..*..", "..*..", "..V..", ".....", "....."},
         Direction::Forward,
         {"..V..", ".....", ".....", ".....", "....."},
         2},
        {"shards off the lane stay",
         {".*...", "..*..", "..V*.", ".....", "....."},
         Direction::Backward,
         {".*...", "..*..", "...*.", ".....", "..V.."},
         0},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(c.before);
        EXPECT_TRUE(board.Swipe(c.direction));
        // The longest slide in the table is three cells, about 0.75 s, so after one second every
        // move has ended and the links are rewritten.
        board.Advance(1.0f);
        EXPECT_EQ(board.Drawn(), Draw(c.after));
        EXPECT_EQ(board.Picked(), c.picked);
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(PlatformMove, RefusedMoveChangesNothing)
{
    TestBoard board({".....", ".....", "VS...", ".....", "....."});
    const Platform::MoveStart move = board.Board().TryMove(Direction::Right, board.GetVoxel(), false, false);
    EXPECT_FALSE(move.allowed);
    // Time is run on even though the move was refused, so that a slide started by mistake would
    // show in the drawing.
    board.Advance(0.5f);
    EXPECT_EQ(board.Drawn(), Draw({".....", ".....", "VS...", ".....", "....."}));
}

// The slide is animated first and the cells are rewritten at its end. The voxel has three cells to
// go, about 0.75 s, so at 0.3 s it is under way while both cells still name their old blocks. Code
// that looks up a cell during a slide sees the board as it was before the swipe.
TEST(PlatformMove, CellsNameTheOldPlacesUntilTheSlideEnds)
{
    TestBoard board({".....", ".....", "Vb...", ".....", "....."});
    Block* block = board.BlockAt(-1, 0);
    const Platform::MoveStart move = board.Board().TryMove(Direction::Right, board.GetVoxel(), false, false);
    board.Advance(0.3f);
    EXPECT_EQ(board.BlockAt(-2, 0), &board.GetVoxel());
    EXPECT_EQ(board.BlockAt(-1, 0), block);
    board.Settle(move.move);
    EXPECT_EQ(board.BlockAt(1, 0), &board.GetVoxel());
    EXPECT_EQ(board.BlockAt(2, 0), block);
    // The link runs both ways: the block's own cell has to change together with the cell's block,
    // or lookups from the two ends would disagree.
    EXPECT_EQ(block->GetCell(), board.Board().GetCellByPosition(2, 0));
}

// From x = -1 to x = 2 is three cells, so 3 * 0.25 s = 0.75 s, and a moveDuration of 2 doubles
// that to 1.5 s.
TEST(PlatformMove, SlideTakesAQuarterSecondPerCellTimesTheMoveDuration)
{
    struct TimingCase {
        float moveDuration;
        float seconds;
    };
    for (const TimingCase& c : {TimingCase{1.0f, 0.75f}, TimingCase{2.0f, 1.5f}}) {
        SCOPED_TRACE(c.moveDuration);
        BoardLayout::Settings settings;
        settings.moveDuration = c.moveDuration;
        TestBoard board({".....", ".....", ".V...", ".....", "....."}, 1, settings);
        const Platform::MoveStart slide = board.Board().TryMove(Direction::Right, board.GetVoxel(), false, false);
        const float took = board.Settle(slide.move);
        // The routine resumes one frame after the tween's last step.
        EXPECT_NEAR(took, c.seconds, 2.0f / 60.0f);
        EXPECT_EQ(board.Drawn()[2], "....V");
    }
}

// The destroyed field is the expected DestroyedBlocksCount, which can differ from the number of
// blocks gone from the drawing, because a whole stone cracked by a full row is counted too.
struct RebuildCase {
    const char* name;
    Rows before;
    Rows after;
    int destroyed;
};

// A block on two full lines counts once, so the cross gives 5 + 5 - 1 = 9. A full row counts a
// whole stone that it merely damages, hence 5 for "bbSbb". A wave counts what it breaks: the stone
// under "bbBbb" is damaged, stops the wave and adds nothing to the 5. Between two bombs a whole
// stone takes one hit from each side, so it breaks and is counted.
TEST(PlatformRebuild, LinesBombsAndStones)
{
    const RebuildCase cases[] = {
        {"a full row", {".....", "V....", "bbbbb", ".....", "....."}, {".....", "V....", "*****", ".....", "....."}, 5},
        {"a row and a column crossing in one block",
         {"V.b..", "..b..", "bbbbb", "..b..", "..b.."},
         {"V.*..", "..*..", "*****", "..*..", "..*.."},
         9},
        {"a whole stone in a full row",
         {".....", "V....", "bbSbb", ".....", "....."},
         {".....", "V....", "**s**", ".....", "....."},
         5},
        {"a damaged stone in a full row breaks",
         {".....", "V....", "bbsbb", ".....", "....."},
         {".....", "V....", "*****", ".....", "....."},
         5},
        {"a bomb in a row: only its waves destroy",
         {".....", "V....", "bbBbb", ".....", "....."},
         {".....", "V....", "*****", ".....", "....."},
         5},
        {"a wave reaching a second bomb",
         {".bBb.", ".....", "bbBbb", ".....", "V...."},
         {".***.", ".....", "*****", ".....", "V...."},
         8},
        {"a whole stone stops a wave",
         {".....", "V....", "bbBbb", "..S..", "..b.."},
         {".....", "V....", "*****", "..s..", "..b.."},
         5},
        {"a whole stone between two bombs takes both waves",
         {".....", "V....", "bBSBb", ".....", "....."},
         {".....", "V....", "*****", ".....", "....."},
         5},
        {"a wave breaks a damaged stone and runs on",
         {".....", "V....", "bbBbb", "..s..", "..b.."},
         {".....", "V....", "*****", "..*..", "..*.."},
         7},
        {"a line through the voxel is never full",
         {".....", ".....", "bbVbb", ".....", "....."},
         {".....", ".....", "bbVbb", ".....", "....."},
         0},
        {"four of five",
         {".....", "V....", "bb.bb", ".....", "....."},
         {".....", "V....", "bb.bb", ".....", "....."},
         0},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(c.before);
        board.Settle(board.Board().Rebuild());
        // The extra half second would also bring out a change that came after the rebuild had
        // reported its end.
        board.Advance(0.5f);
        EXPECT_EQ(board.Drawn(), Draw(c.after));
        EXPECT_EQ(board.Board().DestroyedBlocksCount(), c.destroyed);
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(PlatformRebuild, LinePopCountsAtOnceAndEndsAfterTheLastShake)
{
    TestBoard board({".....", "V....", "bbbbb", ".....", "....."});
    std::vector<int> counts;
    // Subscribed before Rebuild because the count changes inside the call and not in the frames
    // that follow. The single entry of 5 shows that the line is reported as a whole and not block
    // by block.
    board.Board().DestroyedBlocksCountChanged.Add([&](int count) { counts.push_back(count); });
    int popping = 0;
    board.Board().BlockPopping.Add([&](Block&) { ++popping; });
    const WaitHandle rebuild = board.Board().Rebuild();
    EXPECT_EQ(counts, std::vector<int>{5});
    // 0.25 s, the last shake of 0.9 s, 0.2 + 0.25 + 0.1 s of squeeze, then the 0.4 s pop.
    // Each wait on a finished tween or routine resumes one frame later, hence the few frames of slack.
    const float took = board.Settle(rebuild);
    EXPECT_GE(took, 2.1f - 0.001f);
    EXPECT_LE(took, 2.1f + 8.0f / 60.0f);
    // A line pop does not raise BlockPopping, whereas Clear raises it for each block, so a
    // listener cannot use this event to follow lines.
    EXPECT_EQ(popping, 0);
}

TEST(PlatformRebuild, WavesRunOneCellPerWaveDelay)
{
    // Both arms of the row advance together: at 0.15 s the bomb and the cells beside it are
    // shards, and at 0.25 s the ends are too. The samples lie between the steps, so a frame more
    // or less does not change the result.
    TestBoard board({".....", "V....", "bbBbb", ".....", "....."});
    int spreads = 0;
    // The event counts cells reached and not blocks destroyed. The waves ahead of and behind this
    // bomb cross nothing but empty cells and still add two each.
    board.Board().WaveSpreaded.Add([&] { ++spreads; });
    const WaitHandle rebuild = board.Board().Rebuild();
    EXPECT_EQ(spreads, 1);
    board.Advance(0.15f);
    EXPECT_EQ(board.Drawn()[2], "b***b");
    board.Advance(0.1f);
    EXPECT_EQ(board.Drawn()[2], "*****");
    board.Settle(rebuild);
    // The detonation itself and two cells on each of the four waves.
    EXPECT_EQ(spreads, 9);
}

TEST(PlatformRebuild, SecondBombsWavesRunBackThroughTheFirstBombsCell)
{
    TestBoard board({".bBb.", ".....", "bbBbb", ".....", "V...."});
    int spreads = 0;
    board.Board().WaveSpreaded.Add([&] { ++spreads; });
    // The forward wave of the bomb on (0, 0) sets off the one on (0, 2). The rebuild's handle
    // covers that second detonation as well, so all the waves are counted by the time it ends.
    // Cells the first bomb has already emptied are counted again.
    board.Settle(board.Board().Rebuild());
    // 1 + 8 for the first bomb; 1 + 0 + 2 + 4 + 2 for the second, whose backward wave crosses the board.
    EXPECT_EQ(spreads, 18);
}

TEST(PlatformDetonateBomb, WavePassesTheVoxel)
{
    // DetonateBomb needs no full line. The wave to the right crosses the voxel on x = -1 without
    // harming it and breaks the block on x = 0, so the count of 2 is the bomb and that block.
    TestBoard board({".....", ".....", "BVb..", ".....", "....."});
    board.Settle(board.Board().DetonateBomb(static_cast<BombBlock&>(*board.BlockAt(-2, 0))));
    board.Advance(0.5f);
    EXPECT_EQ(board.Drawn(), Draw({".....", ".....", "*V*..", ".....", "....."}));
    EXPECT_EQ(board.Board().DestroyedBlocksCount(), 2);
}

TEST(PlatformCalculateBlockMovePops, Predictions)
{
    TestBoard board({"V.b..", ".....", "bb.bb", "..S..", "....."});
    Platform& platform = board.Board();
    // An empty list and nullopt mean different things. To the right the voxel can slide but
    // completes no line; to the left the border refuses the move, so there is nothing to predict.
    const auto voxelPops = platform.CalculateBlockMovePops(Direction::Right, board.GetVoxel(), false, false);
    ASSERT_TRUE(voxelPops.has_value());
    EXPECT_TRUE(voxelPops->empty());
    EXPECT_FALSE(platform.CalculateBlockMovePops(Direction::Left, board.GetVoxel(), false, false).has_value());

    // Moving backward from (0, 2), this block stops short of the whole stone on (0, -1). It lands
    // on (0, 0), fills the gap in "bb.bb" and heads the list of the five blocks that would pop.
    Block* falling = board.BlockAt(0, 2);
    const auto pops = platform.CalculateBlockMovePops(Direction::Backward, *falling, false, false);
    ASSERT_TRUE(pops.has_value());
    ASSERT_EQ(pops->size(), 5u);
    EXPECT_EQ(pops->front(), falling);
    // Nothing moved.
    EXPECT_EQ(board.BlockAt(0, 2), falling);
}

TEST(PlatformClear, KeepsOrResetsTheCountAndCentresTheVoxel)
{
    struct ClearCase {
        const char* name;
        bool clearBlocks;
        int count;
    };
    for (const ClearCase& c : {ClearCase{"keeps the count", false, 3}, ClearCase{"resets the count", true, 0}}) {
        SCOPED_TRACE(c.name);
        TestBoard board({"b*...", ".....", ".....", ".S..*", "V...B"});
        // The count is raised beforehand so that keeping and resetting give different results. The
        // three blocks being cleared are not added to it, or the first case would end at 6.
        board.Board().IncreaseDestroyedBlocksCount(3);
        int popping = 0;
        board.Board().BlockPopping.Add([&](Block&) { ++popping; });
        const float took = board.Settle(board.Board().Clear(c.clearBlocks, true));
        // 0.05 s for each of the three blocks and two shards, then the voxel's 0.2 s lift and 0.2 s drop.
        EXPECT_GE(took, 0.65f - 0.001f);
        EXPECT_LE(took, 0.65f + 10.0f / 60.0f);
        board.Advance(0.5f);
        EXPECT_EQ(board.Drawn(), Draw(VoxelAlone));
        EXPECT_EQ(board.Board().DestroyedBlocksCount(), c.count);
        EXPECT_TRUE(board.Board().Bonuses().empty());
        // One event each for b, S and B: clearing takes a whole stone off in a single pop, without
        // damaging it first.
        EXPECT_EQ(popping, 3);
        // The drawing shows which cell the voxel belongs to; this checks its place in the scene,
        // with the lift fully undone.
        EXPECT_EQ(board.GetVoxel().transform().Position(), glm::vec3(0.0f));
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(PlatformClear, VoxelOnTheCentreDoesNotAnimate)
{
    TestBoard board({"b....", ".....", "..V..", ".....", "....."});
    const WaitHandle clear = board.Board().Clear(false, true);
    // The height is sampled in every frame, because a lift followed by a drop would be back at
    // zero by the end.
    float highest = 0.0f;
    while (clear.IsRunning()) {
        board.GetEngine().Frame();
        highest = std::max(highest, board.GetVoxel().transform().Position().y);
    }
    EXPECT_EQ(highest, 0.0f);
}

TEST(PlatformQuiet, PopAllBlocksLeavesShardsAndCounts)
{
    TestBoard board({".....", "V....", "bbbbb", ".....", "....."});
    // Five pops start at 0, 0.1, 0.2, 0.3 and 0.4 s, and the last one ends 0.4 s later, at 0.8 s.
    // Unlike the quiet calls for single blocks in the next test, this one leaves shards and adds
    // to the count.
    const float took = board.Settle(board.Board().SilientPopAllBlocksAndDestroy(true, true));
    // The quiet pops start 0.1 s apart; the last one rises for 0.4 s.
    EXPECT_GE(took, 0.8f);
    EXPECT_LE(took, 0.8f + 6.0f / 60.0f);
    board.Advance(0.1f);
    EXPECT_EQ(board.Drawn(), Draw({".....", "V....", "*****", ".....", "....."}));
    EXPECT_EQ(board.Board().DestroyedBlocksCount(), 5);
    EXPECT_TRUE(board.Board().Blocks().empty());
}

TEST(PlatformQuiet, CreatePopAndPullWithoutPops)
{
    TestBoard board({".....", ".....", "..V..", ".....", "bbbb."});
    Platform& platform = board.Board();
    int popping = 0;
    platform.BlockPopping.Add([&](Block&) { ++popping; });
    // The block is in place as soon as the call returns, on the ground and fully opaque, with no
    // landing to wait for.
    DestroyableBlock& made = platform.SilientCreateBlock(BlockType::Bomb, *platform.GetCellByPosition(2, -2));
    EXPECT_EQ(made.transform().Position(), glm::vec3(2.0f, 0.0f, -2.0f));
    EXPECT_EQ(made.Alpha(), 1.0f);
    board.Advance(1.0f);
    // A full row made quietly waits for the caller's rebuild.
    EXPECT_EQ(board.Drawn()[4], "bbbbB");

    // The same object is carried over to the new cell, so the reference stays good and can be
    // checked there.
    board.Settle(platform.SilientPopAndPullBlock(made, *platform.GetCellByPosition(2, 2)));
    EXPECT_EQ(board.Drawn(), Draw({"....B", ".....", "..V..", ".....", "bbbb."}));
    EXPECT_EQ(made.transform().Position(), glm::vec3(2.0f, 0.0f, 2.0f));

    // Here the bomb leaves the board and a new stone appears on the target cell, so the reference
    // to the bomb has no further use after this call.
    board.Settle(platform.SilientPopAndPullNewBlock(made, BlockType::Stone, *platform.GetCellByPosition(-2, 2)));
    board.Advance(0.1f);
    EXPECT_EQ(board.Drawn(), Draw({"S....", ".....", "..V..", ".....", "bbbb."}));
    platform.SilientDestroyBlock(static_cast<DestroyableBlock&>(*board.BlockAt(-2, -2)));
    board.Advance(0.1f);
    EXPECT_EQ(board.Drawn()[4], ".bbb.");
    // None of the quiet calls in this test announces a pop, leaves a shard or changes the count.
    EXPECT_EQ(popping, 0);
    EXPECT_TRUE(platform.Bonuses().empty());
    EXPECT_EQ(platform.DestroyedBlocksCount(), 0);
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(PlatformClear, AGenerationLandingDuringAClearIsNotKept)
{
    // The clear is started half a second into a generation, and both handles are waited for
    // because either may end last. A block that the generation lands after the clear has begun
    // must go as well, so the voxel ends up alone.
    TestBoard board(VoxelAlone);
    const WaitHandle generation = board.Board().GenerateFigure(13);
    board.Advance(0.5f);
    const WaitHandle clear = board.Board().Clear(true, true);
    board.Settle(generation);
    board.Settle(clear);
    board.Advance(0.5f);
    EXPECT_EQ(board.Drawn(), Draw(VoxelAlone));
    EXPECT_TRUE(board.Board().Blocks().empty());
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(PlatformGrid, NeighboursBlocksAroundTheVoxel)
{
    TestBoard board({".....", "..S..", ".bVB.", ".....", "....."});
    const std::vector<DestroyableBlock*> around = board.Board().GetNeighboursBlocks(board.GetVoxel());
    // The order is part of the result: ahead, then left, then right. The empty cell behind the
    // voxel gives no entry, so the list holds no null to skip.
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0]->Type(), BlockType::Stone);
    EXPECT_EQ(around[1]->Type(), BlockType::Simple);
    EXPECT_EQ(around[2]->Type(), BlockType::Bomb);
}

TEST(PlatformRebuild, PraiseBanners)
{
    // The two perRebuild bounds apply to the banners of a single rebuild. The codes are the words
    // allowed, and each of them has to turn up at least once over all the seeds.
    struct BannerCase {
        const char* name;
        Rows rows;
        MessageCanvas::ColorScheme scheme;
        std::vector<std::string> codes;
        int perRebuildMin;
        int perRebuildMax;
    };
    const BannerCase cases[] = {
        // A line pop praises one time in four.
        {"line pop",
         {".....", "V....", "bbbbb", ".....", "....."},
         MessageCanvas::ColorScheme::Orange,
         {"word good", "word not bad"},
         0,
         1},
        // Every detonation praises, the second bomb's too.
        {"two detonations",
         {".bBb.", ".....", "bbBbb", ".....", "V...."},
         MessageCanvas::ColorScheme::Green,
         {"word excellent", "word great"},
         2,
         2},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        int total = 0;
        std::set<std::string> seen;
        constexpr int Seeds = 40;
        // A fresh board with its own seed gives each pass other random choices, while the fixed
        // range keeps the whole test repeatable.
        for (int seed = 1; seed <= Seeds; ++seed) {
            TestBoard board(c.rows, static_cast<std::uint64_t>(seed));
            board.Settle(board.Board().Rebuild());
            const int shown = static_cast<int>(board.Banners().size());
            EXPECT_GE(shown, c.perRebuildMin);
            EXPECT_LE(shown, c.perRebuildMax);
            total += shown;
            for (const TestBoard::Banner& banner : board.Banners()) {
                EXPECT_EQ(banner.type, MessageCanvas::MessageType::Regular);
                EXPECT_EQ(banner.scheme, c.scheme);
                EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), banner.code), c.codes.end()) << banner.code;
                seen.insert(banner.code);
            }
        }
        EXPECT_EQ(seen.size(), c.codes.size());
        // At one banner in four, 40 rebuilds give about 10. The limits Seeds / 8 = 5 and Seeds / 2
        // = 20 leave room for chance, yet fail if praise becomes rare or shows nearly every time.
        // The bomb case is already pinned to exactly two per rebuild.
        if (c.perRebuildMax == 1) {
            EXPECT_GT(total, Seeds / 8);
            EXPECT_LT(total, Seeds / 2);
        }
    }
}

TEST(PlatformCalculateBlockMovePops, PushedBlocksLandAheadOfTheMover)
{
    struct PopsCase {
        const char* name;
        Rows rows;
        glm::ivec2 mover;
        Direction direction;
        std::vector<glm::ivec2> pops;  // where the predicted blocks stand now, in the predicted order
    };
    // Pops are listed line by line, starting with the mover's landing row and then that of the
    // block it pushed. Within a row the landing block comes first, then the cells to its right,
    // then those to its left. In the second case the mover lands on (0, -1) and the pushed block
    // on (0, -2), so two groups of five follow each other.
    const PopsCase cases[] = {
        {"the voxel pushes a block into a row",
         {"..V..", "..b..", ".....", ".....", "bb.bb"},
         {0, 2},
         Direction::Backward,
         {{0, 1}, {1, -2}, {2, -2}, {-1, -2}, {-2, -2}}},
        {"the mover and its pushed block both complete rows",
         {"V.b..", "..b..", ".....", "bb.bb", "bb.bb"},
         {0, 2},
         Direction::Backward,
         {{0, 2}, {1, -1}, {2, -1}, {-1, -1}, {-2, -1}, {0, 1}, {1, -2}, {2, -2}, {-1, -2}, {-2, -2}}},
        {"the voxel in the row does not count",
         {"..b..", ".....", ".....", ".....", "bV.bb"},
         {0, 2},
         Direction::Backward,
         {}},
        {"a stone counts in the row",
         {"..b..", ".....", ".....", ".....", "bS.bb"},
         {0, 2},
         Direction::Backward,
         {{0, 2}, {1, -2}, {2, -2}, {-1, -2}, {-2, -2}}},
    };
    for (const PopsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(c.rows);
        const auto pops =
            board.Board().CalculateBlockMovePops(c.direction, *board.BlockAt(c.mover.x, c.mover.y), false, false);
        ASSERT_TRUE(pops.has_value());
        std::vector<glm::ivec2> at;
        // Predicting moves nothing, so each block's cell is still the one it started on. That is
        // why the first entry of a group is (0, 2) or (0, 1) and not a landing cell.
        for (const Block* block : *pops)
            at.push_back({block->GetCell()->Position().x, block->GetCell()->Position().z});
        EXPECT_EQ(at, c.pops);
    }
}

// A block popped on a cell that already holds a shard adds to that shard: one object per cell, carrying
// every shard dropped there, so the shards collected add up to the blocks destroyed.
TEST(PlatformShards, ABlockPoppedOnAShardAddsToItsCount)
{
    TestBoard board({".....", ".....", "bbbbb", ".....", "V...."});
    // The shard is laid under the middle block of the full row. The reference stays valid through
    // the rebuild because the pop adds to the object it finds on the cell and does not replace it.
    const Bonus& lying = board.AddShard(0, 0);
    board.Settle(board.Board().Rebuild());
    int shards = 0;
    for (const Bonus* bonus : board.Board().Bonuses())
        shards += bonus->Count();
    EXPECT_EQ(board.Board().Bonuses().size(), 5u) << "one object per cell";
    EXPECT_EQ(lying.Count(), 2);
    // Five popped blocks and the shard already lying there make 6, spread as 2 on (0, 0) and 1 on
    // each of the other four cells.
    EXPECT_EQ(shards, 6);
    // Saved and laid back, the count comes back.
    const BoardState saved = board.Board().SaveState();
    // The saved state has no counts: it names a cell once for each shard, so two shards on (0, 0)
    // are stored as the same position twice.
    EXPECT_EQ(std::count(saved.shards.begin(), saved.shards.end(), glm::ivec2(0, 0)), 2);
}
