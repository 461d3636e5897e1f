#include "powers/WheelPower.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
using Drawing = std::array<std::string, 5>;

struct RingCase {
    const char* name;
    TestBoard::Rows rows;
    // The ring turned clockwise (seen from above) and the other way; the power picks one at random.
    Drawing clockwise;
    Drawing counter;
    // Whether both turns can happen: at the border a turn that would move nothing goes the other way.
    bool bothWays = true;
};
}

TEST(WheelPower, TurnsTheRingOneStepBehindItsLastGap)
{
    const RingCase cases[] = {
        // One gap at (1, 0): every block of the full ring moves up one cell.
        {"full ring but one gap",
         {".....", ".sbB.", ".SV..", ".BbS.", "....."},
         {".....", ".Ssb.", ".BVB.", ".bS..", "....."},
         {".....", ".bB..", ".sVS.", ".SBb.", "....."}},
        // In a corner the ring is three cells; the block across the list's wrap does not jump a corner, and
        // the turn that would move nothing goes the other way.
        {"corner",
         {"Vb...", ".B...", ".....", ".....", "....."},
         {"V....", "Bb...", ".....", ".....", "....."},
         {"V....", "Bb...", ".....", ".....", "....."},
         false},
        // On the border with the only gap at the first cell of the chain: the blocks behind it move.
        {"border, the gap first in the chain",
         {".bV..", ".bbb.", ".....", ".....", "....."},
         {"..Vb.", ".bbb.", ".....", ".....", "....."},
         {"..Vb.", ".bbb.", ".....", ".....", "....."},
         false},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> outcomes;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(seed);
            SkinnedBoard board(c.rows, seed);
            board.Wear("wheel");
            board.Use();
            board.Advance(0.5f);
            const Drawing drawn = board.Drawn();
            EXPECT_TRUE(drawn == c.clockwise || drawn == c.counter) << drawn[0] << "\n"
                                                                    << drawn[1] << "\n"
                                                                    << drawn[2] << "\n"
                                                                    << drawn[3] << "\n"
                                                                    << drawn[4];
            outcomes.insert(drawn == c.clockwise ? 0 : 1);
            EXPECT_EQ(board.Inconsistencies(), "");
        }
        EXPECT_EQ(outcomes.size(), c.bothWays ? 2u : 1u);
    }
}

TEST(WheelPower, FullRingDoesNothingAndDoesNotSpin)
{
    SkinnedBoard board({".....", ".bSb.", ".BVB.", ".bSb.", "....."});
    board.Wear("wheel");
    const Drawing before = board.Drawn();
    const auto& wheel = static_cast<const WheelPower&>(board.Power());
    const glm::quat rest = wheel.transform().LocalRotation();
    board.Use();
    EXPECT_EQ(board.Drawn(), before);
    EXPECT_NEAR(glm::dot(wheel.transform().LocalRotation(), rest), 1.0f, 1e-4f);
    EXPECT_TRUE(wheel.IdleActive());
}

TEST(WheelPower, SpinsAFullTurnAndIdlesAgain)
{
    SkinnedBoard board({".....", ".b...", "..V..", ".....", "....."});
    board.Wear("wheel");
    const auto& wheel = static_cast<const WheelPower&>(board.Power());
    const float took = board.Use();
    EXPECT_GE(took, WheelPower::SpinDuration);
    EXPECT_NEAR(std::abs(glm::dot(wheel.transform().LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-3f);
    EXPECT_TRUE(wheel.IdleActive());
    EXPECT_EQ(board.Inconsistencies(), "");
}

TEST(WheelPower, RingStartsAtAMissingSideSoABorderGivesOneChain)
{
    SkinnedBoard board({".....", ".....", "V....", ".....", "....."});
    const std::vector<Cell*> ring = WheelPower::RingCells(*board.GetVoxel().GetCell());
    std::vector<glm::ivec2> cells;
    for (const Cell* cell : ring)
        cells.emplace_back(cell->Position().x, cell->Position().z);
    // The left side is missing: the cycle starts at (-1, 0), which is off the board, and runs on clockwise.
    EXPECT_EQ(cells, (std::vector<glm::ivec2>{{-2, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {-2, -1}}));
}
