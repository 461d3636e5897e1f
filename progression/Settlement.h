#pragma once
#include <string>

#include "data/PlayerRecord.h"
#include "progression/Levels.h"

// What a finished game brings to the player's record.
struct GameResult {
    // The final score (shards collected, less the powers paid, plus a second chance's bonus).
    int score = 0;
    int destroyedBlocks = 0;
    // The game's own name, remembered in the record as the last one settled.
    std::string game;
};

// The record after a game: the score goes into the bank and, when higher, becomes the best score; the
// destroyed blocks are collected towards the next level, raising it as often as they reach its need
// (the rest carried over, what is left at the maximum level lost). Every sum stops at the largest
// number the record holds instead of wrapping. Without a level table the blocks are not collected.
PlayerRecord Settle(const PlayerRecord& record, const GameResult& result, const Levels* levels);

// Only the blocks: the level and collected count after pouring blocks into them.
void PourBlocks(PlayerRecord& record, int blocks, const Levels& levels);

// a + b, held inside the 32-bit range.
int SaturatingAdd(int a, long long b);
