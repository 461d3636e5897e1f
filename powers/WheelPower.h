#pragma once
#include <vector>

#include "engine/tween/Tween.h"
#include "powers/IdlingPower.h"

class Cell;
class GameObject;

// The wheel: a hold turns the ring of cells around the voxel one step while the wheel spins a full
// turn; every block behind the ring's last gap moves up one cell. Now and then, while worn, it hops and
// rolls a quarter turn forward and back.
class WheelPower : public IdlingPower {
public:
    static constexpr float SpinDuration = 1.0f;
    static constexpr int IdleWaitMin = 5;
    static constexpr int IdleWaitMax = 15;
    static constexpr float HopHeight = 0.25f;
    static constexpr float FirstHopDuration = 0.25f;
    static constexpr float SecondHopDuration = 0.4f;
    static constexpr float RollDuration = 0.2f;
    static constexpr float FallDuration = 0.6f;
    static constexpr float RollSoundDelay = 0.3f;
    static constexpr float BetweenRolls = 1.0f;

    static void BuildTemplate(GameObject& root);

    // The cells around the cell, clockwise seen from above, starting at a side the board lacks (so a
    // border cell gives one unbroken chain); cells off the board are left out.
    // Whether some block of the chain has a gap right after it to move into.
    static bool CanAdvance(const std::vector<Cell*>& chain);
    static std::vector<Cell*> RingCells(const Cell& centre);

protected:
    Routine SuperPowerRoutine() override;
    void OnDestroy() override;
    float IdleRestSeconds() override;
    Routine FlourishRoutine() override;

private:
    Routine RollRoutine(float hopDuration, float degrees);

    Tween _spinTween;
    Tween _hopTween;
    Tween _rollTween;
};
