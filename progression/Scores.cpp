#include "progression/Scores.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "localisation/LocalizationManager.h"

namespace {
constexpr float NewRecordDelay = 2.0f;
constexpr float ShakeStrength = 1.5f;
constexpr int ShakeVibrato = 50;
constexpr float ShakeRandomness = 90.0f;
}

void Scores::Voxel_BonusPicked(Bonus&)
{
    SetCounter(Counter::Score, _score + 1);
    const int best = BestScore();
    // Exactly one past the best: only the shard that breaks the record announces it, not the ones after.
    if (_showNewBestRecord && best != 0 && _score - best == 1)
        BannerRequested(Banner{Banner::MessageType::Level, Banner::ColorScheme::LightBlue, NewRecordDelay,
                               LocalizationManager::Instance().GetText("new record")});
}

void Scores::Platform_DestroyedBlocksCountChanged(int count) { SetCounter(Counter::Destroyed, count); }

WaitHandle Scores::IncreaseScores(int value) { return StartRoutine(CountRoutine(Counter::Score, +1, value)); }

WaitHandle Scores::DecreaseScores(int value) { return StartRoutine(CountRoutine(Counter::Score, -1, value)); }

WaitHandle Scores::IncreaseDestroyedBlocks(int value)
{
    return StartRoutine(CountRoutine(Counter::Destroyed, +1, value));
}

WaitHandle Scores::ClearScore(float duration)
{
    const int start = _score;
    // Never asked for by the game; an empty counter has nothing to count and nothing to tick.
    if (start == 0) {
        SetCounter(Counter::Score, 0);
        return WaitHandle::Completed();
    }
    const int coins = std::min(start, MaxCoinSounds);
    StartCoinSounds(coins, duration / static_cast<float>(coins));
    return Tweens::To(
               *this, [start] { return start; }, [this](const int& value) { SetCounter(Counter::Score, value); }, 0,
               duration)
        .SetEase(Ease::Linear)
        .Handle();
}

WaitHandle Scores::ClearBlocksScore(float duration, int blocksCount)
{
    const int start = _destroyedScore;
    const int coins = std::min(blocksCount, MaxBlocksCoinSounds);
    if (coins > 0)
        StartCoinSounds(coins, duration / static_cast<float>(coins));

    ::Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::To(
                              *this, [start] { return start; },
                              [this](const int& value) { SetCounter(Counter::Destroyed, value); },
                              start - blocksCount, duration)
                              .SetEase(Ease::Linear));
    if (GameObject* rect = _destroyedRect.Get())
        sequence.Insert(0.0f, Tweens::ShakeAnchorPos(rect->TransformAs<RectTransform>(), duration, ShakeStrength,
                                                     ShakeVibrato, ShakeRandomness, false, false));
    sequence.SetTarget(*this);
    return sequence.Handle();
}

void Scores::SetScoreText(Text* text)
{
    _scoreText = text;
    SetCounter(Counter::Score, _score);
}

void Scores::SetDestroyedText(Text* text)
{
    _destroyedText = text;
    SetCounter(Counter::Destroyed, _destroyedScore);
}

void Scores::SetCounter(Counter counter, int value)
{
    (counter == Counter::Score ? _score : _destroyedScore) = value;
    if (Text* text = (counter == Counter::Score ? _scoreText : _destroyedText).Get())
        text->SetText(std::to_string(value));
}

void Scores::StartCoinSounds(int count, float interval) { StartRoutine(CoinSoundsRoutine(count, interval)); }

Routine Scores::CountRoutine(Counter counter, int direction, int value)
{
    if (value <= 0)
        co_return;
    const int coins = std::min(value, MaxCoinSounds);
    const float tick = CoinSoundsDuration / static_cast<float>(coins);
    const float step = tick / static_cast<float>(value);
    StartCoinSounds(coins, tick);
    for (int i = 0; i < value; ++i) {
        // Read the counter at each step: another count may be moving it at the same time.
        SetCounter(counter, CounterValue(counter) + direction);
        co_await Wait::Seconds(step);
    }
}

Routine Scores::CoinSoundsRoutine(int count, float interval)
{
    // Ticks keep to their own schedule from the start, so that rounding each wait up to whole frames does
    // not stretch the 0.5 s; a frame that passes more than one tick plays each of them.
    const double start = Time::TimeAsDouble();
    int played = 0;
    while (played < count) {
        co_await Wait::NextFrame();
        const double elapsed = Time::TimeAsDouble() - start + Time::Epsilon;
        while (played < count && elapsed >= static_cast<double>(interval) * (played + 1)) {
            SoundManager::Instance().PlayCoinSound();
            ++played;
        }
    }
}
