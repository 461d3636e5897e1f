#pragma once
#include <array>
#include <optional>
#include <vector>

#include "board/Strategy.h"

// Strategy1 to Strategy7: every other turn they announce one block, and on the next turn drop it on a
// cell chosen by its distance from the voxel. They differ only in their weights.
class FamilyStrategy : public Platform::Strategy {
public:
    // Each weight is factor x the level bonus + the base; the fourth ring has no bonus and exists
    // only for Strategy1.
    struct Weights {
        float factor;
        std::array<float, 3> kinds;  // simple, bomb, stone
        std::array<float, 3> rings;  // ring groups 0, 1, 2
        std::optional<float> fourthRing;
    };

    FamilyStrategy(Platform& platform, const Weights& weights) : Platform::Strategy(platform), _weights(weights) {}

    std::vector<float> BlockKindWeights() const;
    std::vector<float> RingWeights() const;

protected:
    TurnSequence GenerationEnumerator() override;

private:
    Routine GenerateBlocksRoutine(const Template& blockTemplate, int count);

    Weights _weights;
};
