/*
 * Plans slides along a lane and carries them out as routines. CalculateMove only reads the grid
 * and returns a target with the blocks to push; TryMove plans and starts the routine at once,
 * while the MoveBlock overloads take a target chosen by the caller. All three end in MoveRoutine,
 * which waits for the animation and only then rewrites the cells. A plan made while a slide is
 * running therefore still reads the cells as they were before it.
 */
#include "board/BlockMoves.h"

#include <stdexcept>

#include "board/BoardGrid.h"
#include "board/BoardPieces.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"

namespace {
bool IsObstacle(const Block& block, bool ignoreStones, bool ignoreVoxel)
{
    if (block.Type() == BlockType::Voxel)
        return !ignoreVoxel;
    if (const auto* stone = dynamic_cast<const StoneBlock*>(&block))
        // A damaged stone no longer stops the lane; it is pushed like any other block.
        return !ignoreStones && stone->Health() != StoneBlock::State::Damaged;
    return false;
}
}

BlockMoves::BlockMoves(Platform& board, const BoardGrid& grid, const BoardPieces& pieces)
    : _board(board), _grid(grid), _pieces(pieces)
{
}

Platform::Move BlockMoves::CalculateMove(Direction direction, const Cell& cell, bool ignoreStones,
                                         bool ignoreVoxel) const
{
    // Example: the mover is at x = -2 going right, with a gap at -1, a block at 0, a gap at 1 and
    // a whole stone at 2. The scan counts two gaps and one block, so the mover's target is 0 and
    // the block closes up at 1.
    std::vector<Block*> blocks;
    int emptyCount = 0;
    for (const Cell* lane = _grid.GetCellNeighbour(cell, direction); lane;
         lane = _grid.GetCellNeighbour(*lane, direction)) {
        Block* block = lane->GetBlock();
        if (!block) {
            ++emptyCount;
            continue;
        }
        if (IsObstacle(*block, ignoreStones, ignoreVoxel))
            break;
        blocks.push_back(block);
    }
    // Without a gap nothing can shift, however many blocks could be pushed. The empty Move has no
    // target, which is how callers recognise that no move exists.
    if (emptyCount == 0)
        return {};
    // Gaps behind the pushed blocks count too, so the lane closes up against the obstacle.
    const Cell* target = &cell;
    // The walk can not run off the board, because the scan has already passed at least this many
    // cells in the same direction.
    for (int i = 0; i < emptyCount; ++i)
        target = _grid.GetCellNeighbour(*target, direction);
    // At least one step was taken, so the target is a neighbour that the grid returned as
    // non-const; the cast only removes the const of the local pointer.
    return {const_cast<Cell*>(target), std::move(blocks)};
}

bool BlockMoves::HasMoves() const
{
    const Voxel* voxel = _pieces.GetVoxel();
    const Cell* cell = voxel ? voxel->GetCell() : nullptr;
    if (!cell)
        return false;
    for (const Direction direction : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right})
        if (CalculateMove(direction, *cell, false, false).target)
            return true;
    return false;
}

Platform::MoveStart BlockMoves::TryMove(Direction direction, Block& block, bool ignoreStones, bool ignoreVoxel)
{
    const Cell* cell = block.GetCell();
    if (!cell)
        return {};
    Platform::Move move = CalculateMove(direction, *cell, ignoreStones, ignoreVoxel);
    // A Move with a target always carries its list, even an empty one, so the list can be
    // dereferenced below.
    if (!move.target)
        return {};
    return {true, _board.StartRoutine(MoveRoutine(block, *move.target, std::move(*move.blocksToPush), direction))};
}

WaitHandle BlockMoves::MoveBlock(Direction direction, Block& block, Cell& targetCell, std::vector<Block*> blocksToPush)
{
    return _board.StartRoutine(MoveRoutine(block, targetCell, std::move(blocksToPush), direction));
}

WaitHandle BlockMoves::MoveBlock(Block& block, Cell& cell)
{
    const Cell* from = block.GetCell();
    if (!from)
        throw std::invalid_argument("The block to move stands on no cell");
    // The cell must be a direct neighbour along x or z: a delta of (1, 0, 0) gives Right, while
    // the same cell, a diagonal or a longer step makes VectorToDirection throw.
    const glm::ivec3 delta = cell.Position() - from->Position();
    const Direction direction = BoardGrid::VectorToDirection(glm::ivec2(delta.x, delta.z));
    return _board.StartRoutine(MoveRoutine(block, cell, {}, direction));
}

Routine BlockMoves::MoveRoutine(Block& block, Cell& target, std::vector<Block*> blocksToPush, Direction direction)
{
    const auto [axis, side] = _grid.DirectionToAxisData(direction);
    // Pieces can be destroyed while the routine waits, so they are held by Ref and tested again
    // before use afterwards.
    Ref<Block> mover(block);
    Ref<Cell> from(block.GetCell());
    std::vector<Ref<Block>> pushed(blocksToPush.begin(), blocksToPush.end());
    // The shards are picked before anything moves, measured from the mover's starting cell. The
    // mover and the pushed blocks all get the same list.
    const std::vector<Bonus*> shards = from ? _pieces.BonusesAhead(*from, axis, side) : std::vector<Bonus*>{};
    for (Block* push : blocksToPush)
        push->StartCollectingBonuses(shards, axis, side);
    block.StartCollectingBonuses(shards, axis, side);
    co_await block.Move(target, blocksToPush, axis, side);
    if (!mover)
        co_return;

    // The cells still name the old places: rewrite them from where the blocks really stand.
    mover->StopCollectingBonuses();
    // Every pushed block leaves its old cell before any takes a new one, since one may land where
    // another stood. The comparison spares a cell that already names a different block.
    for (const Ref<Block>& push : pushed) {
        if (!push)
            continue;
        push->StopCollectingBonuses();
        if (Cell* old = push->GetCell(); old && old->GetBlock() == push.Get())
            old->SetBlock(nullptr);
    }
    for (const Ref<Block>& push : pushed) {
        if (!push)
            continue;
        Cell* landed = _grid.GetCellByPosition(BoardGrid::Rounded(push->transform().Position()));
        push->SetCell(landed);
        if (landed)
            landed->SetBlock(push.Get());
    }
    // The mover comes last: its target may be a cell a pushed block has just left. Its old cell is
    // cleared before the new one is written, so ending on the same cell keeps the entry.
    if (Cell* old = from.Get(); old && old->GetBlock() == mover.Get())
        old->SetBlock(nullptr);
    Cell* landed = _grid.GetCellByPosition(BoardGrid::Rounded(mover->transform().Position()));
    mover->SetCell(landed);
    if (landed)
        landed->SetBlock(mover.Get());
}
