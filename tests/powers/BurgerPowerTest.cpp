/*
 * Wears the burger skin, triggers its power and compares the drawn board with the expected rows.
 * The power moves the other blocks into rings round the voxel, grouped by kind, and the layout is
 * read a second after use. The last test leaves the power unused and watches the four layers of
 * the skin rise and settle.
 */
#include "powers/BurgerPower.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/scene/GameObject.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

TEST(BurgerPower, GathersTheBlocksAroundTheVoxelByKind)
{
    struct Case {
        const char* name;
        TestBoard::Rows rows;
        std::array<std::string, 5> expected;
    };
    const Case cases[] = {
        // Ring 1 in board order starts at the bottom left: three simple blocks, two bombs, then the stone.
        {"voxel in the middle",
         {"S.b.B", ".....", "b.V..", ".....", "B...b"},
         {".....", ".S...", ".BVB.", ".bbb.", "....."}},
        // From a corner ring 1 has three cells; the bombs start ring 2.
        {"voxel in a corner",
         {"S.b.B", ".....", "b...b", ".....", "V...B"},
         {".....", ".....", "S....", "bbB..", "VbB.."}},
        {"nothing to gather",
         {".....", ".....", "..V..", ".....", "....."},
         {".....", ".....", "..V..", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(c.rows);
        board.Wear("burger");
        board.Use();
        board.Advance(1.0f);
        EXPECT_EQ(board.Drawn(), c.expected);
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(BurgerPower, AShardUnderADroppedBlockIsLost)
{
    SkinnedBoard board({"b....", ".....", "..V..", ".....", "....."});
    board.AddShard(-1, -1);
    board.Wear("burger");
    board.Use();
    board.Advance(1.0f);
    // Row 3 from the top is z = -1, so the block now stands on (-1, -1), the cell that held the
    // shard.
    EXPECT_EQ(board.Drawn()[3], ".b...");
    EXPECT_TRUE(board.ShardCells().empty());
    EXPECT_EQ(board.Sounds("bonus lost"), 1);
    EXPECT_EQ(board.Score(), 0);
}

TEST(BurgerPower, LayersFlyApartAfterTenSecondsAndFallBack)
{
    SkinnedBoard board({".....", ".....", "..V..", ".....", "....."});
    board.Wear("burger");
    const auto& burger = static_cast<const BurgerPower&>(board.Power());
    const std::array<GameObject*, 4> layers{burger.Bun(), burger.Meat(), burger.Cheese(), burger.Salat()};
    std::array<float, 4> rest{};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        rest[i] = layers[i]->transform().LocalPosition().y;
        // Each layer must rest below its lift height, or the peak check further down could pass
        // without any movement.
        EXPECT_LT(rest[i], BurgerPower::LiftHeights[i]);
    }
    // The layers need not peak in the same frame, so a maximum is kept per layer over the whole
    // run instead of sampling one moment.
    std::array<float, 4> highest = rest;
    for (float t = 0.0f; t < BurgerPower::IdleAt + 1.0f; t += 1.0f / 60.0f) {
        board.GetEngine().Frame();
        for (std::size_t i = 0; i < layers.size(); ++i)
            highest[i] = std::max(highest[i], layers[i]->transform().LocalPosition().y);
    }
    for (std::size_t i = 0; i < layers.size(); ++i)
        EXPECT_NEAR(highest[i], BurgerPower::LiftHeights[i], 0.02f) << i;
    board.Advance(1.0f);
    for (std::size_t i = 0; i < layers.size(); ++i)
        EXPECT_NEAR(layers[i]->transform().LocalPosition().y, rest[i], 1e-3f) << i;
}
