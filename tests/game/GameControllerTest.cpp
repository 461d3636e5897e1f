#include "game/GameController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/Platform.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "devtools/AutoPlayer.h"
#include "devtools/BoardInvariants.h"
#include "pieces/Voxel.h"
#include "progression/Scores.h"
#include "scene/GameScene.h"
#include "screens/MessageCanvas.h"
#include "screens/GameCanvas.h"

namespace {
using Gesture = GestureRecognizer::Gesture;

// 254 DPI: 100 pixels to the centimetre.
constexpr float PixelsPerCm = 100.0f;

class GameControllerTest : public ::testing::Test {
protected:
    GameControllerTest()
    {
        Device::SetDpiQuery([] { return 254.0f; });
        Random::Seed(7);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        scene.messages->MessageShown.Add([this](MessageCanvas::MessageType type, MessageCanvas::ColorScheme scheme,
                                                const std::string& text) {
            if (type == MessageCanvas::MessageType::GameOver && scheme == MessageCanvas::ColorScheme::Red)
                gameOverBanners.push_back(text);
        });
        engine.Frame();
    }
    ~GameControllerTest() override { Device::Reset(); }

    // Frames until the condition holds; false when it did not within the limit of game time.
    bool RunUntil(const std::function<bool()>& condition, float limitSeconds = 60.0f)
    {
        return engine.RunUntil(condition, limitSeconds);
    }
    void StartGame()
    {
        ASSERT_TRUE(RunUntil([this] { return scene.hud->IsPreparedToMenu(); }));
        ASSERT_TRUE(UiDriver::Click("StartButton"));
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    }
    void Swipe(Gesture gesture)
    {
        const glm::vec2 from = Camera::ScreenSize() * 0.5f;
        const glm::vec2 diagonals[] = {{-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
        const glm::vec2 to = from + diagonals[static_cast<int>(gesture)] * (1.5f * PixelsPerCm);
        Input::InjectPointerDown(from);
        engine.Frame();
        Input::InjectPointerMove(to);
        engine.Frame();
        Input::InjectPointerUp(to);
        engine.Frame();
    }
    glm::ivec2 VoxelAt() const
    {
        const Cell* cell = scene.voxel->GetCell();
        return cell ? glm::ivec2(cell->Position().x, cell->Position().z) : glm::ivec2(99);
    }

    Engine engine;
    GameScene::Objects scene;
    std::vector<std::string> gameOverBanners;
};

TEST_F(GameControllerTest, StartButtonRunsAGameThatGeneratesTheOpeningFigure)
{
    EXPECT_FALSE(scene.controller->IsGameRunning());
    EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
    StartGame();
    EXPECT_TRUE(scene.controller->IsGameRunning());
    EXPECT_EQ(scene.controller->PlayedTimes(), 1);
    EXPECT_EQ(scene.platform->GenerationsCount(), 1);
    EXPECT_FALSE(scene.platform->Blocks().empty());
    // Waiting for a gesture: presses reach the board, and the menu is gone.
    EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
    EXPECT_FALSE(scene.hud->IsPreparedToMenu());
    EXPECT_TRUE(scene.gestures->Enabled());
}

TEST_F(GameControllerTest, AnAllowedSwipeIsATurnARefusedOneIsNot)
{
    StartGame();
    AutoPlayer player(scene, {});
    const std::optional<Gesture> swipe = player.ChooseSwipe();
    ASSERT_TRUE(swipe);
    const glm::ivec2 before = VoxelAt();
    Swipe(*swipe);
    EXPECT_TRUE(scene.blockCanvas->ActiveSelf());
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_NE(VoxelAt(), before);
    EXPECT_EQ(scene.platform->GenerationsCount(), 2);

    // Swipe until one is refused: no turn is taken, the loop simply waits for the next gesture.
    for (Gesture gesture : {Gesture::Up, Gesture::Down, Gesture::Left, Gesture::Right}) {
        const Cell* cell = scene.voxel->GetCell();
        const auto direction = static_cast<Direction>(static_cast<int>(gesture));
        if (scene.platform->CalculateMove(direction, *cell, false, false).target)
            continue;
        const int generations = scene.platform->GenerationsCount();
        const glm::ivec2 at = VoxelAt();
        Swipe(gesture);
        EXPECT_TRUE(scene.gestures->Recognizing());
        EXPECT_EQ(VoxelAt(), at);
        EXPECT_EQ(scene.platform->GenerationsCount(), generations);
        break;
    }
}

TEST_F(GameControllerTest, HoldReleasedInsideTheWindowCancelsAndGeneratesNothing)
{
    StartGame();
    const int generations = scene.platform->GenerationsCount();
    const glm::vec2 at = Camera::ScreenSize() * 0.5f;
    Input::InjectPointerDown(at);
    engine.RunFrames(20);
    EXPECT_FALSE(scene.voxel->SuperPowerCompleted());
    Input::InjectPointerUp(at);
    engine.Frame();
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_TRUE(scene.voxel->SuperPowerCompleted());
    EXPECT_EQ(scene.voxel->SuperpowerUsedTimes(), 0);
    EXPECT_EQ(scene.platform->GenerationsCount(), generations);
    EXPECT_TRUE(scene.controller->IsGameRunning());
}

TEST_F(GameControllerTest, PaidHoldTeleportsTheVoxelAndGeneratesNothing)
{
    StartGame();
    // The starting skin's power costs 10.
    scene.scores->IncreaseScores(10);
    ASSERT_TRUE(RunUntil([this] { return scene.scores->Score() == 10; }));
    const int generations = scene.platform->GenerationsCount();
    const glm::ivec2 before = VoxelAt();
    const glm::vec2 at = Camera::ScreenSize() * 0.5f;
    Input::InjectPointerDown(at);
    engine.RunFrames(75);
    Input::InjectPointerUp(at);
    engine.Frame();
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    engine.Advance(1.0f);
    EXPECT_EQ(scene.voxel->SuperpowerUsedTimes(), 1);
    EXPECT_NE(VoxelAt(), before);
    EXPECT_EQ(scene.platform->GetCellByPosition(VoxelAt().x, VoxelAt().y)->GetBlock(), scene.voxel);
    EXPECT_EQ(scene.scores->Score(), 0);
    EXPECT_EQ(scene.platform->GenerationsCount(), generations);
    EXPECT_TRUE(scene.controller->IsGameRunning());
}

TEST_F(GameControllerTest, PaidHoldsLeaveNoRoutinesBehind)
{
    StartGame();
    const glm::vec2 at = Camera::ScreenSize() * 0.5f;
    std::vector<std::size_t> running;
    for (int hold = 0; hold < 6; ++hold) {
        scene.scores->IncreaseScores(10);
        ASSERT_TRUE(RunUntil([this] { return scene.scores->Score() >= 10; }));
        // The power lands while the finger is still down, so the power wins the wait, not the lift.
        Input::InjectPointerDown(at);
        engine.RunFrames(75);
        Input::InjectPointerUp(at);
        engine.Frame();
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
        engine.Advance(1.0f);
        running.push_back(engine.Routines().RunningCount());
    }
    ASSERT_EQ(scene.voxel->SuperpowerUsedTimes(), 6);
    EXPECT_EQ(running.back(), running.front());
}

TEST_F(GameControllerTest, StopDialogTurnsGesturesOffAndAConfirmedStopSettles)
{
    StartGame();
    scene.controller->GameCanvas_StopClicked();
    EXPECT_FALSE(scene.gestures->Enabled());
    scene.controller->GameCanvas_NoStopClicked();
    EXPECT_TRUE(scene.gestures->Enabled());

    int finished = 0;
    scene.controller->GameFinished.Add([&finished] { ++finished; });
    scene.controller->GameCanvas_StopConfirmed();
    EXPECT_FALSE(scene.controller->IsGameRunning());
    EXPECT_FALSE(scene.gestures->Recognizing());
    ASSERT_TRUE(RunUntil([&finished] { return finished == 1; }));
    EXPECT_EQ(scene.controller->ForcedStopedGames(), 1);
    EXPECT_EQ(scene.controller->Gameovers(), 0);
    EXPECT_TRUE(gameOverBanners.empty());
    EXPECT_TRUE(scene.platform->Blocks().empty());
    EXPECT_EQ(VoxelAt(), glm::ivec2(0, 0));
    EXPECT_TRUE(scene.hud->IsPreparedToMenu());
    EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
}

TEST_F(GameControllerTest, ForcedStopDuringAMoveStopsTheGameWhereItStands)
{
    StartGame();
    BoardInvariants invariants(*scene.platform);
    AutoPlayer player(scene, {});
    const std::optional<Gesture> swipe = player.ChooseSwipe();
    ASSERT_TRUE(swipe);
    Swipe(*swipe);
    ASSERT_TRUE(scene.blockCanvas->ActiveSelf());
    scene.controller->GameCanvas_StopConfirmed();
    EXPECT_FALSE(scene.controller->IsGameRunning());
    const bool menuBack = RunUntil([&] {
        EXPECT_EQ(invariants.Check(), std::vector<std::string>{}) << invariants.Draw();
        return scene.hud->IsPreparedToMenu() && !scene.controller->IsStopping();
    });
    ASSERT_TRUE(menuBack);
    EXPECT_TRUE(scene.platform->Blocks().empty());
    EXPECT_TRUE(scene.platform->Bonuses().empty());
    EXPECT_EQ(VoxelAt(), glm::ivec2(0, 0));
    EXPECT_EQ(scene.controller->ForcedStopedGames(), 1);
}

TEST_F(GameControllerTest, FullGameEndsLockedInAndReturnsToTheMenu)
{
    AutoPlayer player(scene, {1, 3, true, {}});
    const int limit = static_cast<int>(3600.0f / engine.FixedStep());
    for (int frame = 0; frame < limit && !player.Finished(); ++frame) {
        player.BeforeFrame();
        engine.Frame();
        player.AfterFrame(0.0);
    }
    ASSERT_TRUE(player.Finished());
    EXPECT_EQ(player.Report(1.0, 1.0)["invariant_violations"], 0);
    EXPECT_EQ(scene.controller->Gameovers(), 1);
    EXPECT_EQ(gameOverBanners, std::vector<std::string>{"Locked in!"});
    EXPECT_FALSE(scene.controller->IsGameRunning());
    EXPECT_TRUE(scene.platform->Blocks().empty());
    EXPECT_TRUE(scene.platform->Bonuses().empty());
    EXPECT_EQ(scene.platform->DestroyedBlocksCount(), 0);
    EXPECT_EQ(VoxelAt(), glm::ivec2(0, 0));
    EXPECT_TRUE(scene.hud->IsPreparedToMenu());

    // The next game starts afresh from the menu.
    StartGame();
    EXPECT_EQ(scene.controller->PlayedTimes(), 2);
    EXPECT_EQ(scene.platform->GenerationsCount(), 1);
}

TEST_F(GameControllerTest, TutorialMovesIgnoreRefusedSwipesAndGenerateNothing)
{
    const WaitHandle moves = scene.controller->StartRoutine(scene.controller->MakeMoves(2));
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    Swipe(Gesture::Right);
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_EQ(VoxelAt(), glm::ivec2(2, 0));
    Swipe(Gesture::Right);  // against the border: refused, not counted
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_FALSE(moves.IsComplete());
    Swipe(Gesture::Up);
    ASSERT_TRUE(RunUntil([&moves] { return moves.IsComplete(); }, 5.0f));
    EXPECT_EQ(VoxelAt(), glm::ivec2(2, 2));
    EXPECT_EQ(scene.platform->GenerationsCount(), 0);
    EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
}
}
