/*
 * Shows the session's score and destroyed blocks in two texts and animates their changes. Count
 * moves the session at once and books the difference as lag, which CountRoutine then pays off step
 * by step while Shown subtracts it. A count-down instead holds a value of its own, which hides
 * both truth and lag until the session changes by other means than Count. Both texts are written
 * in Refresh alone, so each path that moves a counter ends there.
 */
#include "progression/Scores.h"

#include <algorithm>
#include <limits>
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

Scores::Scores() { SetSession(_session); }

Scores::~Scores()
{
    _session->ScoreChanged.Remove(_scoreListener);
    _session->DestroyedBlocksChanged.Remove(_destroyedListener);
}

void Scores::SetSession(std::shared_ptr<GameSession> session)
{
    // A null session is ignored, so _session is never null and the other methods use it unchecked.
    if (!session)
        return;
    _session->ScoreChanged.Remove(_scoreListener);
    _session->DestroyedBlocksChanged.Remove(_destroyedListener);
    _session = std::move(session);
    _lag = {0, 0};
    _countDown = {};
    // The session may outlive this counter (the controller owns it), so the listeners hold a reference
    // that turns null with it.
    const Ref<Scores> self(*this);
    _scoreListener = _session->ScoreChanged.Add([self](int, int) {
        if (self)
            self->Session_Changed(Counter::Score);
    });
    _destroyedListener = _session->DestroyedBlocksChanged.Add([self](int, int) {
        if (self)
            self->Session_Changed(Counter::Destroyed);
    });
    Refresh(Counter::Score);
    Refresh(Counter::Destroyed);
}

void Scores::Session_Changed(Counter counter)
{
    // The flag is up only while Count calls the session. Any other change, such as a picked shard,
    // drops the held value, and the counter goes back to truth minus lag.
    if (!_counting)
        _countDown[Index(counter)].reset();
    Refresh(counter);
}

