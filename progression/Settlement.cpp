/*
 * Works out the record after a finished game: Settle banks the score in a copy of the record and
 * leaves the levels to PourBlocks, which fills them one after another.
 */
#include "progression/Settlement.h"

#include <algorithm>
#include <limits>

int SaturatingAdd(int a, long long b)
{
    // b is clamped first, so that the sum fits a long long whatever b is.
    const long long sum = static_cast<long long>(a) +
                          std::clamp<long long>(b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PourBlocks(PlayerRecord& record, int blocks, const Levels& levels)
{
    record.level = levels.Clamp(record.level);
    int left = std::max(0, blocks);
    while (left > 0 && record.level < levels.LastIndex()) {
        const int need = levels.LevelsDatas()[static_cast<std::size_t>(record.level)].BlocksCount();
        // With needs of 30 and 50, a record at level 0 holding 20 and given 45 takes 10 here,
        // moves up and keeps 35 in level 1. The inner max stops a negative take when the record
        // already holds more than the need.
        const int take = std::min(left, std::max(0, need - record.collectedBlocks));
        left -= take;
        record.collectedBlocks += take;
        if (record.collectedBlocks < need)
            break;
        ++record.level;
        record.collectedBlocks = 0;
    }
    if (record.level >= levels.LastIndex())
        record.collectedBlocks = 0;
}

PlayerRecord Settle(const PlayerRecord& record, const GameResult& result, const Levels* levels)
{
    PlayerRecord settled = record;
    settled.totalScore = SaturatingAdd(record.totalScore, result.score);
    settled.bestScore = std::max(record.bestScore, result.score);
    if (levels)
        PourBlocks(settled, result.destroyedBlocks, *levels);
    if (!result.game.empty())
        settled.lastGame = result.game;
    return settled;
}
