#include "devtools/AutoPlayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board/Cell.h"
#include "board/Platform.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/UiSystem.h"
#include "pieces/Voxel.h"

namespace {
using Gesture = GestureRecognizer::Gesture;

class AutoPlayerTest : public ::testing::Test {
protected:
    AutoPlayerTest()
    {
        Random::Seed(1);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
    }
    void Block(BlockType type, int x, int z) { scene.platform->SilientCreateBlock(type, *scene.platform->GetCellByPosition(x, z)); }
    void Shard(int x, int z) { scene.platform->CreateBonus(glm::ivec3(x, 0, z)); }

    Engine engine;
    GameScene::Objects scene;
};

TEST_F(AutoPlayerTest, GoesForShards)
{
    Shard(2, 0);
    AutoPlayer player(scene, {});
    EXPECT_EQ(player.ChooseSwipe(), Gesture::Right);
}

TEST_F(AutoPlayerTest, PrefersAMoveThatPopsALine)
{
    // Pushing the block at (0, 1) up to (0, 2) completes the top row; a shard on the left is worth less.
    for (int x : {-2, -1, 1, 2})
        Block(BlockType::Simple, x, 2);
    Block(BlockType::Simple, 0, 1);
    Shard(-2, 0);
    AutoPlayer player(scene, {});
    EXPECT_EQ(player.ChooseSwipe(), Gesture::Up);
}

TEST_F(AutoPlayerTest, NoSwipeWhenLockedIn)
{
    for (auto [x, z] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}})
        Block(BlockType::Stone, x, z);
    AutoPlayer player(scene, {});
    EXPECT_EQ(player.ChooseSwipe(), std::nullopt);
}

TEST_F(AutoPlayerTest, ReportHasEveryFigure)
{
    AutoPlayer player(scene, {});
    const nlohmann::json report = player.Report(2.0, 3000.0);
    for (const char* key : {"games", "turns", "shards", "destroyed", "best_score", "mean_score", "frames", "wall_seconds",
                            "sim_speed", "max_update_us", "mean_update_us", "invariant_violations"})
        EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_DOUBLE_EQ(report["sim_speed"].get<double>(), 1500.0);
}
}
