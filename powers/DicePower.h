#pragma once
#include "engine/core/Random.h"
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"
#include "powers/IdlingPower.h"

class DiceSide;
class GameObject;

// The die: a hold rolls it eight times in the air, lands it, and the number on top is how many random
// steps the voxel walks. Now and then, while worn, it hops and rolls once by itself.
class DicePower : public IdlingPower {
public:
    static constexpr float RiseHeight = 1.0f;
    static constexpr float RiseDuration = 0.125f;
    static constexpr int Rolls = 8;
    static constexpr float RollDuration = 0.15f;
    static constexpr float LandDuration = 0.5f;
    static constexpr float LandSoundDelay = 0.25f;
    static constexpr float AfterLanding = 0.25f;
    static constexpr float StepPause = 0.2f;
    static constexpr int IdleWaitMin = 8;
    static constexpr int IdleWaitMax = 25;
    static constexpr float IdleRollDuration = 0.25f;

    // The skin's template: the power at the root, the die's six faces below it.
    static void BuildTemplate(GameObject& root);

    const std::array<DiceSide*, 6>& Sides() const { return _sides; }
    // The number of the face that is highest now (the first in face order on a tie).
    int TopSide() const;

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;
    float IdleRestSeconds() override;
    Routine FlourishRoutine() override;

private:
    // Where one more quarter turn about world x or z would leave the die; the faces' corners are worked
    // out for that orientation while the die itself stays put.
    // The next face up, drawn from the given stream: the game's for the power, the looks' for the idle roll.
    glm::quat CalculateRotatedSides(RandomStream& random);
    // One roll: the corners repaint and the die turns to its next orientation; the turn's tween.
    Tween Roll(float duration, RandomStream& random);
    void PaintCorners(float duration);

    std::array<DiceSide*, 6> _sides{};
    glm::vec4 _topLeftColor{1.0f, 0.85f, 0.3f, 1.0f};
    std::array<Tween, 6> _cornerTweens;
    Tween _moveTween;
};
