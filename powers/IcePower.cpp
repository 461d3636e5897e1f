/*
 * Plays the ice block's effect as one coroutine that freezes, melts, relocates, reforms and cracks
 * in that order. The voxel changes cell only between the two halves of the melt, while it is flat
 * and transparent. The new stone and its mend are remembered from the first step, because the last
 * steps must spare the one and wait for the other.
 */
#include "powers/IcePower.h"

#include <array>
#include <vector>

#include "board/Platform.h"
#include "content/skins/IceModel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/Cell.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/ListExtensions.h"

namespace {
constexpr std::array<int, 1> Ring1{1};

// Empty cells and the voxel are left out, and the cast relies on every other block being a
// DestroyableBlock. The list is built anew on each call, so it follows the voxel after a move.
std::vector<DestroyableBlock*> Neighbours(const Platform& platform, const Cell& cell)
{
    std::vector<DestroyableBlock*> found;
    for (Cell* around : platform.GetPerimeterCells(cell, Ring1))
        if (Block* block = around->GetBlock(); block && block->Type() != BlockType::Voxel)
            found.push_back(static_cast<DestroyableBlock*>(block));
    return found;
}

Tween Fade(Voxel& voxel, float alpha)
{
    Voxel* target = &voxel;
    return Tweens::To(
        voxel, [target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, alpha,
        IcePower::MeltDuration);
}
}

void IcePower::BuildTemplate(GameObject& root)
{
    IceModel::Build(root);
    root.AddComponent<IcePower>();
}

Routine IcePower::SuperPowerRoutine()
{
    ::Voxel* voxel = Voxel();
    Platform& platform = Platform::Instance();
    if (!voxel || !voxel->GetCell())
        co_return;

    // A whole stone is no candidate, but a stone in another state is and gets replaced.
    std::vector<DestroyableBlock*> candidates;
    for (DestroyableBlock* block : Neighbours(platform, *voxel->GetCell()))
        if (block->Type() != BlockType::Stone || static_cast<StoneBlock*>(block)->Health() != StoneBlock::State::Whole)
            candidates.push_back(block);
    Ref<StoneBlock> frozen;
    WaitHandle mend;
    if (!candidates.empty()) {
        DestroyableBlock* block = ListExtensions::PopRandom(candidates);
        // The cell is read before its block is destroyed, since the new stone goes there.
        Cell& cell = *block->GetCell();
        platform.SilientDestroyBlock(*block);
        auto& stone = static_cast<StoneBlock&>(platform.SilientCreateBlock(platform.GetBlockTemplate(2), cell));
        stone.DestructImmediate(false);
        // The mend runs beside the next steps: its 1.0 s matches the 0.5 s pause plus the 0.5 s
        // melt.
        mend = stone.Mend(MendDuration);
        frozen = &stone;
    }
    co_await Wait::Seconds(FreezePause);

    Transform& body = voxel->transform();
    co_await WaitSettled(Tweens::ScaleY(body, 0.0f, MeltDuration), Fade(*voxel, 0.0f));

    // Without a free cell the voxel forms again where it was; the crack and the mend still follow.
    std::vector<Cell*> empty = platform.GetEmptyCells();
    if (!empty.empty()) {
        Cell* target = ListExtensions::PopRandom(empty);
        // The old cell is cleared before SetCell replaces it, and only if it still holds this
        // voxel.
        if (Cell* from = voxel->GetCell(); from && from->GetBlock() == voxel)
            from->SetBlock(nullptr);
        voxel->SetCell(target);
        target->SetBlock(voxel);
        const glm::ivec3 at = target->Position();
        body.SetPosition(glm::vec3(at.x, body.Position().y, at.z));
    }
    co_await WaitSettled(Tweens::ScaleY(body, 1.0f, MeltDuration), Fade(*voxel, 1.0f));

    // Whole stones may be hit this time; only the stone made above is spared.
    std::vector<DestroyableBlock*> around;
    for (DestroyableBlock* block : Neighbours(platform, *voxel->GetCell()))
        if (block != frozen.Get())
            around.push_back(block);
    if (!around.empty())
        co_await WaitSettled(TakeDamage(*ListExtensions::PopRandom(around)));

    // The mend is over unless the new stone went meanwhile; then there is nothing left to wait for.
    co_await WaitSettled(mend);
}
