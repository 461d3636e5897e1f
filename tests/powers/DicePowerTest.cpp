#include "powers/DicePower.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "powers/DiceSide.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
// Rise, eight rolls, the landing and the rest after it.
constexpr float RollingSeconds = DicePower::RiseDuration + DicePower::Rolls * DicePower::RollDuration +
                                 DicePower::LandDuration + DicePower::AfterLanding;

// The cast is unchecked, so the board must be wearing "dice" before this is called.
const DicePower& Die(const SkinnedBoard& board) { return static_cast<const DicePower&>(board.Power()); }
}

TEST(DicePower, FacesAreNumberedOneToSixWithOppositesSummingToSeven)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    board.Wear("dice");
    // A set drops repeats, so a number used twice would leave fewer than six and fail the
    // comparison below.
    std::set<int> numbers;
    for (const DiceSide* side : Die(board).Sides()) {
        ASSERT_NE(side, nullptr);
        numbers.insert(side->Side());
        // The opposite face points the other way and carries 7 minus this number.
        for (const DiceSide* other : Die(board).Sides()) {
            // For unit vectors a dot product near -1 means opposite directions; the neighbouring
            // faces give about 0 and a face with itself gives 1.
            if (glm::dot(other->transform().Forward(), side->transform().Forward()) < -0.99f) {
                EXPECT_EQ(other->Side() + side->Side(), 7);
            }
        }
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Die(board).TopSide(), 1);
}

TEST(DicePower, BoxedInVoxelUsesUpItsStepsAndTheDieIdlesAgain)
{
    bool rolledHigh = false;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        // Stones on all four sides leave the voxel no move in any direction.
        SkinnedBoard board({".....", "..S..", ".SVS.", "..S..", "....."}, seed);
        board.Wear("dice");
        int moves = 0;
        board.GetVoxel().Moved.Add([&moves] { ++moves; });
        const float took = board.Use();
        const DicePower& die = Die(board);
        // No step finds a move, so none waits the 0.2 s pause (a wait may end a frame late).
        EXPECT_GE(took, RollingSeconds);
        EXPECT_LT(took, RollingSeconds + 0.25f);
        // Steps that wrongly waited would add 0.2 s each. One might slip under the 0.25 s
        // allowance, but with three or more even two pauses make 0.4 s, so at least one seed has
        // to roll that high.
        rolledHigh = rolledHigh || die.TopSide() >= 3;
        EXPECT_EQ(moves, 0);
        EXPECT_EQ(board.BlockAt(0, 0), &board.GetVoxel());
        EXPECT_TRUE(die.IdleActive());
        EXPECT_NEAR(die.transform().LocalPosition().y, 0.0f, 1e-3f);
    }
    EXPECT_TRUE(rolledHigh);
}

TEST(DicePower, TheVoxelWalksAsManyStepsAsTheTopFaceShows)
{
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board({".....", ".....", "..V..", ".....", "....."}, seed);
        board.Wear("dice");
        int moves = 0;
        board.GetVoxel().Moved.Add([&moves] { ++moves; });
        board.Use();
        // On an empty board there is room for a move at each step, so the moves must equal the
        // number on top.
        EXPECT_EQ(moves, Die(board).TopSide());
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(DicePower, RollsEveryFaceTopLeftCornerToTheTint)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."}, 3);
    board.Wear("dice");
    board.Use();
    for (const DiceSide* side : Die(board).Sides()) {
        EXPECT_NEAR(side->TopLeftColor().x, 1.0f, 1e-3f);
        // The x parts of the other three corners are added up, and the sum must be about 0: the
        // tint's red shows in the top left corner alone.
        EXPECT_NEAR(side->TopRightColor().x + side->BottomLeftColor().x + side->BottomRightColor().x, 0.0f, 1e-3f);
    }
}

// The die's idle roll is a look: rolling while it waits never draws from the game's random stream, so a
// game laid back from its file goes on exactly as the unbroken one.
TEST(DicePower, TheIdleRollNeverDrawsFromTheGamesStream)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    board.Wear("dice");
    const std::string before = Random::Game().State();
    const glm::quat rest = Die(board).transform().Rotation();
    // Long enough for several idle rolls.
    board.Advance(4.0f * DicePower::IdleWaitMax);
    EXPECT_NE(Die(board).transform().Rotation(), rest) << "the die rolled while idle";
    EXPECT_EQ(Random::Game().State(), before);
}
