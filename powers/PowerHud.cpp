/*
 * Passes the price on to Scores and raises an event for each other request, so callers need no
 * link to whoever listens.
 */
#include "powers/PowerHud.h"

#include "progression/Scores.h"

WaitHandle PowerHud::DecreaseScores(int value) { return Scores::Instance().DecreaseScores(value); }

void PowerHud::OnVoxelSuperPowerUsing() { VoxelSuperPowerUsing(); }

void PowerHud::ShowPowerMessage(int missing) { PowerMessageShown(missing); }

void PowerHud::ForceShowPowerUI() { PowerUIForced(); }

void PowerHud::ShowBanner(const Banner& banner) { BannerRequested(banner); }

void PowerHud::ShowNextBlock() { NextBlockShown(); }
