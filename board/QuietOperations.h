#pragma once
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "pieces/BlockType.h"

class Block;
class BoardPieces;
class Cell;
class DestroyableBlock;
class Platform;
class Template;

// The quiet operations the super powers and the tutorial use: blocks made, removed, lifted off and
// dropped at once, with no line pops, no shards, no counting and no BlockPopping (unless asked). The
// routines run on the board.
class QuietOperations {
public:
    QuietOperations(Platform& board, BoardPieces& pieces);

    DestroyableBlock& SilientCreateBlock(const Template& blockTemplate, Cell& cell);
    void SilientDestroyBlock(DestroyableBlock& block);
    WaitHandle SilientPopBlock(Block& block);
    WaitHandle SilientPopBlockAndDestroy(DestroyableBlock& block);
    WaitHandle SilientPullBlock(Block& block, Cell& cell);
    WaitHandle SilientCreateAndPullBlock(const Template& blockTemplate, Cell& cell);
    WaitHandle SilientPopAndPullBlock(Block& block, Cell& cell);
    WaitHandle SilientPopAndPullNewBlock(DestroyableBlock& oldBlock, const Template& newTemplate, Cell& cell);
    WaitHandle SilientPopAllBlocksAndDestroy(bool createBonus, bool increaseDestroyedBlocks);

private:
    Routine SilientPopBlockAndDestroyRoutine(DestroyableBlock& block);
    Routine SilientPopAndPullBlockRoutine(Block& block, Cell& cell);
    Routine SilientPopAndPullNewBlockRoutine(DestroyableBlock& oldBlock, const Template& newTemplate, Cell& cell);
    Routine SilientPopAllBlocksAndDestroyRoutine(bool createBonus, bool increaseDestroyedBlocks);

    Platform& _board;
    BoardPieces& _pieces;
};
