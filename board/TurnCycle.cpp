/*
 * Drives a game from one generation to the next. GenerateBlocks advances the step counter, swaps
 * the strategy if the schedule says so, and starts a routine that waits for the blocks to land
 * before RegisterGenerated lists them and rebuilds the lines. The clear counter links these
 * routines to ClearRoutine, which may run while blocks are still landing. Reset or Continue has to
 * supply a strategy first, because the accessors and GenerateBlocks dereference it unchecked.
 */
#include "board/TurnCycle.h"

#include "board/BoardGrid.h"
#include "board/BoardPieces.h"
#include "board/FamilyStrategy.h"
#include "board/LinePops.h"
#include "board/QuietOperations.h"
#include "board/Strategy.h"
#include "board/Strategy0.h"
#include "engine/Waits.h"
#include "engine/core/Random.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"

namespace {
constexpr float ClearStepDelay = 0.05f;

struct StrategyChange {
    int step;
    Banner::ColorScheme scheme;
    float delay;
};
// The difficulty schedule: the step counter at which each harder strategy takes over.
constexpr StrategyChange Schedule[] = {
    {20, Banner::ColorScheme::Yellow, 2.0f},  {50, Banner::ColorScheme::Yellow, 2.0f},
    {100, Banner::ColorScheme::Orange, 3.0f}, {150, Banner::ColorScheme::Orange, 3.0f},
    {200, Banner::ColorScheme::Orange, 3.0f}, {250, Banner::ColorScheme::Red, 3.0f},
    {300, Banner::ColorScheme::Red, 3.0f},
};
constexpr int DifficultUpVariants = 13;
static_assert(std::size(Schedule) == FamilyStrategy::Table.size(), "one change of the schedule per harder strategy");

// The strategy in force at that step counter: 0 for the opening one, then the family's number.
int StrategyLevelAt(int step)
{
    // Counts the thresholds already reached: step 120 has passed 20, 50 and 100, which gives level
    // 3, while step -1 gives 0.
    int level = 0;
    for (const StrategyChange& change : Schedule)
        if (step >= change.step)
            ++level;
    return level;
}

std::shared_ptr<Platform::Strategy> MakeStrategy(int level, Platform& platform)
{
    if (level == 0)
        return std::make_shared<Strategy0>(platform);
    return std::make_shared<FamilyStrategy>(platform, level);
}
}

TurnCycle::TurnCycle(Platform& board, const BoardGrid& grid, BoardPieces& pieces, LinePops& pops,
                     QuietOperations& quiet)
    : _board(board), _grid(grid), _pieces(pieces), _pops(pops), _quiet(quiet)
{
}

TurnCycle::~TurnCycle() = default;

void TurnCycle::Reset()
{
    _strategy = std::make_shared<Strategy0>(_board);
    _generatingEnumerator.reset();
}

const Template* TurnCycle::NextBlock() const { return _strategy->NextBlockTemplate(); }

int TurnCycle::StrategySkipTurns() const { return _strategy->SkipTurns(); }

void TurnCycle::SetStrategySkipTurns(int turns) { _strategy->SetSkipTurns(turns); }

void TurnCycle::ShowBanner(Banner::MessageType type, Banner::ColorScheme scheme, float delay, const std::string& code)
{
    _board.BannerRequested(Banner{type, scheme, delay, LocalizationManager::Instance().GetText(code)});
}

// Steps start at -1, so the count is the step plus 2: step -1 means one generation, step 0 means
// two.
int TurnCycle::GenerationsCount() const { return _generatingEnumerator ? *_generatingEnumerator + 2 : 0; }

WaitHandle TurnCycle::GenerateBlocks()
{
    // The first generation gets step -1, so the change at step 20 comes with the 22nd generation.
    const int step = _generatingEnumerator ? *_generatingEnumerator + 1 : -1;
    _generatingEnumerator = step;
    // The swap comes before Generate, so the harder strategy already makes this step's blocks.
    ChangeStrategy(step);
    // The routine holds its own shared pointer, which keeps this strategy alive until its blocks
    // are registered, even if a clear replaces the member meanwhile.
    return _board.StartRoutine(GenerationRoutine(_strategy, _strategy->Generate()));
}

void TurnCycle::ChangeStrategy(int step)
{
    for (int level = 1; level <= 7; ++level) {
        const StrategyChange& change = Schedule[level - 1];
        // Only an exact match swaps, so each change happens once as the counter passes it. A game
        // continued at step 60 moves on to 61 without a swap, and so must be given the right
        // strategy by Continue.
        if (change.step != step)
            continue;
        _strategy = MakeStrategy(level, _board);
        const std::string code = "difficult up " + std::to_string(Random::Range(0, DifficultUpVariants));
        ShowBanner(Banner::MessageType::Level, change.scheme, change.delay, code);
        _board.StrategyChanged(*_strategy);
        return;
    }
}

