/*
 * Lifts the blocks off the board one by one, lets them hang, then drops them back around the
 * voxel, sorted by kind and filling the nearest free cells first. The platform does the lifting
 * and placing; the routine decides order and timing. Apart from that, Start loops an idle motion
 * in which the burger's layers rise, turn and fall back, until OnDestroy kills it.
 */
#include "powers/BurgerPower.h"

#include <algorithm>
#include <vector>

#include "board/Platform.h"
#include "content/skins/BurgerModel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"

namespace {
// Sort rank for the drop: a lower rank lands earlier and so nearer the voxel.
int KindOrder(BlockType type)
{
    switch (type) {
    case BlockType::Simple: return 0;
    case BlockType::Bomb: return 1;
    case BlockType::Stone: return 2;
    case BlockType::Voxel: break;
    }
    return 3;
}
}

void BurgerPower::BuildTemplate(GameObject& root)
{
    const BurgerModel::Parts parts = BurgerModel::Build(root);
    auto& power = root.AddComponent<BurgerPower>();
    power._salat = parts.salat;
    power._cheese = parts.cheese;
    power._meat = parts.meat;
    power._bun = parts.bun;
}

void BurgerPower::Start()
{
    // The order matters: LiftHeights is read with the same index, bun first.
    const std::array<GameObject*, 4> layers{_bun, _meat, _cheese, _salat};
    // With a layer missing there is no idle motion at all.
    if (std::find(layers.begin(), layers.end(), nullptr) != layers.end())
        return;
    _sequence = Tweens::Sequence();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Transform& layer = layers[i]->transform();
        // Read before any tween runs, so each layer falls back to the height the model gave it.
        const float rest = layer.LocalPosition().y;
        _sequence.Insert(IdleAt, Tweens::LocalMoveY(layer, LiftHeights[i], IdleRiseDuration).SetEase(Ease::OutQuart));
        _sequence.Insert(IdleFallAt, Tweens::LocalMoveY(layer, rest, IdleFallDuration).SetEase(Ease::OutBounce));
    }
    // The fillings turn half round one after another: salad, cheese, meat.
    const std::array<GameObject*, 3> fillings{_salat, _cheese, _meat};
    for (std::size_t i = 0; i < fillings.size(); ++i)
        _sequence.Insert(IdleAt + IdleTurnStep * static_cast<float>(i),
                         Tweens::LocalRotate(fillings[i]->transform(), {0.0f, 180.0f, 0.0f}, IdleTurnDuration));
    _sequence.SetLoops(-1).SetTarget(gameObject());
    IdleMotions::Current().HoldAndRest(_sequence);
}

void BurgerPower::OnDestroy() { _sequence.Kill(); }

Routine BurgerPower::SuperPowerRoutine()
{
    Platform& platform = Platform::Instance();
    const Cell* centre = VoxelCell();
    if (!centre)
        co_return;
    std::vector<DestroyableBlock*> blocks;
    // The lift below pauses between blocks, so it walks this copy instead of the platform's own
    // list. Blocks without a cell are left out.
    for (DestroyableBlock* block : platform.Blocks())
        if (block && block->GetCell())
            blocks.push_back(block);
    // A block destroyed during the pauses reads as null through its Ref and is skipped when the
    // drop order is built.
    const std::vector<Ref<DestroyableBlock>> lifted(blocks.begin(), blocks.end());
    for (DestroyableBlock* block : blocks) {
        platform.SilientPopBlock(*block);
        co_await Wait::Seconds(LiftPause);
    }
    co_await Wait::Seconds(HangTime);

    std::vector<DestroyableBlock*> ordered;
    for (const Ref<DestroyableBlock>& block : lifted)
        if (block)
            ordered.push_back(block.Get());
    // Stable, so blocks of one kind keep their lift order: stone, simple A, bomb, simple B becomes
    // A, B, bomb, stone.
    std::stable_sort(ordered.begin(), ordered.end(), [](const DestroyableBlock* a, const DestroyableBlock* b) {
        return KindOrder(a->Type()) < KindOrder(b->Type());
    });
    std::vector<Cell*> targets;
    // Asking for one ring at a time puts all free cells of ring 1 ahead of those of ring 2, and so
    // on out to 4.
    for (const int ring : {1, 2, 3, 4}) {
        const std::array<int, 1> rings{ring};
        for (Cell* cell : platform.GetPerimeterCells(*centre, rings))
            if (cell->IsEmpty())
                targets.push_back(cell);
    }
    std::size_t next = 0;
    for (DestroyableBlock* block : ordered) {
        // Stops once the free cells run out, so targets is not read past its end.
        if (next >= targets.size())
            break;
        platform.SilientPullBlock(*block, *targets[next++]);
        co_await Wait::Seconds(DropPause);
    }
}
