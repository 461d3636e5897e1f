#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"

class Bonus;
class Platform;

// What must hold on the board after every frame: every block's cell names it back, no two pieces
// share a cell, the board's block list matches the cells, no shard is counted twice, and the voxel
// stands on exactly one cell. Soak runs check it frame by frame.
class BoardInvariants {
public:
    explicit BoardInvariants(Platform& platform);

    // The violations found now, each a sentence naming the cells involved.
    std::vector<std::string> Check();
    // The board as rows of letters, top row z = +2: V voxel, s simple, b bomb, S whole stone,
    // D damaged stone, . empty; shards follow as a list.
    std::string Draw() const;

private:
    void Voxel_BonusPicked(Bonus& bonus);

    Platform& _platform;
    std::vector<Ref<Bonus>> _picked;
    std::vector<std::string> _doublePicks;
};
