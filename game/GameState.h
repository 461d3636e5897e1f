#pragma once
#include <string>

#include "board/BoardState.h"

// A game in progress between two turns: the board, the score, the skin the voxel wears, the turns
// made, the second chance, and the random source's state, so that a game laid back from it goes on
// exactly as it would have.
struct GameState {
    BoardState board;
    int score = 0;
    std::string skin = "voxel";
    // Turns ended since the game's start (the opening generation is turn 0).
    int turns = 0;
    // The second chance has been granted (no other one this game) / it may still double the blocks.
    bool secondChanceTaken = false;
    bool secondChanceUsed = false;
    // The game's random stream (RandomStream::State).
    std::string random;
    // The game's own name: the record remembers the last game it settled, so no game is credited twice.
    std::string game;
    // The voxel is locked in or the player stopped: the game waits for its settlement (a run cut short
    // here settles it at the next start-up).
    bool ended = false;

    bool operator==(const GameState&) const = default;
};
