/*
 * Runs the board's generation turn by turn and checks what lands, what is announced and when the
 * difficulty changes. A game opens with a figure, after which turns alternate between announcing a
 * block and dropping it; the generation count decides which strategy is in charge. The helpers
 * settle each generation before the next one starts and empty the board between turns, so that
 * long runs neither fill it nor complete lines. Clear with a reset takes the board back to
 * Strategy0 and generation zero, which lets one board play many games.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/FamilyStrategy.h"
#include "board/OpeningFigure.h"
#include "board/Platform.h"
#include "board/Strategy.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "tests/board/TestBoard.h"

namespace {
constexpr TestBoard::Rows VoxelAlone{".....", ".....", "..V..", ".....", "....."};

// One generation of the game loop, waited for, with its pops settled.
void Generate(TestBoard& board) { board.Settle(board.Board().GenerateBlocks()); }

void RemoveAllBlocks(TestBoard& board)
{
    // A copy, because destroying blocks shrinks the board's own list and would upset a loop
    // running over it. The quiet call is used so that clearing up leaves no shards and does not
    // touch the destroyed count.
    const std::vector<DestroyableBlock*> blocks = board.Board().Blocks();
    for (DestroyableBlock* block : blocks)
        board.Board().SilientDestroyBlock(*block);
}

// Plays the opening stretch of a game up to Strategy1's first turn, which only announces.
void ReachStrategy1(TestBoard& board)
{
    // The 22nd generation is the one that brings in Strategy1. It announces a block without
    // dropping it, so the caller starts with a block pending and an empty board.
    for (int generation = 0; generation < 22; ++generation) {
        Generate(board);
        RemoveAllBlocks(board);
    }
}

// Gives the ring number as the larger of the two offsets: with the voxel on (-2, -2), a block on
// (2, 0) is in ring max(4, 2) = 4.
int RingFromVoxel(const TestBoard& board, const Block& block)
{
    const glm::ivec3 a = block.GetCell()->Position();
    const glm::ivec3 v = board.GetVoxel().GetCell()->Position();
    return std::max(std::abs(a.x - v.x), std::abs(a.z - v.z));
}
}

TEST(OpeningFigures, HearthPopsNineBlocksAsOneLine)
{
    TestBoard board(VoxelAlone);
    board.Settle(board.Board().GenerateFigure(12));
    board.Advance(1.0f);
    // Row z = -1 and column x = -1 are both full and share a cell: 5 + 5 - 1 = 9. Five of those
    // cells end as shards and the four outer ones hold damaged stones, which are counted although
    // they still stand.
    EXPECT_EQ(board.Board().DestroyedBlocksCount(), 9);
    EXPECT_EQ(board.Drawn(), (std::array<std::string, 5>{".sB..", "B*B..", "B*VBB", "s***s", "BsBB."}));
    ASSERT_FALSE(board.Banners().empty());
    EXPECT_EQ(board.Banners().front().code, "word hearth");
    EXPECT_EQ(board.Banners().front().scheme, MessageCanvas::ColorScheme::Purple);
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(OpeningFigures, NoOtherFigurePopsAnything)
{
    for (int index = 0; index < OpeningFigure::Count; ++index) {
        if (index == 12)
            continue;
        SCOPED_TRACE(OpeningFigure::All()[static_cast<std::size_t>(index)].code);
        TestBoard board(VoxelAlone);
        board.Settle(board.Board().GenerateFigure(index));
        std::size_t cells = 0;
        // The sum over all steps equals the number of blocks standing, which shows that no step
        // lands on a cell used by an earlier one and that nothing has popped on the way.
        for (const OpeningFigure::Step& step : OpeningFigure::All()[static_cast<std::size_t>(index)].steps)
            cells += step.cells.size();
        EXPECT_EQ(board.Board().Blocks().size(), cells);
        EXPECT_EQ(board.Board().DestroyedBlocksCount(), 0);
        EXPECT_EQ(board.Board().GetCellByPosition(0, 0)->GetBlock(), &board.GetVoxel());
    }
}

TEST(OpeningFigures, DamagedStonesBreakAtTheirFirstHit)
{
    TestBoard board(VoxelAlone);
    board.Settle(board.Board().GenerateFigure(4));
    auto& stone = static_cast<StoneBlock&>(*board.BlockAt(-1, 1));
    EXPECT_EQ(stone.Health(), StoneBlock::State::Damaged);
    // This stone is laid already damaged, so one hit is enough to break it, while a whole stone
    // needs two.
    stone.TakeDamage();
    EXPECT_EQ(stone.Health(), StoneBlock::State::Broken);
}

TEST(OpeningFigures, FrameFinishesOneSecondAfterItsStonesLand)
{
    TestBoard board(VoxelAlone);
    const float took = board.Settle(board.Board().GenerateFigure(10));
    // 0.4 s of landing, then the figure's own second.
    EXPECT_GE(took, 1.4f);
    EXPECT_LE(took, 1.4f + 6.0f / 60.0f);
    EXPECT_EQ(board.Board().Blocks().size(), 12u);
}

TEST(Strategy0, FigureThenAnnounceThenDrop)
{
    TestBoard board(VoxelAlone);
    // The first generation lays the opening figure with its banner and announces nothing.
    Generate(board);
    const std::size_t figure = board.Board().Blocks().size();
    EXPECT_GT(figure, 0u);
    EXPECT_EQ(board.Banners().size(), 1u);
    EXPECT_EQ(board.Board().NextBlock(), nullptr);

    // The second turn places nothing; it just names the next block, by its template.
    Generate(board);
    EXPECT_EQ(board.Board().Blocks().size(), figure);
    EXPECT_EQ(board.Board().NextBlock(), &board.Board().GetBlockTemplate(BlockType::Simple));

    Generate(board);
    EXPECT_EQ(board.Board().NextBlock(), nullptr);
    // The dropped block may complete a line at once, so the blocks standing and those destroyed
    // are added up before comparing with the figure plus one.
    EXPECT_EQ(board.Board().Blocks().size() + static_cast<std::size_t>(board.Board().DestroyedBlocksCount()),
              figure + 1);
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(Strategy0, SkipTurnsDropTheAnnouncedBlock)
{
    TestBoard board(VoxelAlone);
    Generate(board);
    Generate(board);
    ASSERT_NE(board.Board().NextBlock(), nullptr);
    // Writing the skip turns withdraws the pending announcement at once and not at the next
    // generation. Two generations then pass without a block, the third announces afresh and the
    // fourth drops.
    board.Board().SetStrategySkipTurns(2);
    EXPECT_EQ(board.Board().NextBlock(), nullptr);
    const std::size_t before = board.Board().Blocks().size();
    Generate(board);
    Generate(board);
    EXPECT_EQ(board.Board().Blocks().size(), before);
    EXPECT_EQ(board.Board().StrategySkipTurns(), 0);
    Generate(board);
    EXPECT_NE(board.Board().NextBlock(), nullptr);
    EXPECT_EQ(board.Board().Blocks().size(), before);
    Generate(board);
    EXPECT_EQ(board.Board().NextBlock(), nullptr);
    EXPECT_EQ(board.Board().Blocks().size() + static_cast<std::size_t>(board.Board().DestroyedBlocksCount()),
              before + 1);
}

TEST(Strategy0, ABlockDroppedOnAShardRemovesItUncredited)
{
    TestBoard board(VoxelAlone);
    board.AddShard(-2, 2);
    board.AddShard(1, 1);
    // Figure 0 puts a block on (-2, 2) but not on (1, 1). The covered shard disappears without
    // being credited, and the other stays where it lies.
    board.Settle(board.Board().GenerateFigure(0));
    EXPECT_EQ(board.ShardCells(), std::vector<glm::ivec2>{glm::ivec2(1, 1)});
    EXPECT_EQ(board.Picked(), 0);
}

TEST(DifficultySchedule, StrategiesSwapWithTheirAnnouncements)
{
    // The generation field is the number, counted from 1, of the turn in which the named strategy
    // takes over.
    struct Change {
        int generation;
        const char* strategy;
        MessageCanvas::ColorScheme scheme;
    };
    const Change changes[] = {
        {22, "Strategy1", MessageCanvas::ColorScheme::Yellow},  {52, "Strategy2", MessageCanvas::ColorScheme::Yellow},
        {102, "Strategy3", MessageCanvas::ColorScheme::Orange}, {152, "Strategy4", MessageCanvas::ColorScheme::Orange},
        {202, "Strategy5", MessageCanvas::ColorScheme::Orange}, {252, "Strategy6", MessageCanvas::ColorScheme::Red},
        {302, "Strategy7", MessageCanvas::ColorScheme::Red},
    };
    TestBoard board(VoxelAlone);
    std::vector<std::string> changedTo;
    board.Board().StrategyChanged.Add(
        [&](const Platform::Strategy& strategy) { changedTo.push_back(strategy.Name()); });
    int generation = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.strategy);
        // Stops one turn short of the change, so the name can be checked on both sides of it. For
        // the first entry 21 generations are played here and the 22nd makes the swap.
        while (generation < change.generation - 1) {
            Generate(board);
            RemoveAllBlocks(board);
            ++generation;
        }
        EXPECT_NE(board.Board().CurrentStrategy().Name(), change.strategy);
        const std::size_t banners = board.Banners().size();
        Generate(board);
        ++generation;
        EXPECT_EQ(board.Board().CurrentStrategy().Name(), change.strategy);
        ASSERT_GT(board.Banners().size(), banners);
        // Taken by the size recorded before the turn, this is the first banner the swap itself
        // produced.
        const TestBoard::Banner& banner = board.Banners()[banners];
        EXPECT_EQ(banner.type, MessageCanvas::MessageType::Level);
        EXPECT_EQ(banner.scheme, change.scheme);
        // Finding the prefix at position 0 means that the code starts with it; what follows is
        // left open.
        EXPECT_EQ(banner.code.rfind("difficult up ", 0), 0u) << banner.code;
        // The first turn of a new strategy only announces.
        EXPECT_TRUE(board.Board().Blocks().empty());
        EXPECT_NE(board.Board().NextBlock(), nullptr);
        const Template* announced = board.Board().NextBlock();
        Generate(board);
        ++generation;
        ASSERT_EQ(board.Board().Blocks().size(), 1u);
        // The block that lands comes from the very template announced the turn before, so the
        // preview shown to the player holds.
        EXPECT_EQ(board.Board().Blocks().front()->gameObject().SourceTemplate(), announced);
        RemoveAllBlocks(board);
    }
    // Read before the Clear below, so the list holds one entry for each swap in order and nothing
    // for the return to Strategy0.
    EXPECT_EQ(changedTo, (std::vector<std::string>{"Strategy1", "Strategy2", "Strategy3", "Strategy4", "Strategy5",
                                                   "Strategy6", "Strategy7"}));
    // The last swap is at 302 and one drop follows it, so the count stands at 303.
    EXPECT_EQ(board.Board().GenerationsCount(), generation);

    board.Settle(board.Board().Clear(true, true));
    EXPECT_EQ(board.Board().CurrentStrategy().Name(), "Strategy0");
    EXPECT_EQ(board.Board().GenerationsCount(), 0);
}

TEST(FamilyStrategies, LaterStrategiesNeverUseTheFourthRing)
{
    TestBoard board(VoxelAlone, 3);
    for (int generation = 0; generation < 52; ++generation) {
        Generate(board);
        RemoveAllBlocks(board);
    }
    ASSERT_EQ(board.Board().CurrentStrategy().Name(), "Strategy2");
    // With the voxel in a corner the board does have cells in ring 4, so their absence is the
    // strategy's choice and not a lack of room.
    board.PlaceVoxel(-2, -2);
    int farthest = 0;
    // Starting at generation 52, these 300 turns run on past 302, so the strategies from Strategy2
    // to Strategy7 all get to drop blocks here. The expected 3 also shows that the third ring is
    // really used.
    for (int turn = 0; turn < 300; ++turn) {
        Generate(board);
        for (const DestroyableBlock* block : board.Board().Blocks())
            farthest = std::max(farthest, RingFromVoxel(board, *block));
        RemoveAllBlocks(board);
    }
    EXPECT_EQ(farthest, 3);
}

// The farthest ring is limited by the board: 2 from the centre, 3 from (1, 0) to the column x =
// -2, and 4 from a corner. Strategy1 has to reach that limit in each case, which is how it differs
// from the later ones.
TEST(FamilyStrategies, RingsNearTheVoxel)
{
    struct RingCase {
        const char* name;
        glm::ivec2 voxel;
        int farthest;
    };
    const RingCase cases[] = {
        {"voxel in the centre", {0, 0}, 2},
        {"voxel on the inner ring", {1, 0}, 3},
        {"voxel in a corner reaches the fourth ring", {-2, -2}, 4},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(VoxelAlone, 7);
        int farthest = 0;
        // Strategy1 holds for generations 22 to 51 of a game: play that stretch of many games.
        for (int game = 0; game < 12; ++game) {
            for (int generation = 0; generation < 22; ++generation) {
                Generate(board);
                RemoveAllBlocks(board);
            }
            ASSERT_EQ(board.Board().CurrentStrategy().Name(), "Strategy1");
            // The voxel is moved after the opening stretch, while the board is empty, because each
            // Clear puts it back on the centre.
            board.PlaceVoxel(c.voxel.x, c.voxel.y);
            // These 29 turns end at generation 51, one before Strategy2 takes over. They begin
            // with the drop of the pending block, so a game gives 15 drops and the twelve games
            // 180.
            for (int turn = 22; turn < 51; ++turn) {
                Generate(board);
                for (const DestroyableBlock* block : board.Board().Blocks())
                    farthest = std::max(farthest, RingFromVoxel(board, *block));
                RemoveAllBlocks(board);
            }
            board.Settle(board.Board().Clear(true, true));
        }
        EXPECT_EQ(farthest, c.farthest);
    }
}

TEST(OpeningFigures, EveryBlockIsAnnouncedAndLands)
{
    TestBoard board(VoxelAlone);
    int generating = 0;
    int generated = 0;
    board.Board().BlocksGenerating.Add([&] { ++generating; });
    board.Board().BlocksGenerated.Add([&] { ++generated; });
    const WaitHandle figure = board.Board().GenerateFigure(6);
    // The first block is announced inside the call itself, before any frame has run, so the
    // handlers must be attached before the figure is started.
    EXPECT_EQ(generating, 1);
    EXPECT_EQ(generated, 0);
    board.Settle(figure);
    // Both events come once for each block and not once for the whole figure, which here has
    // twelve blocks.
    EXPECT_EQ(generating, 12);
    EXPECT_EQ(generated, 12);
    for (const DestroyableBlock* block : board.Board().Blocks()) {
        EXPECT_FLOAT_EQ(block->transform().Position().y, 0.0f);
        EXPECT_FLOAT_EQ(block->Alpha(), 1.0f);
    }
}

TEST(FamilyStrategies, SkipTurnsAndTheAnnouncedBlock)
{
    struct SkipCase {
        const char* name;
        bool afterDrop;  // written after a drop turn instead of after an announcement
        int skipTurns;
        // The turns after the write: n places and announces nothing, a announces, d drops one block.
        const char* turns;
    };
    // Writing zero is not the same as writing nothing: after an announcement the turns would go on
    // with a drop, but the write withdraws the block, so "adad" starts with a new announcement.
    const SkipCase cases[] = {
        {"two after an announcement", false, 2, "nnad"},
        {"two after a drop", true, 2, "nnad"},
        {"zero after an announcement announces afresh", false, 0, "adad"},
        {"zero after a drop", true, 0, "adad"},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(VoxelAlone);
        ReachStrategy1(board);
        ASSERT_EQ(board.Board().CurrentStrategy().Name(), "Strategy1");
        // Reaching Strategy1 leaves a block announced, so one more turn drops it and leaves
        // nothing pending.
        if (c.afterDrop) {
            Generate(board);
            ASSERT_EQ(board.Board().Blocks().size(), 1u);
            RemoveAllBlocks(board);
        }
        board.Board().SetStrategySkipTurns(c.skipTurns);
        EXPECT_EQ(board.Board().NextBlock(), nullptr);
        std::string turns;
        for (std::size_t turn = 0; c.turns[turn] != '\0'; ++turn) {
            Generate(board);
            const bool dropped = board.Board().Blocks().size() == 1;
            const bool announced = board.Board().NextBlock() != nullptr;
            turns += dropped && !announced ? 'd' : announced && board.Board().Blocks().empty() ? 'a' : 'n';
            // Emptying the board after each turn makes the next size of 1 mean a drop in that very
            // turn.
            RemoveAllBlocks(board);
        }
        EXPECT_EQ(turns, c.turns);
    }
}

TEST(FamilyStrategies, TheAnnouncedBlockIsStillNextWhenItsDropStarts)
{
    TestBoard board(VoxelAlone);
    ReachStrategy1(board);
    const Template* announced = board.Board().NextBlock();
    ASSERT_NE(announced, nullptr);
    std::vector<const Template*> nextWhileGenerating;
    // NextBlock is read inside the handler, since by the end of the turn it is null again. The
    // preview is therefore cleared after the drop has begun, and a listener can still tell which
    // block is coming.
    board.Board().BlocksGenerating.Add([&] { nextWhileGenerating.push_back(board.Board().NextBlock()); });
    Generate(board);
    EXPECT_EQ(nextWhileGenerating, std::vector<const Template*>{announced});
    EXPECT_EQ(board.Board().NextBlock(), nullptr);
}

TEST(Strategy0, ADropThatCompletesARowPopsItWithinTheGeneration)
{
    TestBoard board(VoxelAlone);
    Generate(board);
    Generate(board);
    // The announcement outlives the removal of the figure, so the next generation will drop a
    // block on the board as refilled below.
    RemoveAllBlocks(board);
    ASSERT_NE(board.Board().NextBlock(), nullptr);
    // Every cell but (2, 2) is full: the drop can only land there, and completes row z = 2.
    for (Cell* cell : board.Board().GetEmptyCells())
        if (cell->Position() != glm::ivec3(2, 0, 2))
            board.Board().SilientCreateBlock(BlockType::Simple, *cell);
    board.Advance(0.1f);
    const std::size_t before = board.Board().Blocks().size();
    // The 25 cells less the voxel's and (2, 2) leave 23. Several rows and columns are already full
    // by now, but quietly made lines stay until a rebuild, which the generation brings with its
    // drop.
    ASSERT_EQ(before, 23u);
    Generate(board);
    // Rows z = 2, 1, -1, -2 and the columns but x = 0: every block but none of the voxel's.
    EXPECT_EQ(board.Board().DestroyedBlocksCount(), 24);
    EXPECT_TRUE(board.Board().Blocks().empty());
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(FamilyStrategies, TheLevelBonusesAreScaledIntoTheWeightsAtEachDraw)
{
    TestBoard board(VoxelAlone);
    LevelBonuses bonuses{5, 10, -7.5f, -20, 10, 10};
    // The lambda holds a reference to the local bonuses, so changing them later reaches strategies
    // that already exist.
    Platform::Strategy::SetLevelBonusesSource([&bonuses] { return bonuses; });
    const FamilyStrategy first(board.Board(), 1);
    const FamilyStrategy last(board.Board(), 7);
    // For the first strategy the bonuses are added in full to the plain weights 85, 5 and 10: 85 +
    // 5 = 90, 5 + 10 = 15 and 10 - 7.5 = 2.5.
    EXPECT_EQ(first.BlockKindWeights(), (std::vector<float>{90, 15, 2.5f}));
    EXPECT_EQ(first.RingWeights(), (std::vector<float>{30, 30, 40, 5}));
    const std::vector<float> lastKinds = last.BlockKindWeights();
    EXPECT_FLOAT_EQ(lastKinds[0], 51.5f);
    EXPECT_FLOAT_EQ(lastKinds[1], 18.0f);
    EXPECT_FLOAT_EQ(lastKinds[2], 32.75f);
    const std::vector<float> lastRings = last.RingWeights();
    // The last strategy has three ring weights where the first has four, which is why it cannot
    // pick the fourth ring.
    ASSERT_EQ(lastRings.size(), 3u);
    EXPECT_FLOAT_EQ(lastRings[0], 84.0f);

    // A level-up counts from the next draw.
    bonuses = {};
    EXPECT_EQ(first.BlockKindWeights(), (std::vector<float>{85, 5, 10}));
    // The source is shared by all strategies and refers to a local of this test, so it is taken
    // away before that local goes out of scope.
    Platform::Strategy::SetLevelBonusesSource({});
}