WaitHandle TurnCycle::GenerateFigure(int index)
{
    auto* opening = dynamic_cast<Strategy0*>(_strategy.get());
    // Before the first generation the figure can take the place of the random one, and it goes
    // through GenerateBlocks so that it counts as a step. Later figures use a temporary strategy
    // and leave the counter and the current strategy alone.
    if (opening && !_generatingEnumerator) {
        opening->SetFigureIndex(index);
        return GenerateBlocks();
    }
    // Past the opening turn the figure is laid on its own, registered and rebuilt like a generation.
    auto layer = std::make_shared<Strategy0>(_board);
    return _board.StartRoutine(FigureGenerationRoutine(layer, index));
}

Routine TurnCycle::FigureGenerationRoutine(std::shared_ptr<Strategy0> layer, int index)
{
    // Taken before the wait, so that a clear during the landing shows up as a difference
    // afterwards.
    const int clearCount = _clearCount;
    co_await layer->LayFigure(index);
    co_await RegisterGenerated(layer->Blocks(), clearCount);
}

Routine TurnCycle::GenerationRoutine(std::shared_ptr<Platform::Strategy> strategy, WaitHandle work)
{
    // The strategy reads the board as it is now; its blocks are only listed once they have landed.
    const int clearCount = _clearCount;
    co_await work;
    co_await RegisterGenerated(strategy->Blocks(), clearCount);
}

WaitHandle TurnCycle::RegisterGenerated(std::vector<DestroyableBlock*> blocks, int clearCount)
{
    // If the count was 2 when the generation started and a clear has made it 3, the blocks are
    // destroyed without being added to the pieces.
    if (clearCount != _clearCount) {
        // The board was cleared while these were landing: they belong to a game that has ended.
        for (DestroyableBlock* block : blocks)
            _quiet.SilientDestroyBlock(*block);
        return WaitHandle::Completed();
    }
    if (blocks.empty())
        return WaitHandle::Completed();
    // Bonuses are collected before the blocks are listed; a block without a cell skips this step
    // but is still added below.
    for (DestroyableBlock* block : blocks)
        if (const Cell* cell = block->GetCell())
            _pieces.CollectBonusesUnder(*cell);
    _pieces.AddBlocks(blocks);
    return _pops.Rebuild();
}

WaitHandle TurnCycle::Clear(bool clearBlocks, bool centerVoxel)
{
    return _board.StartRoutine(ClearRoutine(clearBlocks, centerVoxel));
}

Routine TurnCycle::ClearRoutine(bool clearBlocks, bool centerVoxel)
{
    // Raised before the first wait, so a generation that lands midway through the clear is already
    // recognised as stale.
    ++_clearCount;
    _pieces.SetClearing(true);
    if (clearBlocks)
        _board.SetDestroyedBlocksCount(0);
    // The front is read afresh after each delay, since the list can change meanwhile. The loop
    // ends only because popped blocks leave the list.
    while (!_pieces.Blocks().empty()) {
        _pieces.Blocks().front()->Pop(true);
        co_await Wait::Seconds(ClearStepDelay);
    }
    // Bonuses come after the blocks, so those that appear while blocks pop are removed too.
    while (!_pieces.Bonuses().empty()) {
        _pieces.Bonuses().front()->Pop(true);
        co_await Wait::Seconds(ClearStepDelay);
    }
    Cell* centre = _grid.GetCellByPosition(0, 0);
    Voxel* const voxel = _pieces.GetVoxel();
    if (centerVoxel && voxel && centre) {
        // A voxel away from the centre is popped, moved while it is out, then pulled back in; one
        // already there skips the animation.
        if (voxel->GetCell() != centre) {
            co_await voxel->Pop(false);
            voxel->transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
            co_await voxel->Pull();
        }
        // The old cell is emptied only if it still holds the voxel, so another block there keeps
        // its place.
        if (Cell* old = voxel->GetCell(); old && old->GetBlock() == voxel)
            old->SetBlock(nullptr);
        voxel->SetCell(centre);
        centre->SetBlock(voxel);
    }
    if (voxel)
        voxel->ResetSuperPowerCost();
    // The next game starts again at step -1 with the opening strategy; until this point the old
    // strategy stays current through the waits.
    _generatingEnumerator.reset();
    _strategy = std::make_shared<Strategy0>(_board);
    _board.StrategyChanged(*_strategy);
    _pieces.SetClearing(false);
}

std::string TurnCycle::StrategyNameAt(int step)
{
    const int level = StrategyLevelAt(step);
    // Level 0 has no table row, so levels 1 to 7 map to rows 0 to 6: step 60 is level 2, row 1.
    return level == 0 ? "Strategy0" : FamilyStrategy::Table[static_cast<std::size_t>(level - 1)].name;
}

std::shared_ptr<Platform::Strategy> TurnCycle::MakeStrategyAt(int step)
{
    return MakeStrategy(StrategyLevelAt(step), _board);
}

void TurnCycle::Continue(int step, std::shared_ptr<Platform::Strategy> strategy)
{
    // This is the step of the last generation made: continuing at 19 makes the next one step 20,
    // which triggers the first change.
    _generatingEnumerator = step;
    _strategy = std::move(strategy);
}
