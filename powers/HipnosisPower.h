#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "powers/SuperPower.h"

class GameObject;
class MeshRenderer;

// The spiral cube: a hold makes the one to three whole stones nearest the voxel slide a random way
// they can go (pushing stones and the voxel too). Its three spiral faces scroll for as long as it is worn.
class HipnosisPower : public SuperPower {
public:
    static constexpr float ScrollDuration = 2.0f;
    static constexpr float StonePause = 0.2f;
    static constexpr int MinStones = 1;
    static constexpr int MaxStones = 4;  // excluded

    static void BuildTemplate(GameObject& root);

    MeshRenderer* LeftRenderer() const { return _leftRenderer.Get(); }
    MeshRenderer* RightRenderer() const { return _rightRenderer.Get(); }
    MeshRenderer* TopRenderer() const { return _topRenderer.Get(); }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    Ref<MeshRenderer> _leftRenderer;
    glm::vec2 _leftOffset{1.0f, 0.0f};
    Ref<MeshRenderer> _rightRenderer;
    glm::vec2 _rightOffset{-1.0f, 0.0f};
    Ref<MeshRenderer> _topRenderer;
    glm::vec2 _topOffset{0.0f, 1.0f};
    std::array<Tween, 3> _tweens;
};
