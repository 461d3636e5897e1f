#pragma once
#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;

// Re-types the blocks into an even mix: simple blocks, bombs, whole and damaged stones in turn. Two
// blocks of one kind make the second different; its icon turns slowly, over and over.
class YinYangPower : public SuperPower {
public:
    static constexpr float StepDelay = 0.2f;
    static constexpr float TurnDuration = 6.0f;

    static void BuildTemplate(GameObject& root);

    GameObject* Icon() const { return _icon; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DamagedStoneRoutine(DestroyableBlock& block);

    GameObject* _icon = nullptr;
    Tween _rotateTween;
};
