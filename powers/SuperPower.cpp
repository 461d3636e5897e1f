/*
 * Runs one use of a skin's power: the score is checked against the price, the price is paid, the
 * banner goes up, and the subclass's SuperPowerRoutine is awaited before the shards are sorted
 * out. Subclasses supply just the effect and wait on several pops or detonations through
 * WaitSettled. The routines read the shared score, HUD and board singletons, so a use acts on
 * their state at that moment.
 */
#include "powers/SuperPower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/Platform.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "localisation/LocalizationManager.h"
#include "pieces/BombBlock.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "powers/PowerHud.h"
#include "progression/Scores.h"

Cell* SuperPower::VoxelCell() const
{
    const ::Voxel* voxel = Voxel();
    return voxel ? voxel->GetCell() : nullptr;
}

// A score equal to the price is enough: 10 pays for a cost of 10.
bool SuperPower::Awailable() const { return Scores::Instance().Score() >= _superPowerCost; }

void SuperPower::SetSuperPowerCost(int cost)
{
    _initialSuperPowerCost = cost;
    _superPowerCost = cost;
}

void SuperPower::ResetSuperPowerCost() { _superPowerCost = _initialSuperPowerCost; }

WaitHandle SuperPower::UseSuperPower() { return StartRoutine(UseSuperPowerRoutine()); }

// Nothing suspends between the check and the payment, so the score that was checked is the score
// that pays. A refusal shows the shortfall: with a cost of 10 and a score of 7 the message gets 3.
Routine SuperPower::UseSuperPowerRoutine()
{
    PowerHud& hud = PowerHud::Instance();
    const LocalizationManager& texts = LocalizationManager::Instance();
    if (!Awailable()) {
        SoundManager::Instance().PlayNotAllowedSound();
        VibrationManager::Instance().VibrateSoft();
        hud.ShowPowerMessage(_superPowerCost - Scores::Instance().Score());
        hud.ForceShowPowerUI();
        hud.ShowBanner(Banner{Banner::MessageType::Skill, Banner::ColorScheme::Gray128, MessageDelay,
                              texts.GetText(NotEnoughCode)});
        co_return;
    }

    // Paid before the effect runs and not given back, so an effect that finds nothing to do and
    // returns early still costs its price.
    hud.DecreaseScores(_superPowerCost);
    SoundManager::Instance().PlaySupePowerSound();
    VibrationManager::Instance().VibrateHeavy();
    hud.OnVoxelSuperPowerUsing();
    const std::string skinName = Voxel() ? Voxel()->CurrentSkinName() : std::string();
    hud.ShowBanner(Banner{Banner::MessageType::Skill, Banner::ColorScheme::LightBlue, MessageDelay,
                          texts.GetText(skinName + PowerMessageSuffix)});
    // The shards are matched against cells after the effect has ended, because blocks may still
    // change cells while it runs.
    co_await StartRoutine(SuperPowerRoutine());
    ResolveBonusesConflicts();
}

void SuperPower::ResolveBonusesConflicts()
{
    Platform& platform = Platform::Instance();
    // A copy of references, since collecting a shard may change the board while the loop runs; a
    // block that has gone by its turn reads as null and is passed over.
    std::vector<Ref<Block>> blocks(platform.Blocks().begin(), platform.Blocks().end());
    blocks.emplace_back(&platform.GetVoxel());
    for (const Ref<Block>& reference : blocks) {
        Block* block = reference.Get();
        const Cell* cell = block ? block->GetCell() : nullptr;
        if (!cell)
            continue;
        // A shard that goes is taken off the board's list at once, so look it up afresh for every block.
        const glm::ivec3 at = cell->Position();
        for (Bonus* bonus : platform.Bonuses()) {
            const glm::vec3 position = bonus->transform().Position();
            // Height is ignored and the position is rounded to the nearest cell, so a shard at x
            // 2.4 counts as lying on column 2.
            if (std::lround(position.x) == at.x && std::lround(position.z) == at.z) {
                block->CollectBonus(*bonus);
                // Leaving at once is required: the collected shard has left the list this loop
                // walks, so its iterators may no longer hold.
                break;
            }
        }
    }
}

WaitHandle SuperPower::TakeDamage(DestroyableBlock& block)
{
    if (block.Type() == BlockType::Bomb)
        return Platform::Instance().DetonateBomb(static_cast<BombBlock&>(block));
    return block.TakeDamage();
}

WaitHandle SuperPower::WaitSettled(std::vector<WaitHandle> handles)
{
    return StartRoutine(WaitSettledRoutine(std::move(handles)));
}

WaitHandle SuperPower::WaitSettled(WaitHandle first, WaitHandle second)
{
    std::vector<WaitHandle> handles;
    handles.push_back(std::move(first));
    handles.push_back(std::move(second));
    return WaitSettled(std::move(handles));
}

// Polls instead of awaiting each handle in turn, so a stopped routine counts as finished. The
// vector is taken by value and lives in the routine's own frame, whatever the caller does with its
// copy.
Routine SuperPower::WaitSettledRoutine(std::vector<WaitHandle> handles)
{
    do
        co_await Wait::NextFrame();
    while (std::any_of(handles.begin(), handles.end(), [](const WaitHandle& handle) { return handle.IsRunning(); }));
}
