#include "powers/PowerHud.h"

#include <vector>

#include "progression/Scores.h"
#include "screens/GameCanvas.h"
#include "util/SceneExtensions.h"

GameCanvas* PowerHud::Hud()
{
    // Looked up, never made: a HUD made on demand would have none of its parts.
    const std::vector<GameCanvas*> found = SceneExtensions::FindObjectsOfTypeInOpenScenes<GameCanvas>();
    return found.empty() ? nullptr : &GameCanvas::Instance();
}

WaitHandle PowerHud::DecreaseScores(int value)
{
    if (GameCanvas* hud = Hud())
        return hud->DecreaseScores(value);
    return Scores::Instance().DecreaseScores(value);
}

void PowerHud::OnVoxelSuperPowerUsing()
{
    if (GameCanvas* hud = Hud())
        hud->OnVoxelSuperPowerUsing();
    VoxelSuperPowerUsing();
}

void PowerHud::ShowPowerMessage(int missing)
{
    if (GameCanvas* hud = Hud())
        hud->ShowPowerMessage(missing);
    PowerMessageShown(missing);
}

void PowerHud::ForceShowPowerUI()
{
    if (GameCanvas* hud = Hud())
        hud->ForceShowPowerUI();
    PowerUIForced();
}

void PowerHud::ShowNextBlock()
{
    if (GameCanvas* hud = Hud())
        hud->ShowNextBlock();
    NextBlockShown();
}
