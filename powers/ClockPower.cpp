/*
 * Puts the battery's skipped turns and ticking hands on the clock skin by calling BatteryPower's
 * static routines with this component's own hands and vectors; the tweens land here, so OnDestroy
 * must kill them here.
 */
#include "powers/ClockPower.h"

#include "content/skins/ClockModel.h"
#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "powers/BatteryPower.h"

void ClockPower::BuildTemplate(GameObject& root)
{
    const Dial::Parts parts = ClockModel::Build(root);
    auto& power = root.AddComponent<ClockPower>();
    power._longArrow = parts.longArrow;
    power._shortArrow = parts.shortArrow;
}

Routine ClockPower::SuperPowerRoutine() { return BatteryPower::SkipTurnsRoutine(); }

void ClockPower::Start() { BatteryPower::StartHands(*this, _longArrow, _shortArrow, _materials, _tweens); }

void ClockPower::OnDestroy()
{
    for (Tween& tween : _tweens)
        tween.Kill();
}
