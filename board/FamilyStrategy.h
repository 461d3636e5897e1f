#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/Strategy.h"

// Strategy1 to Strategy7: every other turn they announce one block, and on the next turn drop it on a
// cell chosen by its distance from the voxel. They differ only in their row of weights.
class FamilyStrategy final : public Platform::Strategy {
public:
    // Each weight is factor x the level bonus + the base; the fourth ring has no bonus and exists
    // only for Strategy1.
    struct Weights {
        const char* name;
        float factor;
        std::array<float, 3> kinds;  // simple, bomb, stone
        std::array<float, 3> rings;  // ring groups 0, 1, 2
        std::optional<float> fourthRing;
    };
    // Row k - 1 is Strategy k: later rows bring more bombs and stones and drop closer to the voxel,
    // while the level bonuses count for less.
    static constexpr std::array<Weights, 7> Table = {{
        {"Strategy1", 1.0f, {85, 5, 10}, {50, 20, 30}, 5.0f},
        {"Strategy2", 0.8f, {80, 8, 12}, {55, 22, 23}, std::nullopt},
        {"Strategy3", 0.7f, {75, 9, 16}, {60, 25, 15}, std::nullopt},
        {"Strategy4", 0.6f, {70, 10, 20}, {65, 25, 10}, std::nullopt},
        {"Strategy5", 0.5f, {60, 13, 27}, {75, 17, 8}, std::nullopt},
        {"Strategy6", 0.4f, {55, 13, 32}, {85, 10, 5}, std::nullopt},
        {"Strategy7", 0.3f, {50, 15, 35}, {90, 6, 4}, std::nullopt},
    }};

    // The strategy of that number, 1 to 7.
    FamilyStrategy(Platform& platform, int number);

    std::string Name() const override { return _weights.name; }
    bool AnnouncesBlocks() const override { return true; }
    std::vector<float> BlockKindWeights() const;
    std::vector<float> RingWeights() const;

protected:
    TurnSequence GenerationEnumerator() override;

private:
    Routine GenerateBlocksRoutine(const Template& blockTemplate, int count);

    const Weights& _weights;
};
