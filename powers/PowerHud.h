#pragma once
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "game/SceneSingleton.h"

// What a super power asks of the HUD: pay the price off the score counter, refresh the cost badge, and
// tell the player how many shards are missing. The HUD's GameCanvas is still being built; until it is in
// the scene the powers call it through this seam, which forwards the payment to Scores and announces
// the rest, so the HUD can listen (and tests can see what was asked).
class PowerHud : public SceneSingleton<PowerHud> {
public:
    // Counts the score down by the price (Scores.DecreaseScores).
    WaitHandle DecreaseScores(int value);
    // A power was paid for: the badge shows the voxel's new cost.
    void OnVoxelSuperPowerUsing();
    // The player lacks `missing` shards for the power.
    void ShowPowerMessage(int missing);
    // The badge shows at once, even right after a move.
    void ForceShowPowerUI();

    Event<> VoxelSuperPowerUsing;
    Event<int> PowerMessageShown;
    Event<> PowerUIForced;
};
