#pragma once
#include "powers/SuperPower.h"

class GameObject;

// Freezes one neighbour into a stone, melts the voxel away and lets it form again on a random empty
// cell, then cracks one of its new neighbours. The ice block has no idle animation.
class IcePower : public SuperPower {
public:
    static constexpr float MendDuration = 1.0f;
    static constexpr float FreezePause = 0.5f;
    static constexpr float MeltDuration = 0.5f;

    static void BuildTemplate(GameObject& root);

protected:
    Routine SuperPowerRoutine() override;
};
