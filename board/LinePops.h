#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "feedback/Banner.h"
#include "pieces/Direction.h"

class Block;
class BlockMoves;
class BombBlock;
class BoardGrid;
class BoardPieces;
class Cell;
class DestroyableBlock;
class Platform;

// Full rows and columns: a line without bombs pops as a group, a line with bombs detonates them, and
// each detonation sends four blast waves that damage what they meet and set off further bombs. Every
// block destroyed is counted on the board; the routines run on the board.
class LinePops {
public:
    LinePops(Platform& board, const BoardGrid& grid, BoardPieces& pieces, const BlockMoves& moves);

    // Seconds between two steps of a blast wave.
    void SetWaveDelay(float seconds) { _waveDelay = seconds; }

    WaitHandle Rebuild();
    WaitHandle DetonateBomb(BombBlock& bomb);
    std::optional<std::vector<Block*>> CalculateBlockMovePops(Direction direction, const Block& block,
                                                              bool ignoreStonesOnMove, bool ignoreVoxelOnMove) const;

private:
    WaitHandle PopUpLine(std::vector<DestroyableBlock*> blocks);
    Routine PopUpLineRoutine(std::vector<DestroyableBlock*> blocks);
    Routine LineRoutine(std::vector<DestroyableBlock*> blocks);
    Routine BlockPopRoutine(DestroyableBlock& block, float shakeTime);
    WaitHandle PopUpCascade(const std::vector<BombBlock*>& bombs);
    Routine CascadeRoutine(std::vector<BombBlock*> bombs);
    Routine RebuildRoutine(std::vector<DestroyableBlock*> popSet);
    Routine DetonationRoutine(BombBlock& bomb);
    Routine WaveRoutine(Cell& from, Direction direction);
    void ShowBanner(Banner::MessageType type, Banner::ColorScheme scheme, float delay, const std::string& code);

    Platform& _board;
    const BoardGrid& _grid;
    BoardPieces& _pieces;
    const BlockMoves& _moves;
    float _waveDelay = 0.1f;
};
