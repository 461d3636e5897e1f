#include "powers/LigoPower.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
using Drawing = std::array<std::string, 5>;

// How many cells differ between two drawings.
int Changed(const Drawing& before, const Drawing& after)
{
    int changed = 0;
    for (std::size_t row = 0; row < before.size(); ++row)
        for (std::size_t column = 0; column < before[row].size(); ++column)
            changed += before[row][column] != after[row][column] ? 1 : 0;
    return changed;
}
}

TEST(LigoPower, MakesTheMoveThatPopsAndTheFirstOneOnATie)
{
    struct Case {
        const char* name;
        TestBoard::Rows rows;
        Drawing expected;
    };
    const Case cases[] = {
        // (2, 1) up and (2, -1) down each complete a row of five: the block listed first wins.
        {"tie goes to the first block in board order",
         {"bbbb.", "....b", "..V..", "....b", "bbbb."},
         {"bbbbb", ".....", "..V..", "....b", "bbbb."}},
        // Only the bottom row can be completed: (2, 1) does it first, pushing (2, -1) down into the gap.
        {"a push that pops is found first",
         {"bbb..", "....b", "..V..", "....b", "bbbb."},
         {"bbb..", ".....", "..V..", "....b", "bbbbb"}},
        // A whole stone would complete the row but never moves; a damaged one does.
        {"a damaged stone may move",
         {"bbbb.", "....s", "..V..", ".....", "....."},
         {"bbbbs", ".....", "..V..", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(c.rows);
        board.Wear("ligo");
        board.Use();
        board.Advance(1.0f);
        EXPECT_EQ(board.Drawn(), c.expected);
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(LigoPower, WithoutAPopMovesOneRandomBlockButNeverAWholeStone)
{
    const TestBoard::Rows rows{"bbbb.", "....S", "..V..", ".....", "....."};
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board(rows, seed);
        const Drawing before = board.Drawn();
        board.Wear("ligo");
        board.Use();
        board.Advance(1.0f);
        const Drawing after = board.Drawn();
        // One block left its cell for another: two cells changed, and the stone stayed.
        EXPECT_EQ(Changed(before, after), 2);
        EXPECT_EQ(after[1][4], 'S');
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(LigoPower, NothingThatCanMoveEndsAfterAFrame)
{
    SkinnedBoard board({"S...S", ".....", "..V..", ".....", "S...S"});
    const Drawing before = board.Drawn();
    board.Wear("ligo");
    const float took = board.Use();
    EXPECT_LT(took, 0.1f);
    EXPECT_EQ(board.Drawn(), before);
}

TEST(LigoPower, TopLiftsAndWigglesAfterTenSecondsThenComesBack)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    board.Wear("ligo");
    const auto& power = static_cast<const LigoPower&>(board.Power());
    const Transform& top = power.Top()->transform();
    const float rest = top.LocalPosition().y;
    // The pause runs from the moment the skin was put on, a fifth of a second before Wear returns.
    board.Advance(LigoPower::IdlePause - 0.5f);
    EXPECT_FLOAT_EQ(top.LocalPosition().y, rest);
    board.Advance(0.9f);
    EXPECT_NEAR(top.LocalPosition().y, LigoPower::TopLiftHeight, 0.05f);
    board.Advance(2.0f);
    EXPECT_NEAR(top.LocalPosition().y, rest, 1e-3f);
    EXPECT_NEAR(top.LocalEulerAngles().y, 0.0f, 0.5f);
}
