#pragma once
#include <vector>

#include "board/Platform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "pieces/Direction.h"

class Block;
class BoardGrid;
class BoardPieces;
class Cell;

// Moves along a row or column: the lane closes up against the first obstacle, the blocks between are
// pushed, the shards in the lane are swept, and when the slide ends every block is put on the cell it
// really stands on. The routines run on the board.
class BlockMoves {
public:
    BlockMoves(Platform& board, const BoardGrid& grid, const BoardPieces& pieces);

    Platform::Move CalculateMove(Direction direction, const Cell& cell, bool ignoreStones, bool ignoreVoxel) const;
    bool HasMoves() const;
    Platform::MoveStart TryMove(Direction direction, Block& block, bool ignoreStones, bool ignoreVoxel);
    WaitHandle MoveBlock(Direction direction, Block& block, Cell& targetCell, std::vector<Block*> blocksToPush);
    WaitHandle MoveBlock(Block& block, Cell& cell);

private:
    Routine MoveRoutine(Block& block, Cell& target, std::vector<Block*> blocksToPush, Direction direction);

    Platform& _board;
    const BoardGrid& _grid;
    const BoardPieces& _pieces;
};
