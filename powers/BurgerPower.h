#pragma once
#include <array>

#include "engine/tween/Sequence.h"
#include "powers/SuperPower.h"

class GameObject;

// The burger: a hold lifts every block off the board and drops them back around the voxel by kind,
// simple blocks nearest, then bombs, then stones. While worn, its layers now and then fly apart, the
// fillings spin, and all fall back with a bounce.
class BurgerPower : public SuperPower {
public:
    static constexpr float LiftPause = 0.1f;
    static constexpr float HangTime = 0.5f;
    static constexpr float DropPause = 0.1f;
    static constexpr float IdleAt = 10.0f;
    static constexpr float IdleRiseDuration = 0.4f;
    static constexpr float IdleTurnDuration = 0.2f;
    static constexpr float IdleTurnStep = 0.1f;
    static constexpr float IdleFallAt = 10.4f;
    static constexpr float IdleFallDuration = 0.75f;
    // The heights the layers fly to: bun, meat, cheese, salad.
    static constexpr std::array<float, 4> LiftHeights{1.0f, 0.65f, 0.45f, 0.15f};

    static void BuildTemplate(GameObject& root);

    GameObject* Bun() const { return _bun; }
    GameObject* Meat() const { return _meat; }
    GameObject* Cheese() const { return _cheese; }
    GameObject* Salat() const { return _salat; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameObject* _salat = nullptr;
    GameObject* _cheese = nullptr;
    GameObject* _meat = nullptr;
    GameObject* _bun = nullptr;
    ::Sequence _sequence;
};
