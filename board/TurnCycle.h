#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Platform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "feedback/Banner.h"

class BoardGrid;
class BoardPieces;
class DestroyableBlock;
class LinePops;
class QuietOperations;
class Strategy0;

// The turn cycle: each generation lets the current strategy place its blocks, lists them once they have
// landed and rebuilds; the generation step carries the difficulty schedule that swaps in harder
// strategies; a clear ends a game and prepares the next. The routines run on the board.
class TurnCycle {
public:
    TurnCycle(Platform& board, const BoardGrid& grid, BoardPieces& pieces, LinePops& pops, QuietOperations& quiet);
    ~TurnCycle();

    // A game's start: the opening strategy, no generation made.
    void Reset();

    const Platform::Strategy& CurrentStrategy() const { return *_strategy; }
    const Template* NextBlock() const;
    int StrategySkipTurns() const;
    void SetStrategySkipTurns(int turns);

    WaitHandle GenerateBlocks();
    WaitHandle GenerateFigure(int index);
    WaitHandle Clear(bool clearBlocks, bool centerVoxel);
    int GenerationsCount() const;

    // The step counter of the last generation, none before the first of a game.
    std::optional<int> GenerationStep() const { return _generatingEnumerator; }
    // The strategy the difficulty schedule puts in force at that step counter, by name, and made anew
    // for this board.
    static std::string StrategyNameAt(int step);
    std::shared_ptr<Platform::Strategy> MakeStrategyAt(int step);
    // A saved game goes on: its step counter and its strategy (made by MakeStrategyAt, restored).
    void Continue(int step, std::shared_ptr<Platform::Strategy> strategy);

private:
    void ChangeStrategy(int step);
    Routine GenerationRoutine(std::shared_ptr<Platform::Strategy> strategy, WaitHandle work);
    Routine FigureGenerationRoutine(std::shared_ptr<Strategy0> layer, int index);
    WaitHandle RegisterGenerated(std::vector<DestroyableBlock*> blocks, int clearCount);
    Routine ClearRoutine(bool clearBlocks, bool centerVoxel);
    void ShowBanner(Banner::MessageType type, Banner::ColorScheme scheme, float delay, const std::string& code);

    Platform& _board;
    const BoardGrid& _grid;
    BoardPieces& _pieces;
    LinePops& _pops;
    QuietOperations& _quiet;
    // The generation sequence is a step counter: each GenerateBlocks advances it and starts one
    // generation. None before the first generation of a game.
    std::optional<int> _generatingEnumerator;
    std::shared_ptr<Platform::Strategy> _strategy;
    // Counts clears, so that a generation still landing when the board is cleared is not registered.
    int _clearCount = 0;
};
