#pragma once
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "powers/SuperPower.h"

// The idle protocol of the powers whose effect moves the same object their idle flourish moves (the die
// and the wheel). The loop rests, then plays one flourish; the effect first asks it to stop and waits for
// a flourish under way to land, or stops the loop while it rests, so the two never fight over the model.
class IdlingPower : public SuperPower {
public:
    bool IdleActive() const { return _idleActiveState; }
    bool IsIdleAnimationStarted() const { return _isIdleAnimationStarted; }

protected:
    // The rest before each flourish, drawn afresh every time, and the flourish itself.
    virtual float IdleRestSeconds() = 0;
    virtual Routine FlourishRoutine() = 0;

    void StartIdling();
    // Completes once the model is free for the effect.
    WaitHandle StopIdling();

    void Start() override;
    // The die's knock a little later, without holding up the caller (landings and rolls).
    void PlayDiceSoundAfter(float seconds);

private:
    Routine IdleRoutine();
    Routine StopIdlingRoutine();
    Routine DiceSoundRoutine(float seconds);

    bool _idleActiveState = false;
    WaitHandle _idleRoutine;
    bool _isIdleAnimationStarted = false;
};
