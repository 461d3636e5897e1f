/*
 * Settles finished games into player records and compares the returned record with the expected
 * one. The first test scores nothing, so just the level and its collected blocks are in play; the
 * second brings no blocks and looks at bank, best score and last game.
 */
#include "progression/Settlement.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
LevelData Level(int blocks) { return {0, 0, 0, 0, 0, 0, blocks}; }
}

TEST(SettlementTest, TheBlocksRaiseTheLevelAsOftenAsTheyReachItsNeed)
{
    struct Case {
        const char* name;
        int levels;  // how many entries of the 100 / 50 / 70 table
        int level;
        int collected;
        int blocks;
        int levelAfter;
        int collectedAfter;
    };
    // With 90 collected, 80 more make 170: 100 pays for level 0, 50 for level 1, and the last 20
    // are dropped because level 2 is the final entry. Reaching a need exactly also raises the
    // level, with 0 left over.
    const Case cases[] = {
        {"nothing to add", 3, 0, 90, 0, 0, 90},
        {"inside the level", 3, 0, 10, 25, 0, 35},
        {"past the level, rest carried", 3, 0, 90, 25, 1, 15},
        {"exactly the requirement", 3, 0, 90, 10, 1, 0},
        {"two levels in one pour", 3, 0, 90, 80, 2, 0},
        {"past the last level: the rest is lost", 2, 0, 90, 25, 1, 0},
        {"at the maximum nothing is taken", 3, 2, 0, 40, 2, 0},
        {"a level beyond the table counts as the maximum", 3, 7, 0, 40, 2, 0},
    };
    const std::vector<LevelData> full{Level(100), Level(50), Level(70)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the first entries of the full table, so two entries make index 1 the last level.
        const Levels levels(std::vector<LevelData>(full.begin(), full.begin() + c.levels));
        PlayerRecord record;
        record.level = c.level;
        record.collectedBlocks = c.collected;
        const PlayerRecord settled = Settle(record, GameResult{0, c.blocks, "g"}, &levels);
        EXPECT_EQ(settled.level, c.levelAfter);
        EXPECT_EQ(settled.collectedBlocks, c.collectedAfter);
    }
}

TEST(SettlementTest, TheScoreGoesIntoTheBankAndTheBestAndSumsStopAtTheTop)
{
    constexpr int Max = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int bank;
        int best;
        int score;
        int bankAfter;
        int bestAfter;
    };
    // Max - 10 plus the largest int would overflow, so the bank is held at Max. There is no such
    // stop at zero: a bank of -30 that gains 20 stays in debt at -10. The best score changes only
    // when the game beats it.
    const Case cases[] = {
        {"a plain game", 100, 40, 25, 125, 40},
        {"a new best", 100, 40, 60, 160, 60},
        {"nothing scored", 100, 40, 0, 100, 40},
        {"a bank at the top stays there", Max - 10, 5, 2147483647, Max, Max},
        {"a bank below zero after a purchase", -30, 0, 20, -10, 20},
    };
    const Levels levels(std::vector<LevelData>{Level(100), Level(50)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord record;
        record.totalScore = c.bank;
        record.bestScore = c.best;
        const PlayerRecord settled = Settle(record, GameResult{c.score, 0, "game-7"}, &levels);
        EXPECT_EQ(settled.totalScore, c.bankAfter);
        EXPECT_EQ(settled.bestScore, c.bestAfter);
        EXPECT_EQ(settled.lastGame, "game-7");
        // Nothing else moves.
        EXPECT_EQ(settled.skins, record.skins);
        // Compared with the record passed in, since settling a game must not touch what the player
        // owns or wears.
        EXPECT_EQ(settled.selectedSkin, record.selectedSkin);
    }
}
