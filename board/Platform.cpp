/*
 * Acts as the single front of the board: callers talk to Platform, and nearly every method passes
 * its arguments straight to the part that does the job. The parts are built in the constructor,
 * get their settings in SetSceneData, and are first used in Awake, so scene data has to arrive
 * between those two steps. Only the block templates, the animation settings, the destroyed-blocks
 * count and the shard float are handled here. Operations that take time return a WaitHandle from
 * the part, which the caller can await.
 */
#include "board/Platform.h"

#include "board/BlockMoves.h"
#include "board/BoardGrid.h"
#include "board/BoardPieces.h"
#include "board/BoardSnapshot.h"
#include "board/BoardState.h"
#include "board/LinePops.h"
#include "board/QuietOperations.h"
#include "board/Strategy.h"
#include "board/TurnCycle.h"
#include "engine/tween/Tweens.h"
#include "pieces/Cell.h"
#include "pieces/Voxel.h"

// Members are initialised in the order the header declares them, whatever order is written here,
// and each part takes references to parts made before it. Moving _grid above _pieces in the class,
// for instance, would dereference a pointer that is not set yet. Destruction runs the other way,
// so the snapshot goes first and the pieces last.
Platform::Platform()
    : _pieces(std::make_unique<BoardPieces>(*this)), _grid(std::make_unique<BoardGrid>(*_pieces)),
      _moves(std::make_unique<BlockMoves>(*this, *_grid, *_pieces)),
      _pops(std::make_unique<LinePops>(*this, *_grid, *_pieces, *_moves)),
      _quiet(std::make_unique<QuietOperations>(*this, *_pieces)),
      _turns(std::make_unique<TurnCycle>(*this, *_grid, *_pieces, *_pops, *_quiet)),
      _snapshot(std::make_unique<BoardSnapshot>(*this, *_grid, *_pieces, *_turns, *_quiet))
{
}

// Defaulted here and not in the header, because unique_ptr needs the complete part types to delete
// them and the header only forward-declares them.
Platform::~Platform() = default;

// Deals one set of scene data out to the grid, the pieces and the line pops, and keeps the rest
// here. It must run before Awake, which draws the grid lines and looks up the centre cell and the
// voxel.
void Platform::SetSceneData(const SceneData& data)
{
    _grid->SetSettings({data.container, data.material, data.width, data.cells});
    // The bonus container is needed twice: the pieces receive it here, and the board keeps its own
    // pointer below so that Start can float it.
    _pieces->SetSettings({data.bonusTemplate, data.bonusContainer, data.voxel});
    _pops->SetWaveDelay(data.waveDelay);
    _blockTemplates = data.blockTemplates;
    _animationDuration = data.animationDuration;
    _animationEase = data.animationEase;
    _moveDuration = data.moveDuration;
    _moveEase = data.moveEase;
    _blocksContainer = data.blocksContainer;
    _bonusContainer = data.bonusContainer;
}

void Platform::Awake()
{
    SceneSingleton<Platform>::Awake();
    _grid->DrawGridLines();
    _turns->Reset();
    // The voxel starts the game on the centre cell.
    if (Voxel* voxel = _pieces->GetVoxel()) {
        // Coordinates count from the middle of the board, so (0, 0) is the centre of the 5 x 5
        // field and not a corner.
        if (Cell* centre = GetCellByPosition(0, 0)) {
            // The link has two ends, and both must be set: the voxel knows its cell, and the cell
            // knows what stands on it.
            voxel->SetCell(centre);
            centre->SetBlock(voxel);
        }
        // The voxel keeps this callback, so it holds a Ref and not a bare this: once the board is
        // gone the answer is an empty list. The lambda returns by value, so each call gives a
        // copy, and changes made to it do not reach the board.
        const Ref<Platform> board(this);
        voxel->SetBoardBonuses([board] { return board ? board->Bonuses() : std::vector<Bonus*>(); });
    }
}

void Platform::Start()
{
    // The shards float up and down for the whole life of the board.
    if (_bonusContainer)
        _shardFloat = Tweens::LocalMoveY(*_bonusContainer, 0.6f, 1.0f)
                          .From(0.4f)
                          .SetEase(Ease::InOutSine)
                          .SetLoops(-1, LoopType::Yoyo);
}

