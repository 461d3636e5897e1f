#pragma once
#include <array>

#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;

// Pricks the voxel's neighbours: the first two to four of its front, back, left and right blocks, in
// that order, take a hit together (a bomb detonates). The cactus breathes, squashing and stretching.
class CactusPower : public SuperPower {
public:
    static constexpr int MinTargets = 2;
    static constexpr int MaxTargets = 5;  // excluded
    static constexpr float BreathScaleY = 0.9f;

    static void BuildTemplate(GameObject& root);

    GameObject* Origin() const { return _origin; }
    float Duration() const { return _duration; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameObject* _origin = nullptr;
    float _duration = 1.0f;
    std::array<Tween, 3> _tweens;
};
