#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/SceneSingleton.h"
#include "feedback/Banner.h"

class Bonus;

// The two counters of the game in progress: the shards collected (the score, which also pays for the
// skin's power) and the blocks destroyed. Both count up and down one unit at a time with a coin tick,
// and each rewrites its text at every change.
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

    int Score() const { return _score; }
    int DestroyedScore() const { return _destroyedScore; }
    bool ShowNewBestRecord() const { return _showNewBestRecord; }
    void SetShowNewBestRecord(bool show) { _showNewBestRecord = show; }

    // One shard more; the first shard past a non-zero best score is announced.
    void Voxel_BonusPicked(Bonus& bonus);
    void Platform_DestroyedBlocksCountChanged(int count);
    // The new record's banner; the scene shows it.
    Event<const Banner&> BannerRequested;

    // Count by one unit at a time, the first at once; the handles complete when the counting ends.
    WaitHandle IncreaseScores(int value);
    WaitHandle DecreaseScores(int value);
    WaitHandle IncreaseDestroyedBlocks(int value);
    // The score of a game that goes on where it was left, set at once without coin ticks.
    void RestoreScore(int score) { SetCounter(Counter::Score, score); }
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

    void SetCounter(Counter counter, int value);
    int CounterValue(Counter counter) const { return counter == Counter::Score ? _score : _destroyedScore; }
    void StartCoinSounds(int count, float interval);
    Routine CountRoutine(Counter counter, int direction, int value);
    Routine CoinSoundsRoutine(int count, float interval);

    Ref<Text> _scoreText;
    int _score = 0;
    Ref<Text> _destroyedText;
    int _destroyedScore = 0;
    Ref<GameObject> _destroyedRect;  // the rectangle of this object
    bool _showNewBestRecord = true;
    std::function<int()> _bestScoreSource;
};
