/*
 * Tests a power that changes the kinds of the blocks on the board without destroying them, and the
 * endless turning of its icon. A board is drawn as text, the skin is worn and used, and the new
 * drawing is compared. With up to three blocks the exact result is fixed by their order, while
 * with nine only the number of blocks of each kind is checked.
 */
#include "powers/YinYangPower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/powers/GameSkins.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
struct MixCase {
    const char* name;
    TestBoard::Rows before;
    TestBoard::Rows after;  // blocks are listed row by row from the top, so the first is the top-left one
};

// Gives a case's rows the type that Drawn returns, so the two can be compared. The array holds
// five rows and the copy does not check, so a table may not have more.
std::array<std::string, 5> Drawing(const TestBoard::Rows& rows)
{
    std::array<std::string, 5> drawn;
    std::copy(rows.begin(), rows.end(), drawn.begin());
    return drawn;
}

// Leaves out empty cells and the voxel. Any other character is counted, a shard's '*' included, so
// a shard left behind would also break the comparison.
std::map<char, int> Kinds(const std::array<std::string, 5>& drawn)
{
    std::map<char, int> counts;
    for (const std::string& row : drawn)
        for (const char c : row)
            if (c != '.' && c != 'V')
                ++counts[c];
    return counts;
}
}

TEST(YinYangPower, FewBlocksFollowTheirOwnRules)
{
    // In the last case the list order is top left, top right, bottom left, so S, B, b become b, S,
    // B, whatever they were before.
    const MixCase cases[] = {
        {"one block stays",
         {"b....", ".....", "..V..", ".....", "....."},
         {"b....", ".....", "..V..", ".....", "....."}},
        {"two kinds stay",
         {"b....", ".....", "..V..", ".....", "....B"},
         {"b....", ".....", "..V..", ".....", "....B"}},
        {"two simple: the second turns stone",
         {"b....", ".....", "..V..", ".....", "....b"},
         {"b....", ".....", "..V..", ".....", "....S"}},
        {"two bombs: the second turns stone",
         {"B....", ".....", "..V..", ".....", "....B"},
         {"B....", ".....", "..V..", ".....", "....S"}},
        {"two whole stones: the second turns bomb",
         {"S....", ".....", "..V..", ".....", "....S"},
         {"S....", ".....", "..V..", ".....", "....B"}},
        {"damaged first stone: the second turns whole",
         {"s....", ".....", "..V..", ".....", "....s"},
         {"s....", ".....", "..V..", ".....", "....S"}},
        {"three: simple, stone, bomb in list order",
         {"S...B", ".....", "..V..", ".....", "b...."},
         {"b...S", ".....", "..V..", ".....", "B...."}},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(c.before);
        GameSkins::Wear(board, "yinyang");
        GameSkins::Use(board);
        EXPECT_EQ(board.Drawn(), Drawing(c.after));
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(YinYangPower, NineBlocksMakeTwoFullGroupsAndOneSimpleBlock)
{
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board({"bbb..", "bbb..", "bbbV.", ".....", "....."}, seed);
        GameSkins::Wear(board, "yinyang");
        GameSkins::Use(board);
        // Two groups of b, B, S and s make eight blocks, and the ninth becomes a simple one: 2 + 1
        // = 3 of b and 2 of the others. The counts must hold for every seed, wherever the kinds
        // land.
        const std::map<char, int> expected{{'b', 3}, {'B', 2}, {'S', 2}, {'s', 2}};
        EXPECT_EQ(Kinds(board.Drawn()), expected);
        EXPECT_EQ(board.Board().Blocks().size(), 9u);
        EXPECT_EQ(board.Inconsistencies(), "");
        // Quiet replacements: nothing counted, no shard left behind.
        EXPECT_EQ(board.Board().DestroyedBlocksCount(), 0);
        EXPECT_TRUE(board.ShardCells().empty());
    }
}

TEST(YinYangPower, TheIconTurnsOverAndOver)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    GameSkins::Wear(board, "yinyang");
    auto& power = static_cast<YinYangPower&>(GameSkins::Worn(board));
    const Transform& icon = power.Icon()->transform();
    board.Advance(YinYangPower::TurnDuration * 0.5f);
    const glm::vec3 halfway = icon.LocalEulerAngles();
    EXPECT_GT(std::abs(halfway.x), 30.0f);
    // This reading comes at one and a half turns, so a tilt here shows that the icon went on after
    // its first turn.
    board.Advance(YinYangPower::TurnDuration);
    EXPECT_GT(std::abs(icon.LocalEulerAngles().x), 30.0f);
}
