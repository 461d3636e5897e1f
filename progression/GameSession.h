#pragma once
#include <string>

#include "engine/core/Event.h"
#include "progression/Settlement.h"

// The numbers of the game in progress, held in one place: the score (the shards collected, less the
// powers paid, plus a second chance's bonus), the blocks destroyed, the turns made, the second chance,
// and every shard collected. The game controller owns it; the HUD's counters, the experience panel and
// the store's bank counter only show these numbers and animate between them. Every sum stops at the
// largest 32-bit number instead of wrapping.
class GameSession {
public:
    int Score() const { return _score; }
    int DestroyedBlocks() const { return _destroyedBlocks; }
    int Turns() const { return _turns; }
    bool SecondChanceTaken() const { return _secondChanceTaken; }
    bool SecondChanceUsed() const { return _secondChanceUsed; }
    int ShardsCollected() const { return _shardsCollected; }

    // A new game: everything back to 0.
    void Start();
    // A saved game laid back where it was left.
    void Restore(int score, int destroyedBlocks, int turns, bool secondChanceTaken, bool secondChanceUsed);

    void CollectShards(int count);
    // A bonus (a second chance) or, negative, a price paid; the score never goes below 0.
    void AddScore(int value);
    void SetDestroyedBlocks(int count);
    void AddDestroyedBlocks(int count) { SetDestroyedBlocks(SaturatingAdd(_destroyedBlocks, count)); }
    void EndTurn() { _turns = SaturatingAdd(_turns, 1); }
    void SetSecondChance(bool taken, bool used)
    {
        _secondChanceTaken = taken;
        _secondChanceUsed = used;
    }

    GameResult Result(std::string game) const { return {_score, _destroyedBlocks, std::move(game)}; }

    // Raised with the old and the new value at every change.
    Event<int, int> ScoreChanged;
    Event<int, int> DestroyedBlocksChanged;

private:
    void SetScore(int value);

    int _score = 0;
    int _destroyedBlocks = 0;
    int _turns = 0;
    bool _secondChanceTaken = false;
    bool _secondChanceUsed = false;
    int _shardsCollected = 0;
};
