/*
 * Gives the bomb an endless idle pulse with a sound on each beat, handing the finished sequence to
 * the current IdleMotions to hold.
 */
#include "pieces/BombBlock.h"

#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "util/IdleMotions.h"

namespace {
constexpr float RestScale = 0.92f;
constexpr float PulseDuration = 0.2f;
constexpr float PulsePause = 1.0f;
}

void BombBlock::Start()
{
    // The base start must still run, as it writes the shader values and starts the wandering
    // colour point.
    ColoredDestroyableBlock::Start();
    transform().SetLocalScale(glm::vec3(RestScale));
    // 0.92 -> 1 -> 0.92 in 0.4 s with one tick, then a second's rest: 1.4 s a beat.
    ::Sequence pulse = Tweens::Sequence();
    pulse.Insert(0.0f,
                 Tweens::Scale(transform(), 1.0f, PulseDuration).SetEase(Ease::OutCirc).SetLoops(2, LoopType::Yoyo));
    pulse.InsertCallback(0.0f, [] { SoundManager::Instance().PlayBombScaleSound(); });
    pulse.AppendInterval(PulsePause);
    pulse.SetLoops(-1);
    _onDestroyTween = IdleMotions::Current().Hold(pulse);
}
