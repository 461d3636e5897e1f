#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "feedback/Banner.h"
#include "progression/GameSession.h"

class Bonus;

// The two counters of the game in progress: the shards collected (the score, which also pays for the
// skin's power) and the blocks destroyed. The numbers are the game session's (the game controller owns
// it; Score and DestroyedScore read it): this class holds none of its own, it shows them. A change made
// through it reaches the session at once and the counter counts to it one unit at a time with a coin
// tick; the end-of-game count-downs only move what the counter shows. Each text is rewritten at every
// change.
//
// How to wire: put it on the HUD; set the score text, the destroyed-blocks text and the destroyed-blocks
// counter's rectangle (it shakes while the counter empties); add Voxel_BonusPicked to the voxel's
// BonusPicked and Platform_DestroyedBlocksCountChanged to the board's DestroyedBlocksCountChanged. The
// coin sound is SoundManager's; the banner, with LocalizationManager's text, is raised for the scene to show.
class Scores : public SceneSingleton<Scores> {
public:
    // The coin ticks of one count are spread over this long, whatever the amount.
    static constexpr float CoinSoundsDuration = 0.5f;
    static constexpr int MaxCoinSounds = 15;
    static constexpr int MaxBlocksCoinSounds = 30;

    // The counts may take this many steps at the most, so a huge amount still counts in bounded time.
    static constexpr int MaxCountSteps = 600;

    int Score() const { return _session->Score(); }
    int DestroyedScore() const { return _session->DestroyedBlocks(); }
    // What the counters show now (they lag behind while counting, and read 0 once emptied).
    int ShownScore() const { return Shown(Counter::Score); }
    int ShownDestroyedScore() const { return Shown(Counter::Destroyed); }
    // The session shown; until the game controller gives its own, one of this counter's.
    GameSession& Session() const { return *_session; }
    void SetSession(std::shared_ptr<GameSession> session);
    bool ShowNewBestRecord() const { return _showNewBestRecord; }
    void SetShowNewBestRecord(bool show) { _showNewBestRecord = show; }

    // One shard more; the first shard past a non-zero best score is announced.
    // count: the shards the picked object carries (one per block destroyed on its cell).
    void Voxel_BonusPicked(Bonus& bonus, int count = 1);
    void Platform_DestroyedBlocksCountChanged(int count);
    // The new record's banner; the scene shows it.
    Event<const Banner&> BannerRequested;

    // Count by one unit at a time, the first at once; the handles complete when the counting ends.
    WaitHandle IncreaseScores(int value);
    WaitHandle DecreaseScores(int value);
    WaitHandle IncreaseDestroyedBlocks(int value);
    // Counts the score down to 0 over the duration.
    WaitHandle ClearScore(float duration);
    // Counts the destroyed blocks down by blocksCount over the duration while their counter shakes.
    WaitHandle ClearBlocksScore(float duration, int blocksCount);

    // The player's best score. The seam for the player data store: until one is set, nothing is saved
    // between games, so the best is 0 and no record is announced.
    int BestScore() const { return _bestScoreSource ? _bestScoreSource() : 0; }
    void SetBestScoreSource(std::function<int()> source) { _bestScoreSource = std::move(source); }

    // Scene settings.
    void SetScoreText(Text* text);
    void SetDestroyedText(Text* text);
    void SetDestroyedRect(RectTransform* rect) { _destroyedRect = rect ? &rect->gameObject() : nullptr; }

private:
    enum class Counter { Score, Destroyed };

    static std::size_t Index(Counter counter) { return counter == Counter::Score ? 0 : 1; }
    int Truth(Counter counter) const { return counter == Counter::Score ? Score() : DestroyedScore(); }
    int Shown(Counter counter) const;
    void Refresh(Counter counter);
    // The session changed: by a count of this counter's own (the lag is already set), or from outside
    // (a shard, the board, a new game), which ends any count-down shown.
    void Session_Changed(Counter counter);
    WaitHandle Count(Counter counter, int value);
    void StartCoinSounds(int count, float interval);
    Routine CountRoutine(Counter counter, long long amount);
    Routine CoinSoundsRoutine(int count, float interval);
    Tween CountDown(Counter counter, int from, int to, float duration);

    std::shared_ptr<GameSession> _session = std::make_shared<GameSession>();
    Event<int, int>::Id _scoreListener = 0;
    Event<int, int>::Id _destroyedListener = 0;
    bool _counting = false;
    // Shown = truth - lag, unless a count-down shows its own value.
    std::array<long long, 2> _lag{0, 0};
    std::array<std::optional<int>, 2> _countDown;
    Ref<Text> _scoreText;
    Ref<Text> _destroyedText;
    Ref<GameObject> _destroyedRect;  // the rectangle of this object
    bool _showNewBestRecord = true;
    std::function<int()> _bestScoreSource;

public:
    Scores();
    ~Scores() override;
};
