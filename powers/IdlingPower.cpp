#include "powers/IdlingPower.h"

#include "engine/core/Time.h"
#include "feedback/SoundManager.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"

void IdlingPower::Start() { StartIdling(); }

void IdlingPower::StartIdling()
{
    _idleRoutine.Stop();
    // Set before the loop starts, since the loop tests it first and would otherwise end at once.
    _idleActiveState = true;
    _idleRoutine = StartRoutine(IdleRoutine());
}

Routine IdlingPower::IdleRoutine()
{
    while (_idleActiveState) {
        _isIdleAnimationStarted = false;
        co_await Wait::Seconds(IdleRestSeconds());
        // Not under a covering screen, nor on a game left alone: the flourish waits for the player.
        if (!IdleMotions::Current().MayFlourish(Time::TimeAsDouble())) {
            co_await IdleMotions::Current().UntilMayFlourish(Time::TimeAsDouble());
            continue;
        }
        _isIdleAnimationStarted = true;
        co_await StartRoutine(FlourishRoutine());
    }
    _isIdleAnimationStarted = false;
}

WaitHandle IdlingPower::StopIdling() { return StartRoutine(StopIdlingRoutine()); }

Routine IdlingPower::StopIdlingRoutine()
{
    _idleActiveState = false;
    if (_isIdleAnimationStarted && _idleRoutine.IsRunning()) {
        // The flourish lands first; the loop then sees the flag and ends.
        co_await _idleRoutine;
        co_return;
    }
    _idleRoutine.Stop();
    _isIdleAnimationStarted = false;
}

void IdlingPower::PlayDiceSoundAfter(float seconds) { StartRoutine(DiceSoundRoutine(seconds)); }

Routine IdlingPower::DiceSoundRoutine(float seconds)
{
    co_await Wait::Seconds(seconds);
    SoundManager::Instance().PlayDiceSound();
}
