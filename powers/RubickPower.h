#pragma once
#include <array>

#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;

// The puzzle cube: a hold lifts up to four random blocks and drops them on random empty cells (their own
// cells among them). While worn, each of its three layers now and then turns a quarter.
class RubickPower : public SuperPower {
public:
    static constexpr int Blocks = 4;
    static constexpr float Pause = 0.2f;
    static constexpr float HangTime = 0.5f;
    static constexpr float IdleWaitMin = 3.0f;
    static constexpr float IdleWaitMax = 6.0f;
    static constexpr float TurnDuration = 1.0f;

    static void BuildTemplate(GameObject& root);

    const std::array<GameObject*, 3>& Origins() const { return _origins; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine TurnRoutine(std::size_t index);

    std::array<GameObject*, 3> _origins{};
    std::array<Tween, 3> _tweens;
};
