/*
 * Keeps the running game's totals within range and reports changes. Score and destroyed blocks
 * change only through their setters, which store the value before raising the event, even when it
 * is unchanged.
 */
#include "progression/GameSession.h"

#include <algorithm>

void GameSession::Start() { Restore(0, 0, 0, false, false); }

void GameSession::Restore(int score, int destroyedBlocks, int turns, bool secondChanceTaken, bool secondChanceUsed)
{
    // Set before the setters below, so listeners to their events already read the restored turns
    // and flags.
    _turns = std::max(0, turns);
    _secondChanceTaken = secondChanceTaken;
    _secondChanceUsed = secondChanceUsed;
    _shardsCollected = 0;
    SetScore(std::max(0, score));
    SetDestroyedBlocks(std::max(0, destroyedBlocks));
}

void GameSession::CollectShards(int count)
{
    if (count <= 0)
        return;
    _shardsCollected = SaturatingAdd(_shardsCollected, count);
    SetScore(SaturatingAdd(_score, count));
}

// With 30 points, a price of 50 leaves 0.
void GameSession::AddScore(int value) { SetScore(std::max(0, SaturatingAdd(_score, value))); }

void GameSession::SetDestroyedBlocks(int count)
{
    const int old = _destroyedBlocks;
    _destroyedBlocks = count;
    DestroyedBlocksChanged.Invoke(old, count);
}

void GameSession::SetScore(int value)
{
    const int old = _score;
    _score = value;
    ScoreChanged.Invoke(old, value);
}
