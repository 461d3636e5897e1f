#pragma once
#include <array>

#include "engine/tween/Sequence.h"
#include "powers/SuperPower.h"

class GameObject;

// Opens one of three gifts, a third each: one popped simple block; two popped and a detonated bomb; or
// two popped, two bombs detonated and two stones hit. Now and then the box hops and rattles.
class SurprisePower : public SuperPower {
public:
    static constexpr float StepDelay = 0.2f;
    static constexpr int IdleWaitMin = 5;
    static constexpr int IdleWaitMax = 16;  // excluded
    static constexpr float LiftY = -0.25f;
    static constexpr std::array<float, 3> GiftWeights{33.0f, 33.0f, 33.0f};

    static void BuildTemplate(GameObject& root);

    GameObject* Origin() const { return _origin; }
    GameObject* Bow() const { return _bow; }
    // The gift of the last use, 0 to 2 (-1 before the first).
    int LastGift() const { return _lastGift; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine IdleRoutine();

    GameObject* _origin = nullptr;
    GameObject* _bow = nullptr;
    ::Sequence _sequence;
    float _moveDuration = 0.25f;
    float _shakeDuration = 0.6f;
    float _rotationShakeStrenght = 10.0f;
    int _rotationShakeVibrato = 10;
    float _bowShakeStrenght = 0.05f;
    int _bowShakeVibrato = 50;
    int _lastGift = -1;
};
