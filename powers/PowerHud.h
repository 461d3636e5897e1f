#pragma once
#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "feedback/Banner.h"

// What a super power asks of the HUD: pay the price off the score counter, refresh the cost badge, tell
// the player how many shards are missing, and show the power's banner. The price is paid into Scores;
// everything else is raised as an event, which the scene hands to the HUD's GameCanvas and the
// MessageCanvas (a board without a HUD, the tutorial's or a test's, only raises them).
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
    void ShowBanner(const Banner& banner);
    // The next-block preview shows what the strategy will place now (nothing while turns are skipped).
    void ShowNextBlock();

    Event<> VoxelSuperPowerUsing;
    Event<int> PowerMessageShown;
    Event<> PowerUIForced;
    Event<const Banner&> BannerRequested;
    Event<> NextBlockShown;
};