int Scores::Shown(Counter counter) const
{
    if (const std::optional<int>& down = _countDown[Index(counter)])
        return *down;
    const long long shown = static_cast<long long>(Truth(counter)) - _lag[Index(counter)];
    return static_cast<int>(
        std::clamp<long long>(shown, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Scores::Refresh(Counter counter)
{
    if (Text* text = (counter == Counter::Score ? _scoreText : _destroyedText).Get())
        text->SetText(std::to_string(Shown(counter)));
}

void Scores::Voxel_BonusPicked(Bonus&, int count)
{
    // Taken before CollectShards changes it. With a best of 10, a pick of 3 that goes from 9 to 12
    // announces the record; the next pick starts from 12 and stays silent.
    const int before = Score();
    _session->CollectShards(count);
    const int best = BestScore();
    // Only the pick that takes the score past the best announces it, not the ones after.
    if (_showNewBestRecord && best != 0 && before <= best && Score() > best)
        BannerRequested(Banner{Banner::MessageType::Level, Banner::ColorScheme::LightBlue, NewRecordDelay,
                               LocalizationManager::Instance().GetText("new record")});
}

void Scores::Platform_DestroyedBlocksCountChanged(int count) { _session->SetDestroyedBlocks(count); }

WaitHandle Scores::IncreaseScores(int value) { return Count(Counter::Score, value); }

WaitHandle Scores::DecreaseScores(int value) { return Count(Counter::Score, -value); }

WaitHandle Scores::IncreaseDestroyedBlocks(int value) { return Count(Counter::Destroyed, value); }

WaitHandle Scores::Count(Counter counter, int value)
{
    if (value == 0)
        return StartRoutine(CountRoutine(counter, 0));
    const int before = Truth(counter);
    _counting = true;
    if (counter == Counter::Score)
        _session->AddScore(value);
    else
        _session->AddDestroyedBlocks(value);
    _counting = false;
    // What the session really moved (it stops at its bounds); the counter lags by that much and counts it off.
    const long long amount = static_cast<long long>(Truth(counter)) - before;
    // Added rather than assigned, because counts may overlap and each routine takes off just what
    // its own call put on. Going from 10 to 15 makes the lag 5, so the counter still shows 10.
    _lag[Index(counter)] += amount;
    Refresh(counter);
    return StartRoutine(CountRoutine(counter, amount));
}

WaitHandle Scores::ClearScore(float duration)
{
    const int start = ShownScore();
    // Never asked for by the game; an empty counter has nothing to count and nothing to tick.
    if (start == 0) {
        // Held as a value, so that a count still running can not move the counter off 0.
        _countDown[Index(Counter::Score)] = 0;
        Refresh(Counter::Score);
        return WaitHandle::Completed();
    }
    // start is not 0 here, so the division below has a divisor. A shown score of 4 with a duration
    // of 2 gives 4 ticks 0.5 apart; a score of 100 gives 15 ticks.
    const int coins = std::min(start, MaxCoinSounds);
    StartCoinSounds(coins, duration / static_cast<float>(coins));
    return CountDown(Counter::Score, start, 0, duration).Handle();
}

Tween Scores::CountDown(Counter counter, int from, int to, float duration)
{
    // Set before the tween's first update, so the text shows the start at once. The session is not
    // touched, and the last value stays held after the tween ends.
    _countDown[Index(counter)] = from;
    Refresh(counter);
    return Tweens::To(
               *this, [from] { return from; },
               [this, counter](const int& value) {
                   _countDown[Index(counter)] = value;
                   Refresh(counter);
               },
               to, duration)
        .SetEase(Ease::Linear);
}

WaitHandle Scores::ClearBlocksScore(float duration, int blocksCount)
{
    const int start = ShownDestroyedScore();
    const int coins = std::min(blocksCount, MaxBlocksCoinSounds);
    if (coins > 0)
        StartCoinSounds(coins, duration / static_cast<float>(coins));

    ::Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, CountDown(Counter::Destroyed, start, start - blocksCount, duration));
    if (GameObject* rect = _destroyedRect.Get())
        sequence.Insert(0.0f, Tweens::ShakeAnchorPos(rect->TransformAs<RectTransform>(), duration, ShakeStrength,
                                                     ShakeVibrato, ShakeRandomness, false, false));
    sequence.SetTarget(*this);
    return sequence.Handle();
}

void Scores::SetScoreText(Text* text)
{
    _scoreText = text;
    Refresh(Counter::Score);
}

void Scores::SetDestroyedText(Text* text)
{
    _destroyedText = text;
    Refresh(Counter::Destroyed);
}

void Scores::StartCoinSounds(int count, float interval) { StartRoutine(CoinSoundsRoutine(count, interval)); }

Routine Scores::CountRoutine(Counter counter, long long amount)
{
    if (amount == 0)
        co_return;
    const long long units = amount < 0 ? -amount : amount;
    const int direction = amount < 0 ? -1 : 1;
    const int coins = static_cast<int>(std::min<long long>(units, MaxCoinSounds));
    const int steps = static_cast<int>(std::min<long long>(units, MaxCountSteps));
    const float tick = CoinSoundsDuration / static_cast<float>(coins);
    const float step = tick / static_cast<float>(steps);
    // Runs as a routine of its own, so the handle of this count does not wait for the ticks.
    StartCoinSounds(coins, tick);
    long long left = units;
    for (int i = 0; i < steps; ++i) {
        // Up to MaxCountSteps amounts count one unit a step; larger ones in even shares.
        const long long share = left / (steps - i);
        // The last step divides by 1 and takes all that is left, so the shares add up exactly. For
        // 1000 units in 600 steps, 200 steps count 1 and the other 400 count 2.
        left -= share;
        // A decrease has a negative lag, and direction -1 raises it towards 0: from 10 to 5, the
        // lag goes from -5 to -4 and the counter from 10 to 9.
        _lag[Index(counter)] -= direction * share;
        Refresh(counter);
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
        // Tick n is due at n times the interval, so the first one sounds after one interval and
        // not at once. With an interval of 0.1, a first frame ending at 0.25 plays two.
        while (played < count && elapsed >= static_cast<double>(interval) * (played + 1)) {
            SoundManager::Instance().PlayCoinSound();
            ++played;
        }
    }
}
