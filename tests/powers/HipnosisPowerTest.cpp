#include "powers/HipnosisPower.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

TEST(HipnosisPower, EndsAtOnceWithoutAWholeStoneThatCanMove)
{
    struct Case {
        const char* name;
        TestBoard::Rows rows;
    };
    const Case cases[] = {
        {"no whole stone", {"s....", ".....", "..V..", ".b...", "....."}},
        // Its row and its column are packed to the far border, so the stone has no move at all.
        {"the only stone is boxed in", {"Sbbbb", "b....", "b.V..", "b....", "b...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(c.rows);
        const auto before = board.Drawn();
        board.Wear("hypnosis");
        // No slide and no 0.2 s pause.
        EXPECT_LT(board.Use(), 0.1f);
        EXPECT_EQ(board.Drawn(), before);
    }
}

TEST(HipnosisPower, TheNearestStoneSlidesPushingWhatIsInItsWay)
{
    // The stone next to the voxel is nearest; either way it goes it reaches the border, pushing the voxel
    // or the other stone ahead of it when they are in its lane.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        SkinnedBoard board({".....", ".....", ".SV..", ".....", "....."}, seed);
        board.Wear("hypnosis");
        board.Use();
        board.Advance(0.5f);
        EXPECT_EQ(board.Inconsistencies(), "");
        const auto drawn = board.Drawn();
        EXPECT_NE(drawn[2], ".SV..");
        int stones = 0;
        for (const std::string& row : drawn)
            stones += static_cast<int>(std::count(row.begin(), row.end(), 'S'));
        EXPECT_EQ(stones, 1);
    }
}

TEST(HipnosisPower, SpiralsScrollAWholeTextureUnitEveryTwoSeconds)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    board.Wear("hypnosis");
    const auto& power = static_cast<const HipnosisPower&>(board.Power());
    board.Advance(HipnosisPower::ScrollDuration * 0.5f);
    const glm::vec4 left = power.LeftRenderer()->material().GetVector("_Offset");
    const glm::vec4 right = power.RightRenderer()->material().GetVector("_Offset");
    const glm::vec4 top = power.TopRenderer()->material().GetVector("_Offset");
    EXPECT_GT(left.x, 0.3f);
    EXPECT_LT(right.x, -0.3f);
    EXPECT_GT(top.y, 0.3f);
    EXPECT_LE(left.x, 1.0f);
}
