#pragma once
#include <optional>
#include <string>

class BoardGrid;
class BoardPieces;
class Platform;
class QuietOperations;
class TurnCycle;
struct BoardState;

// The board between two turns, and back: what stands where, the count of destroyed blocks and the
// generation's step and strategy. A state is laid only on an empty board, at once and without
// animation, and only when all of it can be laid.
class BoardSnapshot {
public:
    BoardSnapshot(Platform& board, const BoardGrid& grid, BoardPieces& pieces, TurnCycle& turns,
                  QuietOperations& quiet);

    BoardState SaveState() const;
    // The reason when the state can not be laid (nothing changed then).
    std::optional<std::string> RestoreState(const BoardState& state);

private:
    Platform& _board;
    const BoardGrid& _grid;
    BoardPieces& _pieces;
    TurnCycle& _turns;
    QuietOperations& _quiet;
};
