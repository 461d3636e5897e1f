#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// How many players stand on each score, at three grains: each score, each block of 256 scores and each
// block of 65536. A player's rank is one more than the players above, which is a sum over at most 32767
// coarse blocks, 255 middle blocks and 255 scores however many players there are (scores lie in
// 0 … 2^31 − 1), and over a handful of coarse blocks for the scores players make. The stores keep the counts beside the scores in the same transaction.
class RankCounters {
public:
    struct Change {
        int level = 0;  // 0: one score, 1: a block of 256, 2: a block of 65536
        std::int64_t block = 0;
        std::int64_t delta = 0;
        auto operator<=>(const Change&) const = default;
    };
    // The counts to change when a player's best goes from `before` (none for a new player) to `after`,
    // in one fixed order so that concurrent transactions lock the rows in the same order.
    static std::vector<Change> Changes(std::optional<std::int64_t> before, std::int64_t after);

    // The ranges whose counts add up to the players above `score`: blocks in (low, high) of a level.
    struct Range {
        int level = 0;
        std::int64_t low = 0;   // exclusive
        std::int64_t high = 0;  // exclusive
    };
    static std::vector<Range> Above(std::int64_t score);

    static constexpr int Levels = 3;
    static constexpr int Shift = 8;
};
