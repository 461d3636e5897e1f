#pragma once
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/SceneSingleton.h"

class GameCanvas;

// What a super power asks of the HUD: pay the price off the score counter, refresh the cost badge, and
// tell the player how many shards are missing. The calls go to the HUD's GameCanvas when the scene has
// one (the game scene does); a board without a HUD (the tutorial's or a test's) pays straight into
// Scores. Every call is also announced, for listeners beside the HUD (and for tests).
class PowerHud : public SceneSingleton<PowerHud> {
public:
    // Counts the score down by the price.
    WaitHandle DecreaseScores(int value);
    // A power was paid for: the badge shows the voxel's new cost.
    void OnVoxelSuperPowerUsing();
    // The player lacks `missing` shards for the power.
    void ShowPowerMessage(int missing);
    // The badge shows at once, even right after a move.
    void ForceShowPowerUI();
    // The next-block preview shows what the strategy will place now (nothing while turns are skipped).
    void ShowNextBlock();

    Event<> VoxelSuperPowerUsing;
    Event<int> PowerMessageShown;
    Event<> PowerUIForced;
    Event<> NextBlockShown;

private:
    static GameCanvas* Hud();
};
