/*
 * Moves whole stones from near the voxel to empty cells far from it. Stones and targets are both
 * fixed before anything is lifted, and the stone list is cut to the number of targets. The stones
 * are then popped one by one, hang for a moment and come down in the same order.
 */
#include "powers/RainbowPower.h"

#include <array>
#include <vector>

#include "board/Platform.h"
#include "content/skins/RainbowModel.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "pieces/Cell.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/SequenceExtensions.h"

void RainbowPower::BuildTemplate(GameObject& root)
{
    RainbowModel::Build(root);
    root.AddComponent<RainbowPower>();
}

Routine RainbowPower::SuperPowerRoutine()
{
    const Cell* centre = VoxelCell();
    if (!centre)
        co_return;
    Platform& platform = Platform::Instance();
    std::vector<StoneBlock*> stones;
    // Rings are scanned from the inside out, so cutting the list keeps the nearest stones. With
    // five found and a count of three, the last two are dropped.
    for (const int ring : {1, 2, 3, 4}) {
        const std::array<int, 1> rings{ring};
        for (const Cell* cell : platform.GetPerimeterCells(*centre, rings))
            if (auto* stone = dynamic_cast<StoneBlock*>(cell->GetBlock());
                stone && stone->Health() == StoneBlock::State::Whole)
                stones.push_back(stone);
    }
    const auto count = static_cast<std::size_t>(Random::Range(MinStones, MaxStones));
    if (stones.size() > count)
        stones.resize(count);
    if (stones.empty())
        co_return;

    // The targets are the cells empty before any stone is lifted, farthest ring first.
    std::vector<Cell*> targets;
    // Cells are shuffled only within their ring. If ring 4 has one empty cell, the first stone
    // gets it and the second goes to ring 3.
    for (const int ring : {4, 3, 2, 1}) {
        const std::array<int, 1> rings{ring};
        std::vector<Cell*> empty;
        for (Cell* cell : platform.GetPerimeterCells(*centre, rings))
            if (cell->IsEmpty())
                empty.push_back(cell);
        for (Cell* cell : SequenceExtensions::Shuffled(empty).ToList())
            targets.push_back(cell);
    }
    if (targets.size() < stones.size())
        stones.resize(targets.size());
    if (stones.empty())
        co_return;

    const std::vector<Ref<StoneBlock>> lifted(stones.begin(), stones.end());
    for (StoneBlock* stone : stones) {
        platform.SilientPopBlock(*stone);
        co_await Wait::Seconds(Pause);
    }
    co_await Wait::Seconds(HangTime);
    // A stone gone by now uses up no target, so the index stays within the list.
    std::size_t next = 0;
    for (const Ref<StoneBlock>& reference : lifted) {
        if (StoneBlock* stone = reference.Get())
            platform.SilientPullBlock(*stone, *targets[next++]);
        co_await Wait::Seconds(Pause);
    }
}
