#pragma once
#include "powers/SuperPower.h"

class GameObject;

// The rainbow: a hold carries the two or three whole stones nearest the voxel to the farthest empty
// cells around it. It has no idle animation.
class RainbowPower : public SuperPower {
public:
    static constexpr int MinStones = 2;
    static constexpr int MaxStones = 4;  // excluded
    static constexpr float Pause = 0.2f;
    static constexpr float HangTime = 0.5f;

    static void BuildTemplate(GameObject& root);

protected:
    Routine SuperPowerRoutine() override;
};