// The float loops endlessly and never completes by itself, so it has to be stopped along with the
// board.
void Platform::OnDestroy() { _shardFloat.Kill(); }

const std::vector<DestroyableBlock*>& Platform::Blocks() const { return _pieces->Blocks(); }

// Hands out a reference that can be written through, so a caller that adds or removes entries
// changes the list the pieces returned; the const overload below allows reading only.
std::vector<Bonus*>& Platform::Bonuses() { return _pieces->Bonuses(); }

const std::vector<Bonus*>& Platform::Bonuses() const { return _pieces->Bonuses(); }

const Template* Platform::NextBlock() const { return _turns->NextBlock(); }

int Platform::StrategySkipTurns() const { return _turns->StrategySkipTurns(); }

void Platform::SetStrategySkipTurns(int turns) { _turns->SetStrategySkipTurns(turns); }

// The count is stored before the event is raised, so a handler that reads DestroyedBlocksCount()
// already sees the new value. The event is raised even when the count stays the same.
void Platform::SetDestroyedBlocksCount(int count)
{
    _destroyedBlocksCount = count;
    DestroyedBlocksCountChanged(count);
}

// Goes through the setter so that listeners hear of it: with 7 destroyed blocks, a value of 1
// raises the event with 8, the new total and not the increase.
void Platform::IncreaseDestroyedBlocksCount(int value) { SetDestroyedBlocksCount(_destroyedBlocksCount + value); }

// Requires a voxel in the scene data, since a reference can not stand for a missing one.
Voxel& Platform::GetVoxel() const { return *_pieces->GetVoxel(); }

const Platform::Strategy& Platform::CurrentStrategy() const { return _turns->CurrentStrategy(); }

const std::array<Cell*, Platform::FieldSize * Platform::FieldSize>& Platform::Cells() const
{
    return _grid->GetCells();
}

Cell* Platform::GetCellByPosition(int x, int z) const { return _grid->GetCellByPosition(x, z); }

Cell* Platform::GetCellByPosition(const glm::ivec3& position) const { return _grid->GetCellByPosition(position); }

Cell* Platform::GetCellNeighbour(const Cell& cell, Direction direction) const
{
    return _grid->GetCellNeighbour(cell, direction);
}

Direction Platform::VectorToDirection(const glm::ivec2& vector) { return BoardGrid::VectorToDirection(vector); }

Platform::AxisData Platform::DirectionToAxisData(Direction direction) const
{
    return _grid->DirectionToAxisData(direction);
}

std::vector<Cell*> Platform::GetEmptyCells() const { return _grid->GetEmptyCells(); }

std::vector<Cell*> Platform::GetPerimeterCells(const Cell& cell, std::span<const int> perimeters) const
{
    return _grid->GetPerimeterCells(cell, perimeters);
}

std::vector<DestroyableBlock*> Platform::GetNeighboursBlocks(const Block& block) const
{
    return _grid->GetNeighboursBlocks(block);
}

// at() checks the range: with three templates, index 3 throws std::out_of_range, and so does -1,
// which the cast turns into a huge number. The slots are null until SetSceneData fills them, so it
// has to run first.
const Template& Platform::GetBlockTemplate(int index) const
{
    return *_blockTemplates.at(static_cast<std::size_t>(index));
}

// The enum value is used directly as the index, so the templates in the scene data must stand in
// BlockType order.
const Template& Platform::GetBlockTemplate(BlockType blockType) const
{
    return GetBlockTemplate(static_cast<int>(blockType));
}

const Template& Platform::BonusTemplate() const { return _pieces->BonusTemplate(); }

// Built afresh from the current fields on each call and returned by value, so a copy already taken
// does not follow a later SetSceneData.
Platform::BlockSettings Platform::GetBlockSettings() const
{
    return {_animationDuration, _animationEase, _moveDuration, _moveEase, _blocksContainer};
}

Platform::Move Platform::CalculateMove(Direction direction, const Cell& cell, bool ignoreStones, bool ignoreVoxel) const
{
    return _moves->CalculateMove(direction, cell, ignoreStones, ignoreVoxel);
}

bool Platform::HasMoves() const { return _moves->HasMoves(); }

