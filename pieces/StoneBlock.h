#pragma once
#include <vector>

#include "pieces/ColoredDestroyableBlock.h"

class GameObject;

// A stone survives one hit: the first damage only cracks it (its look fades to grey, the counter
// mark dims and a dark crack runs across its top), the second breaks and pops it. A whole stone stops lanes; a damaged one is pushed.
class StoneBlock : public ColoredDestroyableBlock {
public:
    enum class State { Whole = 0, Damaged = 1, Broken = 2 };

    State Health() const { return _health; }
    Material* CounterMaterial() const { return _counterMaterial; }
    // How much of the crack shows: 0 whole, 1 cracked.
    float CrackShown() const { return _crackShown; }
    float Saturation() const { return _saturation; }

    WaitHandle TakeDamage() override;
    WaitHandle Destruct();
    WaitHandle Destruct(float duration);
    WaitHandle Mend();
    WaitHandle Mend(float duration);
    // The damaged look at once; with takeDamage the hit counts too.
    void DestructImmediate(bool takeDamage);
    WaitHandle Pop(bool destroy) override;
    void SetAlpha(float alpha) override;
    void OnAnimateFade(float alpha) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    friend class PieceTemplates;

    WaitHandle AnimateState(float saturation, float duration);
    void SetCounterAlpha(float alpha);
    void SetCrackShown(float shown);
    WaitHandle AnimateCrack(float shown, float duration);
    float CounterAlpha() const;

    float _saturation = 0.0f;
    std::vector<Material*> _saturationMaterials;
    GameObject* _counter = nullptr;
    int _count = 0;
    Material* _counterMaterial = nullptr;
    float _counterMaterialAlphaMultiplier = 1.0f;
    GameObject* _crack = nullptr;
    Material* _crackMaterial = nullptr;
    float _crackShown = 0.0f;
    State _health = State::Whole;
};
