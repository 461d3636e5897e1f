/*
 * Lifts random blocks and drops them on random empty cells, while three independent loops turn the
 * cube's layers. The effect lifts first and looks for empty cells afterwards, so the freed cells
 * count as targets. Each idle loop owns one layer and one tween slot, and OnDestroy kills whatever
 * those slots hold.
 */
#include "powers/RubickPower.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "board/Platform.h"
#include "content/skins/RubickModel.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"
#include "util/ListExtensions.h"
#include "util/SequenceExtensions.h"

void RubickPower::BuildTemplate(GameObject& root)
{
    const RubickModel::Parts parts = RubickModel::Build(root);
    root.AddComponent<RubickPower>()._origins = parts.origins;
}

void RubickPower::Start()
{
    // One routine per layer, each with its own random waits, lets the layers turn out of step. A
    // missing layer is skipped, as TurnRoutine dereferences it at once.
    for (std::size_t i = 0; i < _origins.size(); ++i)
        if (_origins[i])
            StartRoutine(TurnRoutine(i));
}

void RubickPower::OnDestroy()
{
    for (Tween& tween : _tweens)
        tween.Kill();
}

Routine RubickPower::TurnRoutine(std::size_t index)
{
    Transform& origin = _origins[index]->transform();
    while (true) {
        co_await Wait::Seconds(Random::Looks().Range(IdleWaitMin, IdleWaitMax));
        // Not under a covering screen, nor on a game left alone: the flourish waits for the player.
        if (!IdleMotions::Current().MayFlourish(Time::TimeAsDouble())) {
            co_await IdleMotions::Current().UntilMayFlourish(Time::TimeAsDouble());
            continue;
        }
        // The turn is applied on the right of the current rotation, so it goes about the layer's
        // own vertical axis. Turns add up: two of 90 degrees leave the layer at 180.
        const float degrees = Random::Looks().Range(0, 2) == 0 ? 90.0f : -90.0f;
        const glm::quat turned = origin.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
        _tweens[index] = Tweens::LocalRotateQuaternion(origin, turned, TurnDuration).SetEase(Ease::OutExpo);
        // Waiting for the tween makes the next turn start from a finished rotation.
        co_await _tweens[index];
    }
}

Routine RubickPower::SuperPowerRoutine()
{
    Platform& platform = Platform::Instance();
    std::vector<DestroyableBlock*> onBoard;
    for (DestroyableBlock* block : platform.Blocks())
        if (block && block->GetCell())
            onBoard.push_back(block);
    std::vector<DestroyableBlock*> chosen = SequenceExtensions::Shuffled(onBoard).ToList();
    // Shuffling before the cut makes this a random choice; a board with fewer than four blocks
    // lifts them all.
    if (chosen.size() > static_cast<std::size_t>(Blocks))
        chosen.resize(Blocks);
    const std::vector<Ref<DestroyableBlock>> lifted(chosen.begin(), chosen.end());
    for (DestroyableBlock* block : chosen) {
        platform.SilientPopBlock(*block);
        co_await Wait::Seconds(Pause);
    }

    // The lifted blocks' own cells are empty now, so a block may land where it stood.
    std::vector<Cell*> targets = SequenceExtensions::Shuffled(platform.GetEmptyCells()).ToList();
    // The list is already shuffled, so cutting it leaves a random set of cells, at most one per
    // lifted block.
    if (targets.size() > lifted.size())
        targets.resize(lifted.size());
    co_await Wait::Seconds(HangTime);
    for (const Ref<DestroyableBlock>& reference : lifted) {
        DestroyableBlock* block = reference.Get();
        if (!block || targets.empty())
            continue;
        // Drawing removes the cell, so no two blocks receive the same one. A block that vanished
        // meanwhile takes neither a cell nor a pause.
        Cell* cell = ListExtensions::PopRandom(targets);
        platform.SilientPullBlock(*block, *cell);
        co_await Wait::Seconds(Pause);
    }
}