Platform::MoveStart Platform::TryMove(Direction direction, Block& block, bool ignoreStones, bool ignoreVoxel)
{
    return _moves->TryMove(direction, block, ignoreStones, ignoreVoxel);
}

// The list comes in by value and is moved on, so the caller's own vector is left alone unless the
// caller moves it in.
WaitHandle Platform::MoveBlock(Direction direction, Block& block, Cell& targetCell, std::vector<Block*> blocksToPush)
{
    return _moves->MoveBlock(direction, block, targetCell, std::move(blocksToPush));
}

WaitHandle Platform::MoveBlock(Block& block, Cell& cell) { return _moves->MoveBlock(block, cell); }

WaitHandle Platform::Rebuild() { return _pops->Rebuild(); }

WaitHandle Platform::DetonateBomb(BombBlock& bomb) { return _pops->DetonateBomb(bomb); }

std::optional<std::vector<Block*>> Platform::CalculateBlockMovePops(Direction direction, const Block& block,
                                                                    bool ignoreStonesOnMove,
                                                                    bool ignoreVoxelOnMove) const
{
    return _pops->CalculateBlockMovePops(direction, block, ignoreStonesOnMove, ignoreVoxelOnMove);
}

Bonus& Platform::CreateBonus(const glm::ivec3& position) { return _pieces->CreateBonus(position); }

WaitHandle Platform::GenerateBlocks() { return _turns->GenerateBlocks(); }

WaitHandle Platform::Clear(bool clearBlocks, bool centerVoxel) { return _turns->Clear(clearBlocks, centerVoxel); }

int Platform::GenerationsCount() const { return _turns->GenerationsCount(); }

WaitHandle Platform::GenerateFigure(int index) { return _turns->GenerateFigure(index); }

BoardState Platform::SaveState() const { return _snapshot->SaveState(); }

std::optional<std::string> Platform::RestoreState(const BoardState& state) { return _snapshot->RestoreState(state); }

std::string Platform::StrategyNameAt(int step) { return TurnCycle::StrategyNameAt(step); }

// Block types are turned into templates here, so the quiet operations only ever deal with
// templates.
DestroyableBlock& Platform::SilientCreateBlock(BlockType blockType, Cell& cell)
{
    return _quiet->SilientCreateBlock(GetBlockTemplate(blockType), cell);
}

DestroyableBlock& Platform::SilientCreateBlock(const Template& blockTemplate, Cell& cell)
{
    return _quiet->SilientCreateBlock(blockTemplate, cell);
}

void Platform::SilientDestroyBlock(DestroyableBlock& block) { _quiet->SilientDestroyBlock(block); }

WaitHandle Platform::SilientPopBlock(Block& block) { return _quiet->SilientPopBlock(block); }

WaitHandle Platform::SilientPopBlockAndDestroy(DestroyableBlock& block)
{
    return _quiet->SilientPopBlockAndDestroy(block);
}

WaitHandle Platform::SilientPullBlock(Block& block, Cell& cell) { return _quiet->SilientPullBlock(block, cell); }

WaitHandle Platform::SilientCreateAndPullBlock(BlockType blockType, Cell& cell)
{
    return _quiet->SilientCreateAndPullBlock(GetBlockTemplate(blockType), cell);
}

WaitHandle Platform::SilientCreateAndPullBlock(const Template& blockTemplate, Cell& cell)
{
    return _quiet->SilientCreateAndPullBlock(blockTemplate, cell);
}

WaitHandle Platform::SilientPopAndPullBlock(Block& block, Cell& cell)
{
    return _quiet->SilientPopAndPullBlock(block, cell);
}

// The new template is looked up before the routine starts, so a type out of range throws while the
// old block is still standing.
WaitHandle Platform::SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, BlockType newBlockType, Cell& cell)
{
    return _quiet->SilientPopAndPullNewBlock(oldBlock, GetBlockTemplate(newBlockType), cell);
}

WaitHandle Platform::SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, const Template& newTemplate, Cell& cell)
{
    return _quiet->SilientPopAndPullNewBlock(oldBlock, newTemplate, cell);
}

WaitHandle Platform::SilientPopAllBlocksAndDestroy(bool createBonus, bool increaseDestroyedBlocks)
{
    return _quiet->SilientPopAllBlocksAndDestroy(createBonus, increaseDestroyedBlocks);
}
