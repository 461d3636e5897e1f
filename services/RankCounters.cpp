/*
 * Maps a score to one block per level by shifting it right by 0, 8 and 16 bits, both to change the
 * counters and to choose which to sum.
 */
#include "services/RankCounters.h"

#include <algorithm>
#include <map>
#include <utility>

std::vector<RankCounters::Change> RankCounters::Changes(std::optional<std::int64_t> before, std::int64_t after)
{
    std::map<std::pair<int, std::int64_t>, std::int64_t> deltas;
    for (int level = 0; level < Levels; ++level) {
        const int shift = level * Shift;
        if (before)
            deltas[{level, *before >> shift}] -= 1;
        // A block the player stays in nets to 0 and is left out: going from 100 to 300 changes
        // scores 100 and 300 and blocks 0 and 1 of level 1, but nothing at level 2.
        deltas[{level, after >> shift}] += 1;
    }
    std::vector<Change> changes;
    for (const auto& [key, delta] : deltas)
        if (delta != 0)
            changes.push_back({key.first, key.second, delta});
    std::sort(changes.begin(), changes.end());
    return changes;
}

std::vector<RankCounters::Range> RankCounters::Above(std::int64_t score)
{
    std::vector<Range> ranges;
    for (int level = 0; level < Levels; ++level) {
        // Each level stops where the next one takes over. For 300, level 0 covers 301 to 511,
        // level 1 blocks 2 to 255, and level 2 every block from 1 up.
        const std::int64_t low = score >> (level * Shift);
        // The top level has no parent block: everything above counts.
        const std::int64_t high = level + 1 < Levels ? ((low >> Shift) + 1) << Shift : INT64_MAX;
        ranges.push_back({level, low, high});
    }
    return ranges;
}
