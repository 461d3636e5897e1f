#pragma once
#include "engine/routine/WaitHandle.h"

// The skin store's bank counter, which counts the crystal bank up while the game's score empties into it.
// It holds no number of its own: the bank is the player record's (DataManager), settled before the count.
// The store screen gives itself to the game controller through SetBankCounter; until then the score just
// empties.
class BankCounter {
public:
    virtual ~BankCounter() = default;
    virtual WaitHandle OpenTotalScore() = 0;
    virtual WaitHandle AnimateTotalScoreTo(int score, float duration) = 0;
    virtual WaitHandle CloseTotalScore() = 0;
};
