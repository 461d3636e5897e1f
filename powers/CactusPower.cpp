/*
 * Damages a few of the blocks next to the voxel at once and keeps the skin's model breathing.
 * BuildTemplate hands the power the part to animate; Start hangs three endless scale tweens on it,
 * which OnDestroy kills.
 */
#include "powers/CactusPower.h"

#include <algorithm>
#include <vector>

#include "board/Platform.h"
#include "content/skins/CactusModel.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"

void CactusPower::BuildTemplate(GameObject& root)
{
    const CactusModel::Parts parts = CactusModel::Build(root);
    root.AddComponent<CactusPower>()._origin = parts.origin;
}

Routine CactusPower::SuperPowerRoutine()
{
    // The upper bound is excluded, so n is 2, 3 or 4; with n = 4 and three neighbours, all three
    // are hit.
    const int n = Random::Range(MinTargets, MaxTargets);
    if (!Voxel())
        co_return;
    std::vector<DestroyableBlock*> neighbours = Platform::Instance().GetNeighboursBlocks(*Voxel());
    // The first n in the board's order, never a random pick among them.
    neighbours.resize(std::min(neighbours.size(), static_cast<std::size_t>(n)));
    std::vector<WaitHandle> hits;
    for (DestroyableBlock* block : neighbours)
        hits.push_back(TakeDamage(*block));
    // The handles are gathered first and awaited together, so no hit waits for another to settle.
    if (!hits.empty())
        co_await WaitSettled(std::move(hits));
}

void CactusPower::Start()
{
    if (!_origin)
        return;
    Transform& origin = _origin->transform();
    auto breathe = [](Tween tween) {
        return IdleMotions::Current().HoldAndRest(tween.SetEase(Ease::InOutBack).SetLoops(-1, LoopType::Yoyo));
    };
    _tweens[0] = breathe(Tweens::ScaleY(origin, BreathScaleY, _duration));
    _tweens[1] = breathe(Tweens::ScaleX(origin, 1.0f, _duration));
    _tweens[2] = breathe(Tweens::ScaleZ(origin, 1.0f, _duration));
}

void CactusPower::OnDestroy()
{
    for (Tween& tween : _tweens)
        tween.Kill();
}
