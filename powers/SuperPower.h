#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "pieces/Voxel.h"

class Cell;
class DestroyableBlock;

// The power a skin carries, on the root of the skin copy the voxel wears. A use checks the price against
// the score, pays it, announces the power and runs the subclass's effect; shards left under blocks by
// the effect are settled afterwards. Without enough score the use is refused and nothing runs.
class SuperPower : public Component, public Voxel::SkinPower {
public:
    ::Voxel* Voxel() const { return _voxel.Get(); }
    void SetVoxel(::Voxel* voxel) override { _voxel = voxel; }
    // The cell the wearing voxel stands on; null without a voxel or while it is off the board.
    Cell* VoxelCell() const;

    int SuperPowerCost() const override { return _superPowerCost; }
    // Enough score to pay for one use.
    bool Awailable() const override;

    // The price given when the skin is installed; a reset comes back to it.
    void SetSuperPowerCost(int cost) override;
    void ResetSuperPowerCost() override;

    // Pays and runs the effect, or refuses; the handle completes when either has ended.
    WaitHandle UseSuperPower() override;

    // The key of the banner shown when a power of that skin fires.
    static constexpr const char* PowerMessageSuffix = " skin power short";
    static constexpr const char* NotEnoughCode = "word not enough crystals";
    static constexpr float MessageDelay = 2.0f;

protected:
    virtual Routine SuperPowerRoutine() = 0;

    // Effects drop blocks onto cells without sweeping: the first shard under each block (then under the
    // voxel) is picked up by the voxel, or lost under any other block.
    void ResolveBonusesConflicts();
    // A bomb detonates; any other block takes its own hit.
    WaitHandle TakeDamage(DestroyableBlock& block);
    // Until every handle has completed or stopped: a pop whose block a blast took, or a flight killed
    // on the way, must not hold the power for ever (a delay of one frame when all are done already).
    WaitHandle WaitSettled(std::vector<WaitHandle> handles);
    WaitHandle WaitSettled(WaitHandle first, WaitHandle second = {});

private:
    Routine UseSuperPowerRoutine();
    static Routine WaitSettledRoutine(std::vector<WaitHandle> handles);

    Ref<::Voxel> _voxel;
    int _initialSuperPowerCost = 0;
    int _superPowerCost = 0;
};
