#pragma once
#include <array>

#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;

// The starting skin's power: the voxel lifts off and drops onto a random empty cell. Its model is a cube
// with two arrows on top that now and then push outwards and back.
class VoxelPower : public SuperPower {
public:
    static constexpr float ArrowRestX = 0.25f;
    static constexpr float ArrowPushX = 0.35f;
    static constexpr float ArrowDuration = 0.5f;
    static constexpr float IdleWaitMin = 3.0f;
    static constexpr float IdleWaitMax = 6.0f;
    static constexpr float DropHeight = 5.0f;

    // The skin's template: the power at the root, the model below it (SkinsData's builder for "VoxelPower").
    static void BuildTemplate(GameObject& root);

    GameObject* ArrowLeft() const { return _arrowLeft; }
    GameObject* ArrowRight() const { return _arrowRight; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine IdleRoutine();

    GameObject* _arrowLeft = nullptr;
    GameObject* _arrowRight = nullptr;
    std::array<Tween, 2> _tweens;
};
