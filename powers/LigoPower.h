#pragma once
#include "engine/tween/Sequence.h"
#include "powers/SuperPower.h"

class GameObject;

// The brick: a hold makes the one block move that pops the most (or, when none pops anything, a random
// move of a random block). Whole stones never move. While worn, the brick's top now and then lifts and
// wiggles.
class LigoPower : public SuperPower {
public:
    static constexpr float IdlePause = 10.0f;
    static constexpr float TopLiftHeight = 1.0f;
    static constexpr float TopTurn = 10.0f;
    static constexpr float IdleStepDuration = 0.4f;

    static void BuildTemplate(GameObject& root);

    GameObject* Top() const { return _top; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameObject* _top = nullptr;
    ::Sequence _sequence;
};
