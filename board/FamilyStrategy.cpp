/*
 * Runs one block generator as a coroutine that takes two active turns per block: it draws a kind
 * and announces it, then, when resumed, drops that block on an empty cell. Kind and distance from
 * the voxel are both drawn from weights that mix a fixed table row with the current level's
 * bonuses. The phase, the announced template and the skip turns are kept by the base strategy, so
 * a restored generator can join the rhythm midway.
 */
#include "board/FamilyStrategy.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "pieces/Cell.h"
#include "pieces/Voxel.h"
#include "util/ListExtensions.h"
#include "util/RandomExtensions.h"

// Numbers 1 to 7 pick rows 0 to 6. Any other number makes at() throw std::out_of_range, 0
// included, because -1 wraps to a huge index.
FamilyStrategy::FamilyStrategy(Platform& platform, int number)
    : Platform::Strategy(platform), _weights(Table.at(static_cast<std::size_t>(number - 1)))
{
}

std::vector<float> FamilyStrategy::BlockKindWeights() const
{
    // The order simple, bomb, stone must match the index that BlockTemplate receives. For
    // Strategy2 a simple bonus of 10 gives 0.8 x 10 + 80 = 88.
    const LevelBonuses bonuses = CurrentLevelBonuses();
    const float f = _weights.factor;
    return {f * bonuses.simple + _weights.kinds[0], f * bonuses.bomb + _weights.kinds[1],
            f * bonuses.stone + _weights.kinds[2]};
}

std::vector<float> FamilyStrategy::RingWeights() const
{
    const LevelBonuses bonuses = CurrentLevelBonuses();
    const float f = _weights.factor;
    std::vector<float> weights{f * bonuses.perimeter1 + _weights.rings[0], f * bonuses.perimeter2 + _weights.rings[1],
                               f * bonuses.perimeter3 + _weights.rings[2]};
    if (_weights.fourthRing)
        weights.push_back(*_weights.fourthRing);
    return weights;
}

TurnSequence FamilyStrategy::GenerationEnumerator()
{
    // A restored strategy takes up its rhythm where the saved one stood.
    if (Phase() == TurnPhase::Dropped)
        while (TakeSkipTurn())
            co_yield WaitHandle();
    while (true) {
        // A strategy restored as Announced passes over the draw and goes on to drop the template
        // it already holds.
        if (Phase() != TurnPhase::Announced) {
            std::vector<float> kinds = BlockKindWeights();
            SetNextBlockTemplate(&BlockTemplate(RandomExtensions::Probability(kinds)));
            SetPhase(TurnPhase::Announced);
            co_yield WaitHandle();
        }
        if (Skipping()) {
            SetPhase(TurnPhase::Dropped);
            while (TakeSkipTurn())
                co_yield WaitHandle();
            continue;
        }
        // Skip turns written as 0 still drop the announcement: this turn announces afresh instead.
        if (!NextBlockTemplate()) {
            SetPhase(TurnPhase::Announcing);
            continue;
        }
        // The announced block stays the next one until its drop has started.
        WaitHandle drop = StartOnBoard(GenerateBlocksRoutine(*NextBlockTemplate(), 1));
        SetNextBlockTemplate(nullptr);
        SetPhase(TurnPhase::Dropped);
        co_yield drop;
        while (TakeSkipTurn())
            co_yield WaitHandle();
    }
}

Routine FamilyStrategy::GenerateBlocksRoutine(const Template& blockTemplate, int count)
{
    const Cell* voxelCell = Board().GetVoxel().GetCell();
    if (!voxelCell)
        co_return;
    const glm::ivec3 voxel = voxelCell->Position();
    // The larger of the two axis offsets, so the eight cells around the voxel are all at distance
    // 1.
    const auto distance = [](const glm::ivec3& a, const glm::ivec3& b) {
        return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z));
    };
    // Only distances that still have room form a group, nearest first.
    std::map<int, std::vector<Cell*>> byDistance;
    for (Cell* cell : Board().GetEmptyCells())
        byDistance[distance(cell->Position(), voxel)].push_back(cell);
    std::vector<std::vector<Cell*>> groups;
    for (auto& [ring, cells] : byDistance)
        groups.push_back(std::move(cells));

    const int voxelRing = distance(voxel, glm::ivec3(0));
    for (int i = 0; i < count && !groups.empty(); ++i) {
        std::vector<float> rings = RingWeights();
        // With the voxel at the centre voxelRing is 0 and only groups 0 and 1 can be used: a drawn
        // 2 becomes 1, so the outer weights add to that group.
        int group = std::clamp(RandomExtensions::Probability(rings), 0, voxelRing + 1);
        // A crowded board may have fewer groups than the drawn ring: the farthest one still has room.
        group = std::min(group, static_cast<int>(groups.size()) - 1);
        std::vector<Cell*>& cells = groups[static_cast<std::size_t>(group)];
        // The cell leaves its group, so a further block of the same call cannot draw it again.
        Cell* cell = ListExtensions::PopRandom(cells);
        if (cells.empty())
            groups.erase(groups.begin() + group);
        co_await CreateBlock(blockTemplate, *cell, AnimationDuration(), AnimationEase());
    }
}
