#pragma once
#include "board/Strategy.h"

// The opening strategy: its first turn lays one of the seventeen figures; then it drops a single
// ordinary block on a random empty cell every second turn.
class Strategy0 final : public Platform::Strategy {
public:
    using Platform::Strategy::Strategy;
    std::string Name() const override { return "Strategy0"; }

    // Lays the figure of that index (its banner, its steps) at once, as a turn of its own.
    WaitHandle LayFigure(int index);
    // The figure turn lays this figure instead of drawing one at random.
    void SetFigureIndex(int index) { _figureIndex = index; }

protected:
    TurnSequence GenerationEnumerator() override;

private:
    Routine FiguresGeneratorRoutine(int index);
    Routine GenerateBlocksRoutine(const Template& blockTemplate, int count);

    std::optional<int> _figureIndex;
};
