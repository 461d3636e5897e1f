/*
 * Plays games through the fully built scene and checks the controller's path from the menu through
 * turns, holds, locks, advertisement offers and stops to the settlement and back, then the file
 * that carries an unfinished game into the next run. Input is injected as pointer events, named
 * button presses or a virtual pad, and the built-in player supplies the long games. Time is the
 * engine's: a test runs frames until a condition holds or a limit of game time passes. Folder, DPI
 * and input are process-wide, so they are set before the scene is built and reset afterwards.
 */
#include "game/GameController.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Platform.h"
#include "board/Strategy.h"
#include "data/DataManager.h"
#include "devtools/AutoPlayer.h"
#include "devtools/BoardInvariants.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "game/ResumeFile.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "progression/Experience.h"
#include "progression/Levels.h"
#include "progression/Scores.h"
#include "progression/Settlement.h"
#include "scene/GameScene.h"
#include "screens/GameCanvas.h"
#include "screens/IntroCanvas.h"
#include "screens/MessageCanvas.h"
#include "screens/PressableLook.h"
#include "tests/support/InjectedSwipe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempPlayerFolder.h"
#include "tests/support/VirtualPad.h"

namespace {
using Gesture = GestureRecognizer::Gesture;

// 254 DPI: 100 pixels to the centimetre.
constexpr float PixelsPerCm = 100.0f;

// Builds a whole scene for one test and returns from the constructor once the controller has
// started. The order of the set-up matters: folder and DPI are in place before the scene is built,
// and the banner listener is attached before the first frame runs.
class GameControllerTest : public ::testing::Test {
protected:
    GameControllerTest()
    {
        // A new player's folder for every test: the record, the analytics file.
        folder =
            std::filesystem::temp_directory_path() / ("quarrion-controller-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind under the same process id and test name would bring its old record
        // along, so it is cleared before use.
        std::filesystem::remove_all(folder);
        Folders::SetPersistentFolder(folder);
        Device::SetDpiQuery([] { return 254.0f; });
        // A fixed seed makes the boards repeatable. Tests that need a particular course of play
        // seed again just before they create their player.
        Random::Seed(7);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        scene.messages->MessageShown.Add(
            [this](MessageCanvas::MessageType type, MessageCanvas::ColorScheme scheme, const std::string& text) {
                // Messages of another type or colour are dropped, so the list holds one text for
                // each lock and its size can be compared with the count of game overs.
                if (type == MessageCanvas::MessageType::GameOver && scheme == MessageCanvas::ColorScheme::Red)
                    gameOverBanners.push_back(text);
            });
        engine.Frame();
        // The start-up routine brings the record and the services up before the menu takes presses.
        EXPECT_TRUE(RunUntil([this] { return scene.controller->IsStarted(); }, 10.0f));
    }
    ~GameControllerTest() override
    {
        // These are static settings that outlast the fixture; left alone they would reach into the
        // next test of the process.
        Gamepads::Close();
        Input::Reset();
        Device::Reset();
        Folders::Reset();
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception that leaves a destructor ends the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Frames until the condition holds; false when it did not within the limit of game time.
    bool RunUntil(const std::function<bool()>& condition, float limitSeconds = 60.0f)
    {
        return engine.RunUntil(condition, limitSeconds);
    }
    // Returns with the game waiting for a gesture, so the caller can swipe at once. ASSERT macros
    // return from the function they stand in, so this helper has to be void, and a failure ends
    // the helper, not the calling test.
    void StartGame()
    {
        ASSERT_TRUE(RunUntil([this] { return scene.hud->IsPreparedToMenu(); }));
        ASSERT_TRUE(UiDriver::Click("StartButton"));
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    }
    // The scale matches the DPI query above: 254 / 2.54 gives the 100 pixels to the centimetre.
    void Swipe(Gesture gesture) { InjectSwipe(engine, gesture, PixelsPerCm); }
    // A clip that has not been played is missing from the map and counts as 0, so callers can
    // compare before and after.
    int SoundsPlayed(const std::string& name)
    {
        const auto& counts = engine.Service<AudioSystem>().PlayCounts();
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
    // The result's y holds the cell's z, because the board lies in the x-z plane. A voxel without
    // a cell gives (99, 99), which matches none of the positions expected here.
    glm::ivec2 VoxelAt() const
    {
        const Cell* cell = scene.voxel->GetCell();
        return cell ? glm::ivec2(cell->Position().x, cell->Position().z) : glm::ivec2(99);
    }

    // The built-in player plays until the voxel is locked in and an advertisement offer is fully open.
    bool PlayUntilAdOffer(AutoPlayer& player)
    {
        // The offer is tested before the player acts, so the player makes no further gesture in
        // the pass that finds the dialog open. The limit is one hour of game time.
        const bool offered = RunUntil(
            [&] {
                if (AdOfferOpen())
                    return true;
                player.BeforeFrame();
                return false;
            },
            3600.0f);
        // The player's finger may still be down from its last gesture.
        Input::InjectPointerUp(Input::PointerPosition());
        engine.Frame();
        return offered;
    }
    // An open dialog is not enough: its buttons must also let raycasts through, or the click that
    // answers it would come too early.
    bool AdOfferOpen() const
    {
        const GameObject* no = scene.hud->AdBackButton();
        return scene.hud->IsAdDialogOpen() && UiGroup::AllowsRaycasts(*no);
    }
    // Returns once the dialog has closed and, for a yes, once the advertisement is showing, so a
    // caller can count its duration from there.
    void AnswerAdOffer(bool watch)
    {
        GameObject* dialog = scene.hud->gameObject().Find("AdDialog");
        // Yes is searched for inside this dialog, because the stop dialog has a button of the same
        // name.
        GameObject* button = watch ? dialog->Find("YesButton") : scene.hud->AdBackButton();
        UiDriver::Click(*button->GetComponent<Button>());
        ASSERT_TRUE(RunUntil([this] { return !scene.hud->IsAdDialogOpen(); }, 5.0f));
        if (watch) {
            ASSERT_TRUE(RunUntil([this] { return Ads().IsShowing(); }, 1.0f));
        }
    }
    Advertising& Ads() { return engine.Service<Advertising>(); }
    // The names of the logged events in file order, one JSON object to a line. A missing file
    // gives an empty list; a line that does not parse, or has no "event", throws and so fails the
    // test.
    std::vector<std::string> AnalyticsEvents() const
    {
        std::vector<std::string> events;
        std::ifstream file(folder / Analytics::Filename);
        for (std::string line; std::getline(file, line);)
            events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
        return events;
    }
    // Both flags are needed: a game stops running as soon as a stop is confirmed, while the
    // stopping goes on for some frames after that.
    bool Settled() const { return !scene.controller->IsGameRunning() && !scene.controller->IsStopping(); }
    // A new player's record after that many destroyed blocks went into the experience.
    void ExpectExperienceOf(int blocks) const
    {
        // Pays for levels from the first one on. With levels of 10 and 20 blocks, 35 blocks pay
        // for both and leave 5 at level 2; exactly 10 would already reach level 1 with 0 left. At
        // the last level no remainder is kept, so 0 is expected.
        const Levels levels = Levels::Load();
        int level = 0;
        while (level < levels.LastIndex() &&
               blocks >= levels.LevelsDatas()[static_cast<std::size_t>(level)].BlocksCount())
            blocks -= levels.LevelsDatas()[static_cast<std::size_t>(level++)].BlocksCount();
        EXPECT_EQ(scene.data->Level(), level);
        EXPECT_EQ(scene.data->CollectedBlocks(), level == levels.LastIndex() ? 0 : blocks);
    }

    std::filesystem::path folder;
    Engine engine;
    GameScene::Objects scene;
    std::vector<std::string> gameOverBanners;
};

// From the menu to the first wait: one press makes one played game and one generation, before a
// turn has been taken.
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
    // Looked at straight after the swipe, with no further frames: the press blocker is up while
    // the move runs and down again when the next gesture is awaited.
    EXPECT_TRUE(scene.blockCanvas->ActiveSelf());
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_NE(VoxelAt(), before);
    // The opening figure was the first generation and the accepted turn added the second.
    EXPECT_EQ(scene.platform->GenerationsCount(), 2);

    // Swipe until one is refused: no turn is taken, the loop simply waits for the next gesture.
    for (Gesture gesture : {Gesture::Up, Gesture::Down, Gesture::Left, Gesture::Right}) {
        const Cell* cell = scene.voxel->GetCell();
        // The double cast relies on Gesture and Direction giving the same numbers to the same four
        // sides; reordering either one would break it.
        const auto direction = static_cast<Direction>(static_cast<int>(gesture));
        // A side with a target is an allowed move and is passed over. The first refused side is
        // swiped, checked, and ends the loop.
        if (scene.platform->CalculateMove(direction, *cell, false, false).target)
            continue;
        const int generations = scene.platform->GenerationsCount();
        const glm::ivec2 at = VoxelAt();
        const int buzzes = SoundsPlayed("not allowed");
        // Looking up a missing key with at() throws, and no light pulse may have been given yet,
        // so the absent entry is read as 0.
        const int pulses = engine.Service<Haptics>().Pulses().count(VibrationManager::LightMilliseconds)
                               ? engine.Service<Haptics>().Pulses().at(VibrationManager::LightMilliseconds)
                               : 0;
        // The nudge moves the mount that carries the look, not the voxel's place on the board, so
        // it is measured here while VoxelAt stays the same.
        Transform& mount = scene.voxel->SkinOffset()->transform();
        Swipe(gesture);
        EXPECT_TRUE(scene.gestures->Recognizing());
        EXPECT_EQ(VoxelAt(), at);
        EXPECT_EQ(scene.platform->GenerationsCount(), generations);
        // The refusal is felt: the voxel's look nudges toward that side, a soft buzz and a light pulse.
        EXPECT_EQ(SoundsPlayed("not allowed"), buzzes + 1);
        EXPECT_EQ(engine.Service<Haptics>().Pulses().at(VibrationManager::LightMilliseconds), pulses + 1);
        // Half of RefuseOut is the middle of the way out, where the offset must be visible. Three
        // more spans, 3.5 in all, leave time for the way back to zero.
        engine.Advance(Voxel::RefuseOut * 0.5f);
        const glm::vec3 nudged = mount.LocalPosition();
        EXPECT_GT(std::abs(nudged.x) + std::abs(nudged.z), 0.02f);
        engine.Advance(Voxel::RefuseOut * 3.0f);
        EXPECT_NEAR(mount.LocalPosition().x, 0.0f, 1e-5f);
        EXPECT_NEAR(mount.LocalPosition().z, 0.0f, 1e-5f);
        break;
    }
}

TEST_F(GameControllerTest, HoldReleasedInsideTheWindowCancelsAndGeneratesNothing)
{
    StartGame();
    const int generations = scene.platform->GenerationsCount();
    const glm::vec2 at = Camera::ScreenSize() * 0.5f;
    Input::InjectPointerDown(at);
    // After 20 frames the power has begun but has not landed, so a lift now still cancels it. The
    // paid test below holds for 75 frames to get past that window.
    engine.RunFrames(20);
    EXPECT_FALSE(scene.voxel->SuperPowerCompleted());
    Input::InjectPointerUp(at);
    engine.Frame();
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    // Completed means ended here, whether the power was used or cancelled; the count of uses is
    // what tells the two apart.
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
    // The hold must not begin before the score has reached the price. Starting from exactly 10
    // also makes the 0 expected afterwards a check of the full cost.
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
    // Both sides of the link must agree after the jump: the voxel names its cell, and that cell
    // must hold the voxel as its block. The second argument is the cell's z.
    EXPECT_EQ(scene.platform->GetCellByPosition(VoxelAt().x, VoxelAt().y)->GetBlock(), scene.voxel);
    EXPECT_EQ(scene.scores->Score(), 0);
    EXPECT_EQ(scene.platform->GenerationsCount(), generations);
    EXPECT_TRUE(scene.controller->IsGameRunning());
}

TEST_F(GameControllerTest, PaidHoldsLeaveNoRoutinesBehind)
{
    StartGame();
    const glm::vec2 at = Camera::ScreenSize() * 0.5f;
    // The number of running routines after each hold, always taken one second after the game waits
    // again, so that the samples can be compared.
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
    // Without six uses some holds would have been cancelled, and the counts would not be about
    // paid holds at all.
    ASSERT_EQ(scene.voxel->SuperpowerUsedTimes(), 6);
    // Banners, pops and colour resets come and go from hold to hold; what a hold left behind would add up.
    EXPECT_LE(running.back(), running.front()) << ::testing::PrintToString(running);
}

TEST_F(GameControllerTest, StopDialogTurnsGesturesOffAndAConfirmedStopSettles)
{
    StartGame();
    // Tap answers with the reason a press could not be made, so an empty string means that it
    // worked.
    ASSERT_EQ(UiDriver::Tap("StopButton", 5.0f), "");
    EXPECT_FALSE(scene.gestures->Enabled());
    ASSERT_EQ(UiDriver::Tap("StopDialog/Area/BackButton", 5.0f), "");
    engine.Advance(1.0f);
    EXPECT_TRUE(scene.gestures->Enabled());

    int finished = 0;
    scene.controller->GameFinished.Add([&finished] { ++finished; });
    // Calls the handler directly instead of pressing yes, so the next two lines can see that the
    // game stops within the call itself, before another frame runs.
    scene.controller->GameCanvas_StopConfirmed();
    EXPECT_FALSE(scene.controller->IsGameRunning());
    EXPECT_FALSE(scene.gestures->Recognizing());
    // The settlement and the return to the menu need frames, so the state below is read after the
    // finished event has arrived, and it must have arrived exactly once.
    ASSERT_TRUE(RunUntil([&finished] { return finished == 1; }));
    EXPECT_EQ(scene.controller->ForcedStopedGames(), 1);
    // Stopped games and lost games have separate counters. No lock took place, so there is no game
    // over and no banner.
    EXPECT_EQ(scene.controller->Gameovers(), 0);
    EXPECT_TRUE(gameOverBanners.empty());
    EXPECT_TRUE(scene.platform->Blocks().empty());
    EXPECT_EQ(VoxelAt(), glm::ivec2(0, 0));
    EXPECT_TRUE(scene.hud->IsPreparedToMenu());
    EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
}

TEST_F(GameControllerTest, AfterAStopTheMenuTakesPressesAsSoonAsItLooksReady)
{
    StartGame();
    // As a player stops: the stop button, then yes once the dialog is open.
    ASSERT_EQ(UiDriver::Tap("StopButton", 5.0f), "");
    ASSERT_EQ(UiDriver::Tap("StopDialog/Area/Footer/YesButton", 5.0f), "");
    const GameObject& start = scene.hud->StartGameButton()->gameObject();
    // A press on the start button would begin a game: the button takes presses and the game listens.
    const auto takes = [&] {
        return !scene.controller->IsStopping() && !scene.controller->IsGameRunning() &&
               UiGroup::AllowsRaycasts(start) && UiGroup::AllowsInteraction(start);
    };
    // What the player sees: the button faded in, and not dimmed.
    const auto looksReady = [&] {
        const PressableLook* look = start.GetComponent<PressableLook>();
        // Fading and dimming multiply: a fully faded-in button at a level of 0.5 gives 0.5, below
        // the 0.6 that counts as ready. A button without the look component counts as undimmed.
        return UiGroup::EffectiveAlpha(start) * (look ? look->Level() : 1.0f) >= 0.6f;
    };
    ASSERT_TRUE(RunUntil(looksReady, 20.0f));
    // The clock of the game, not of the machine, so the gap measured does not depend on how fast
    // the test runs.
    const double readyAt = Time::TimeAsDouble();
    ASSERT_TRUE(RunUntil(takes, 20.0f));
    EXPECT_LE(Time::TimeAsDouble() - readyAt, 0.1)
        << "the menu looked ready " << Time::TimeAsDouble() - readyAt << " s before it took presses";
}

TEST_F(GameControllerTest, ForcedStopDuringAMoveStopsTheGameWhereItStands)
{
    StartGame();
    // Attached before the swipe, while the board is at rest, and asked again throughout the stop.
    BoardInvariants invariants(*scene.platform);
    AutoPlayer player(scene, {});
    const std::optional<Gesture> swipe = player.ChooseSwipe();
    ASSERT_TRUE(swipe);
    Swipe(*swipe);
    // Proves that the move is still under way; without it the stop might fall between two turns
    // and the test would check something else.
    ASSERT_TRUE(scene.blockCanvas->ActiveSelf());
    scene.controller->GameCanvas_StopConfirmed();
    EXPECT_FALSE(scene.controller->IsGameRunning());
    const bool menuBack = RunUntil([&] {
        // Placed inside the condition so that the board is checked again and again while the stop
        // unwinds, not just in its final state. A failure prints the board as it stood.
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
    // The loop below runs the frames itself because this player has to be called both before and
    // after a frame, and the condition of RunUntil offers one place for a call.
    AutoPlayer player(scene, {1, 3, true, {}});
    // One hour of game time counted in fixed steps, about 216000 at 60 steps a second. It turns a
    // player that does not finish into a failure instead of an endless run.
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
    // The board's own counters must be cleared along with its blocks, or the next game would
    // settle blocks that it did not destroy.
    EXPECT_EQ(scene.platform->DestroyedBlocksCount(), 0);
    EXPECT_EQ(VoxelAt(), glm::ivec2(0, 0));
    EXPECT_TRUE(scene.hud->IsPreparedToMenu());

    // The next game starts afresh from the menu.
    StartGame();
    // The number of played games runs on, while the board's generation count starts over with each
    // game: 2 and 1 belong together.
    EXPECT_EQ(scene.controller->PlayedTimes(), 2);
    EXPECT_EQ(scene.platform->GenerationsCount(), 1);
}

TEST_F(GameControllerTest, TutorialMovesIgnoreRefusedSwipesAndGenerateNothing)
{
    // Runs the tutorial's moves directly from the menu, with no game started and nothing
    // generated, so the voxel slides over an empty board.
    const WaitHandle moves = scene.controller->StartRoutine(scene.controller->MakeMoves(2));
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    Swipe(Gesture::Right);
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    // On the empty board one swipe carries the voxel from (0, 0) to the border at x = 2, not just
    // to the next cell.
    EXPECT_EQ(VoxelAt(), glm::ivec2(2, 0));
    Swipe(Gesture::Right);  // against the border: refused, not counted
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    // Two swipes have been made but one was refused, so a routine asked for two moves must still
    // be waiting for another.
    EXPECT_FALSE(moves.IsComplete());
    Swipe(Gesture::Up);
    ASSERT_TRUE(RunUntil([&moves] { return moves.IsComplete(); }, 5.0f));
    // Up is the direction of growing z, so the second counted move leads from (2, 0) to the corner
    // at (2, 2).
    EXPECT_EQ(VoxelAt(), glm::ivec2(2, 2));
    EXPECT_EQ(scene.platform->GenerationsCount(), 0);
    EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
}

TEST_F(GameControllerTest, DecliningTheSecondChanceSettlesTheScoreIntoTheRecord)
{
    // Seeded again after the set-up, so the game's course does not depend on how many numbers the
    // start-up has drawn.
    Random::Seed(1);
    AutoPlayer player(scene, {1, 3, false, {}, true});
    ASSERT_TRUE(PlayUntilAdOffer(player));
    EXPECT_EQ(gameOverBanners, std::vector<std::string>{"Locked in!"});
    // Both values are taken while the offer is open, because the board's count goes back to 0 when
    // the game is put away.
    const int score = scene.scores->Score();
    const int destroyed = scene.platform->DestroyedBlocksCount();
    // With no destroyed block the check of the experience would pass without proving anything.
    ASSERT_GT(destroyed, 0);
    AnswerAdOffer(false);
    EXPECT_EQ(Ads().Overlay(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 120.0f));
    EXPECT_FALSE(scene.controller->SecondChanceUsed());
    // The record belongs to a new player, so after one game the total and the best score are both
    // this game's score.
    EXPECT_EQ(scene.data->TotalScore(), score);
    EXPECT_EQ(scene.data->BestScore(), score);
    // The blocks went into the experience, and the panel swims again in its level view.
    ExpectExperienceOf(destroyed);
    EXPECT_TRUE(scene.experience->IsSwimming());
    const std::vector<std::string> events = AnalyticsEvents();
    for (const char* event : {"skin_used", "shards_collected", "blocks_destroyed", "powers_used"})
        EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;
    // This event stands for an advertisement watched to its end, and the offer was declined.
    EXPECT_EQ(std::find(events.begin(), events.end(), "advertising_1_reviewed"), events.end());
}

TEST_F(GameControllerTest, ASkippedAdvertisementSettlesWithoutABlocksOffer)
{
    Random::Seed(1);
    AutoPlayer player(scene, {1, 3, false, {}, true});
    ASSERT_TRUE(PlayUntilAdOffer(player));
    AnswerAdOffer(true);
    ASSERT_NE(Ads().Overlay(), nullptr);
    // The sound is muted for as long as the advertisement is up; further down the player's own
    // mode must be back.
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::Mute);
    // Goes just past the moment from which skipping is possible, and stays short of the full
    // duration that would make it a watched one.
    engine.Advance(Ads().SkipAfter() + 0.1f);
    UiDriver::Click(*Ads().SkipButton());
    bool offeredAgain = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Remembers an offer seen at any pass. A check at the end would miss a dialog that had
            // opened and closed in between.
            offeredAgain = offeredAgain || scene.hud->IsAdDialogOpen();
            return Settled();
        },
        120.0f));
    EXPECT_FALSE(offeredAgain);
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::MusicAndSound);
    EXPECT_EQ(scene.controller->Gameovers(), 1);
    EXPECT_FALSE(scene.controller->SecondChanceUsed());
}

TEST_F(GameControllerTest, AWatchedSecondChanceGoesOnAndTheNextLockOffersOnlyTheBlocks)
{
    Random::Seed(1);
    AutoPlayer player(scene, {1, 3, false, {}, true});
    ASSERT_TRUE(PlayUntilAdOffer(player));
    const int score = scene.scores->Score();
    AnswerAdOffer(true);
    // Just past the full length, so the advertisement ends by itself and counts as watched.
    engine.Advance(Ads().Duration() + 0.1f);
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }, 30.0f));
    // The game goes on over an emptied board, with 50 shards more.
    EXPECT_TRUE(scene.controller->IsGameRunning());
    EXPECT_TRUE(scene.controller->SecondChanceUsed());
    EXPECT_TRUE(scene.platform->Blocks().empty());
    EXPECT_EQ(scene.scores->Score(), score + GameController::SecondChanceScore);
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::MusicAndSound);

    // Locked in again: no second chance now, but the destroyed blocks can be doubled.
    ASSERT_TRUE(PlayUntilAdOffer(player));
    // Each lock counts as a game over, so a single game that used its second chance has two of
    // them.
    EXPECT_EQ(scene.controller->Gameovers(), 2);
    EXPECT_EQ(gameOverBanners.size(), 2u);
    EXPECT_FALSE(scene.controller->IsGameRunning());
    // Read before the answer, as the base for the doubling: 30 destroyed blocks would have to
    // arrive in the experience as 60.
    const int destroyed = scene.platform->DestroyedBlocksCount();
    AnswerAdOffer(true);
    engine.Advance(Ads().Duration() + 0.1f);
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 600.0f));
    // The flag belongs to one game, so the settlement has to clear it for the next.
    EXPECT_FALSE(scene.controller->SecondChanceUsed());
    // The doubled count went into the experience.
    ExpectExperienceOf(2 * destroyed);
    const std::vector<std::string> events = AnalyticsEvents();
    // Two advertisements were watched in this game under two event names, and neither may be
    // logged twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "advertising_1_reviewed"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "advertising_2_reviewed"), 1);
}

TEST_F(GameControllerTest, AnAdvertisementThatNeverReportsBackCountsAsSkipped)
{
    // Both times are far beyond the test's length, so the advertisement neither ends nor becomes
    // skippable, and the controller's own limit of 3 s has to end the wait.
    Ads().SetDuration(1.0e6f);
    Ads().SetSkipAfter(1.0e6f);
    scene.controller->SetAdvertisingTimeout(3.0f);
    Random::Seed(1);
    AutoPlayer player(scene, {1, 3, false, {}, true});
    ASSERT_TRUE(PlayUntilAdOffer(player));
    AnswerAdOffer(true);
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::Mute);
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 120.0f));
    // Giving up also takes the advertisement off the screen and brings the sound back, as a skip
    // by the player does.
    EXPECT_EQ(Ads().Overlay(), nullptr);
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::MusicAndSound);
    EXPECT_FALSE(scene.controller->SecondChanceUsed());
}

TEST_F(GameControllerTest, ASecondChanceWithoutABlocksOfferDoesNotCarryTheOfferIntoTheNextGame)
{
    Random::Seed(1);
    AutoPlayer player(scene, {2, 3, false, {}, true});
    ASSERT_TRUE(PlayUntilAdOffer(player));
    AnswerAdOffer(true);
    engine.Advance(Ads().Duration() + 0.1f);
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }, 30.0f));
    // The rest of the test depends on this: without a used second chance there would be nothing
    // that could leak into the next game.
    ASSERT_TRUE(scene.controller->SecondChanceUsed());

    // At the second lock no advertisement is ready (another one runs out of sight): no offer at all.
    Ads().SetDuration(1.0e6f);
    Ads().Show();
    // Hidden but still running, which keeps the next offer from having an advertisement while the
    // player can go on with the board.
    Ads().Overlay()->SetActive(false);
    bool offered = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Watches for a dialog and lets the player act in the same pass, since the second lock
            // comes about through play.
            offered = offered || scene.hud->IsAdDialogOpen();
            player.BeforeFrame();
            return player.GamesPlayed() == 1;
        },
        3600.0f));
    EXPECT_FALSE(offered);
    EXPECT_FALSE(scene.controller->SecondChanceUsed());
    // Ends the hidden advertisement; while it ran, the next game's lock could not make an offer
    // either.
    Ads().Skip();

    // The next game's lock offers its own second chance; declined, nothing else is offered.
    ASSERT_TRUE(PlayUntilAdOffer(player));
    AnswerAdOffer(false);
    ASSERT_TRUE(RunUntil(
        [&] {
            // The flag is still false from the first game, and the declined dialog had closed
            // before AnswerAdOffer returned, so a dialog seen here is another one.
            offered = offered || scene.hud->IsAdDialogOpen();
            return Settled();
        },
        120.0f));
    EXPECT_FALSE(offered);
    // Three locks over two games: two in the first, with the second chance between them, and one
    // in the second.
    EXPECT_EQ(scene.controller->Gameovers(), 3);
}

TEST_F(GameControllerTest, TheStoreReviewIsAskedForAtEveryFifthGameOverAndTheQuitEventsAreLogged)
{
    std::vector<std::string> lines;
    // The sink is process-wide and writes to a local list by reference, so the old one is kept and
    // put back before the list goes away.
    const Log::Sink previous = Log::SetSink([&lines](Log::Level, std::string_view line) { lines.emplace_back(line); });
    AutoPlayer player(scene, {5, 3, false, {}, true});
    ASSERT_TRUE(RunUntil(
        [&] {
            player.BeforeFrame();
            return player.Finished();
        },
        36000.0f));
    // Raised by hand, as no application is closing here; the events that belong to quitting are
    // written in answer to it.
    Application::Quitting().Invoke();
    Log::SetSink(previous);
    EXPECT_EQ(scene.controller->Gameovers(), 5);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("review") != std::string::npos; }),
              1);
    const std::vector<std::string> events = AnalyticsEvents();
    // Five games fill the front of the file, so the comparison takes the last three events, in
    // their order.
    const std::vector<std::string> closing(events.end() - 3, events.end());
    EXPECT_EQ(closing, (std::vector<std::string>{"played_time", Analytics::LevelStartEventName, "game_leaves"}));
}

TEST_F(GameControllerTest, TheRecordsLevelBiasesGenerationFromTheNextDraw)
{
    EXPECT_FLOAT_EQ(Platform::Strategy::CurrentLevelBonuses().bomb, 0.0f);
    // The strategy looks up the record's level at the time it is asked, so a written level counts
    // at once, with no new scene or game.
    scene.data->WriteLevel(19);
    const LevelBonuses top = Platform::Strategy::CurrentLevelBonuses();
    EXPECT_FLOAT_EQ(top.bomb, 10.0f);
    EXPECT_FLOAT_EQ(top.stone, -7.5f);
    EXPECT_FLOAT_EQ(top.perimeter1, -20.0f);
    // A level the table does not have counts as its last one, and generation goes on.
    scene.data->WriteLevel(40);
    EXPECT_FLOAT_EQ(Platform::Strategy::CurrentLevelBonuses().bomb, 10.0f);
    StartGame();
    EXPECT_EQ(scene.platform->GenerationsCount(), 1);
}
}

namespace {
// The start-up as the game runs it: the intro's logos over everything, the menu only once they are gone.
TEST(GameControllerStartUp, TheIntroPlaysWhilePressesWaitThenGoesAndTheTutorialFollowsOnAFirstRun)
{
    // Works without the fixture above, whose constructor waits until the start-up is over, the
    // very part this test watches. The folder is declared before the engine, so it outlives it.
    const TempPlayerFolder folder;
    Device::SetDpiQuery([] { return 254.0f; });
    Random::Seed(7);
    Engine engine;
    engine.Service<UiSystem>();
    const GameScene::Objects scene = GameScene::Build({.intro = true});
    int tutorials = 0;
    double tutorialAt = 0.0;
    // The first function says whether a tutorial is due, the second is the tutorial. This one
    // notes its time and ends at once, so the start-up goes straight on.
    scene.controller->SetTutorial([] { return true; },
                                  [&]() -> Routine {
                                      ++tutorials;
                                      tutorialAt = Time::TimeAsDouble();
                                      co_return;
                                  });
    engine.Frame();

    // During the logos the menu is there but covered, and the press blocker is up.
    engine.Advance(2.0f);
    EXPECT_FALSE(scene.controller->IsStarted());
    EXPECT_TRUE(scene.blockCanvas->ActiveSelf());
    EXPECT_GT(scene.intro->Logos()[0]->Alpha(), 0.5f);
    // The reason matters, not just the failure: "covered by" shows that the button was there and
    // something lay over it, where a missing button would also have refused the press.
    EXPECT_NE(UiDriver::Tap("StartButton", 0.0f).find("covered by"), std::string::npos);
    EXPECT_FALSE(scene.controller->IsGameRunning());

    // The logos end at 4.5 s, the intro has faded by 5 s and is removed; the tutorial starts 1 s later,
    // and only then does the menu take presses.
    const Ref<GameObject> intro(scene.intro->gameObject());
    // The Ref turns false when the object is destroyed, so it can be asked safely after the
    // removal, unlike the plain pointer in the scene.
    ASSERT_TRUE(engine.RunUntil([&] { return !intro; }, 6.0f));
    const double gone = Time::TimeAsDouble();
    EXPECT_NEAR(gone, 5.0, 0.1);
    EXPECT_EQ(tutorials, 0);
    ASSERT_TRUE(engine.RunUntil([&] { return scene.controller->IsStarted(); }, 3.0f));
    EXPECT_EQ(tutorials, 1);
    // After the experience panel has come in.
    EXPECT_GE(tutorialAt, gone + 1.0);
    EXPECT_LT(tutorialAt, gone + 2.0);
    EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
    EXPECT_EQ(UiDriver::Tap("StartButton", 1.0f), "");
    EXPECT_TRUE(scene.controller->IsGameRunning());
    Device::Reset();
}

TEST(GameControllerStartUp, WithoutAFirstRunNoTutorialStarts)
{
    const TempPlayerFolder folder;
    Device::SetDpiQuery([] { return 254.0f; });
    Engine engine;
    engine.Service<UiSystem>();
    const GameScene::Objects scene = GameScene::Build();
    int tutorials = 0;
    scene.controller->SetTutorial([] { return false; },
                                  [&]() -> Routine {
                                      ++tutorials;
                                      co_return;
                                  });
    ASSERT_TRUE(engine.RunUntil([&] { return scene.controller->IsStarted(); }, 2.0f));
    // Two more seconds after the start-up, so that a tutorial that came late would still be
    // counted.
    engine.Advance(2.0f);
    EXPECT_EQ(tutorials, 0);
    Device::Reset();
}
}

namespace {
// One run of the game on the player's folder: the scene built, the menu up. Destroying it is closing the
// window, whatever the game is doing.
struct GameRun {
    // The folder belongs to the caller and is not removed here, so a later run finds what this one
    // wrote. The constructor returns once the menu can take presses.
    explicit GameRun(const std::filesystem::path& folder)
    {
        Folders::SetPersistentFolder(folder);
        Device::SetDpiQuery([] { return 254.0f; });
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
        EXPECT_TRUE(
            engine.RunUntil([this] { return scene.controller->IsStarted() && scene.hud->IsPreparedToMenu(); }, 60.0f));
    }
    // Does not stop or save the game: the next run has to manage with what was already on disk.
    ~GameRun()
    {
        Device::Reset();
        Folders::Reset();
    }
    // Looks at both sides of the offer: the button must be visible in the scene, and the
    // controller must have a game to go on with.
    bool ContinueOffered() const
    {
        const Button* button = scene.hud->ContinueButton();
        return button && button->gameObject().ActiveInHierarchy() && scene.controller->CanContinue();
    }
    // Swipes the way the built-in player would, until that many turns have ended.
    void PlayTurns(int turns)
    {
        AutoPlayer player(scene, Playing());
        // Counted from the turns already taken, so a continued game at 4 turns that is asked for 3
        // more plays to 7.
        const int target = scene.controller->Turns() + turns;
        ASSERT_TRUE(engine.RunUntil(
            [&] {
                // The finished turn and the wait for a gesture are both required, and they are
                // tested before the player acts, so no move beyond the last one begins.
                if (scene.controller->Turns() >= target && scene.gestures->Recognizing())
                    return true;
                player.BeforeFrame();
                return false;
            },
            600.0f));
        Input::InjectPointerUp(Input::PointerPosition());
        engine.Frame();
    }
    // The built-in player swipes; the game keeps writing the player's files as a player's does.
    static AutoPlayer::Options Playing()
    {
        AutoPlayer::Options options;
        options.settlesIntoRecord = true;
        return options;
    }
    void StartAMove()
    {
        AutoPlayer player(scene, Playing());
        bool moving = false;
        const auto listener = scene.voxel->Moving.Add([&moving] { moving = true; });
        // The result is kept and asserted later, because ASSERT_TRUE returns on failure and would
        // leave the listener attached.
        const bool started = engine.RunUntil(
            [&] {
                player.BeforeFrame();
                return moving;
            },
            60.0f);
        // The listener refers to a local flag, so it must be gone before this function ends.
        scene.voxel->Moving.Remove(listener);
        ASSERT_TRUE(started);
        engine.Frame();
    }

    Engine engine;
    GameScene::Objects scene;
};

std::filesystem::path ResumePath(const TempFolder& folder) { return folder / ResumeFile::FileName; }

// The whole file as bytes; binary mode leaves line ends alone, so the text can be written back
// unchanged. A missing file gives an empty string.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
}

TEST(GameControllerResume, ClosedMidGameTheSameBoardComesBackOnContinue)
{
    TempFolder folder("controller-resume");
    Random::Seed(11);
    GameState before;
    {
        // The inner scope closes this run before the next one opens, as both set the same
        // process-wide folder and DPI.
        GameRun run(folder.Path());
        EXPECT_FALSE(run.ContinueOffered());
        ASSERT_TRUE(UiDriver::Click("StartButton"));
        run.PlayTurns(4);
        // Taken between two turns; the file and the continued game are both measured against it.
        before = run.scene.controller->SaveGameState();
        EXPECT_EQ(before.turns, 4);
        // The window closes in the middle of the next move: the file keeps the last whole turn.
        run.StartAMove();
        ASSERT_TRUE(run.scene.controller->IsGameRunning());
    }
    const ResumeFile::Parsed saved = ResumeFile::Parse(Contents(ResumePath(folder)));
    ASSERT_TRUE(saved.state) << saved.problem;
    EXPECT_EQ(*saved.state, before);

    // Another seed than in the first run, so the same board can not come about by repeating the
    // same draws and has to come from the file.
    Random::Seed(12345);
    GameRun run(folder.Path());
    ASSERT_TRUE(run.ContinueOffered());
    ASSERT_TRUE(UiDriver::Click("ContinueButton"));
    // No opening animation: the blocks stand on their cells within the frame of the press.
    run.engine.Frame();
    EXPECT_EQ(run.scene.platform->SaveState(), before.board);
    for (const DestroyableBlock* block : run.scene.platform->Blocks())
        EXPECT_NEAR(block->transform().Position().y, 0.0f, 1e-4f);
    ASSERT_TRUE(run.engine.RunUntil([&] { return run.scene.gestures->Recognizing(); }, 10.0f));
    EXPECT_EQ(run.scene.controller->SaveGameState(), before);
    EXPECT_EQ(run.scene.scores->Score(), before.score);
    EXPECT_EQ(run.scene.platform->GenerationsCount(), *before.board.generationStep + 2);
    EXPECT_FALSE(run.ContinueOffered());

    // The stop dialog's Stop ends the game: nothing is left to continue, and the ended game stays in its
    // file only until its settlement is written.
    run.scene.controller->GameCanvas_StopConfirmed();
    EXPECT_FALSE(run.ContinueOffered());
    ASSERT_TRUE(run.engine.RunUntil([&] { return run.scene.hud->IsPreparedToMenu(); }, 60.0f));
    EXPECT_FALSE(std::filesystem::exists(ResumePath(folder)));
    EXPECT_FALSE(run.ContinueOffered());
}

TEST(GameControllerResume, StartBeginsANewGameAndDiscardsTheSavedOne)
{
    TempFolder folder("controller-discard");
    Random::Seed(3);
    {
        GameRun run(folder.Path());
        ASSERT_TRUE(UiDriver::Click("StartButton"));
        run.PlayTurns(3);
    }
    GameRun run(folder.Path());
    ASSERT_TRUE(run.ContinueOffered());
    ASSERT_TRUE(UiDriver::Click("StartButton"));
    // The press alone discards the old game; this is checked before a frame of the new one has
    // run.
    EXPECT_FALSE(run.scene.controller->CanContinue());
    ASSERT_TRUE(run.engine.RunUntil([&] { return run.scene.gestures->Recognizing(); }, 30.0f));
    const ResumeFile::Parsed saved = ResumeFile::Parse(Contents(ResumePath(folder)));
    ASSERT_TRUE(saved.state) << saved.problem;
    // A file is there again, but it holds the new game: 0 turns where the old one had 3, written
    // before the first move.
    EXPECT_EQ(saved.state->turns, 0);
}

TEST(GameControllerResume, AFileThatCanNotBeContinuedIsKeptAsideLoggedAndNotOffered)
{
    GameState game;
    game.board.generationStep = 0;
    game.random = RandomStream(1).State();
    nlohmann::json later = ResumeFile::ToJson(game);
    // Made from a state in the current format, so the version number, one too high, is the single
    // reason to refuse it.
    later["version"] = ResumeFile::Version + 1;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"damaged", "{\"format\": \"quarrion game in progress\", \"version\": 1, \"bo"},
        {"another version", later.dump()},
        {"foreign", R"({"hello": "world"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the number of the file kept aside starts at 1 every time.
        TempFolder folder("controller-refused");
        std::ofstream(ResumePath(folder)) << c.bytes;
        std::vector<std::string> errors;
        const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error)
                errors.emplace_back(line);
        });
        {
            GameRun run(folder.Path());
            EXPECT_FALSE(run.ContinueOffered());
        }
        // Put back after the run has closed and before the error list it writes to goes out of
        // scope.
        Log::SetSink(previous);
        EXPECT_FALSE(std::filesystem::exists(ResumePath(folder)));
        EXPECT_TRUE(std::filesystem::exists(folder / (std::string(ResumeFile::FileName) + ".bad-1")));
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
            return line.find(ResumeFile::FileName) != std::string::npos &&
                   line.find("can not be continued") != std::string::npos;
        }));
    }
}

// Locked in, and the window closed while the second-chance offer waits for the player: the game's end
// is kept, and the next start-up settles it, once.
TEST(GameControllerResume, AGameEndedButNotSettledIsSettledAtTheNextStartOnce)
{
    TempFolder folder("controller-ended");
    Random::Seed(1);
    int score = 0;
    int destroyed = 0;
    std::string endedFile;
    {
        GameRun run(folder.Path());
        ASSERT_TRUE(UiDriver::Click("StartButton"));
        AutoPlayer player(run.scene, GameRun::Playing());
        ASSERT_TRUE(run.engine.RunUntil(
            [&] {
                if (run.scene.hud->IsAdDialogOpen())
                    return true;
                player.BeforeFrame();
                return false;
            },
            3600.0f));
        // Read while the offer is open: the game has ended, but its numbers have not gone into the
        // record, whose total is still 0.
        score = run.scene.controller->Session().Score();
        destroyed = run.scene.controller->Session().DestroyedBlocks();
        ASSERT_GT(score, 0);
        EXPECT_EQ(run.scene.data->TotalScore(), 0) << "not settled yet";
        EXPECT_FALSE(run.ContinueOffered());
    }
    // Read after the run is closed, so it is what a killed game leaves behind. The bytes are kept
    // to be written back further down.
    endedFile = Contents(ResumePath(folder));
    const ResumeFile::Parsed ended = ResumeFile::Parse(endedFile);
    ASSERT_TRUE(ended.state) << ended.problem;
    EXPECT_TRUE(ended.state->ended);
    EXPECT_EQ(ended.state->score, score);
    EXPECT_EQ(ended.state->board.destroyedBlocks, destroyed);

    const Levels levels = Levels::Load();
    // Worked out with the same Settle on an empty record, so the test is about the start-up
    // applying the settlement, and applying it once, not about its arithmetic.
    PlayerRecord expected = Settle(PlayerRecord{}, GameResult{score, destroyed, ended.state->game}, &levels);
    expected.notUploaded = true;  // signed out
    {
        GameRun run(folder.Path());
        EXPECT_EQ(run.scene.data->Record(), expected);
        EXPECT_FALSE(run.ContinueOffered());
        EXPECT_FALSE(std::filesystem::exists(ResumePath(folder)));
        // The panel shows the settled level.
        EXPECT_EQ(run.scene.experience->ShownLevel(), expected.level);
    }
    // Killed after the settlement's write but before the file went: the game is not credited again.
    std::ofstream(ResumePath(folder), std::ios::binary) << endedFile;
    GameRun again(folder.Path());
    // Crediting the game twice would show in the total: a score of 100 would stand there as 200.
    EXPECT_EQ(again.scene.data->Record(), expected);
    EXPECT_FALSE(std::filesystem::exists(ResumePath(folder)));
}

// A game saved in one skin and continued after the player chose another: it goes on in its own skin,
// and once it is over the record's skin is worn again.
TEST(GameControllerResume, AfterAContinuedGameTheRecordsSkinIsWornAgain)
{
    TempFolder folder("controller-skin");
    const std::string record =
        R"({"bestscore":0,"totalscore":0,"skins":["voxel","battery"],"selectedskin":"battery","level":0,"collectedblocks":0,"version":"1.0"})";
    // The temporary stream closes at the end of the statement, so the record is complete on disk
    // before the run below reads it.
    std::ofstream(folder / DataManager::SavedGameFilename) << record;
    Random::Seed(11);
    {
        GameRun run(folder.Path());
        ASSERT_EQ(run.scene.voxel->CurrentSkinName(), "battery");
        ASSERT_TRUE(UiDriver::Click("StartButton"));
        run.PlayTurns(2);
    }
    // The player chose the starting skin meanwhile (another run, say).
    nlohmann::json chosen = nlohmann::json::parse(record);
    // Starts from the first text, not from the file on disk, so whatever the first run added to
    // its record is gone and the chosen skin is the one difference.
    chosen["selectedskin"] = "voxel";
    std::ofstream(folder / DataManager::SavedGameFilename) << chosen.dump();
    GameRun run(folder.Path());
    ASSERT_EQ(run.scene.data->SelectedSkin(), "voxel");
    ASSERT_TRUE(run.ContinueOffered());
    ASSERT_TRUE(UiDriver::Click("ContinueButton"));
    ASSERT_TRUE(run.engine.RunUntil([&] { return run.scene.gestures->Recognizing(); }, 10.0f));
    // While the saved game lasts, its skin takes precedence over the record's, which already says
    // "voxel".
    EXPECT_EQ(run.scene.voxel->CurrentSkinName(), "battery");
    run.scene.controller->GameCanvas_StopConfirmed();
    ASSERT_TRUE(run.engine.RunUntil(
        [&] { return run.scene.hud->IsPreparedToMenu() && !run.scene.controller->IsStopping(); }, 60.0f));
    run.engine.Advance(2.0f);
    EXPECT_EQ(run.scene.voxel->CurrentSkinName(), "voxel");
}

namespace {
// A press of a pad's button as a player makes it: down for a frame, then up.
void PressOn(Engine& engine, VirtualPad& pad, SDL_GameControllerButton button)
{
    pad.Button(button, true);
    // The frame between down and up lets the press be seen; without it both changes would fall
    // into the same frame.
    engine.Frame();
    pad.Button(button, false);
    engine.Frame();
}

// Right shares the default with gestures that are no swipes, so callers must pass one of the four
// sides.
SDL_GameControllerButton DpadOf(Gesture gesture)
{
    switch (gesture) {
    case Gesture::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case Gesture::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case Gesture::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    default: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    }
}
}

TEST_F(GameControllerTest, AGamepadStartsAGameAndSwipesAlongTheDiagonalsAsTheArrowKeysDo)
{
    VirtualPad pad;
    ASSERT_TRUE(RunUntil([this] { return scene.hud->IsPreparedToMenu(); }));
    PressOn(engine, pad, SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_EQ(scene.controller->PlayedTimes(), 1);

    // Each turn by another of the pad's ways: the d-pad, then the stick, to the cell the move goes to.
    for (const bool stick : {false, true}) {
        SCOPED_TRACE(stick ? "stick" : "d-pad");
        AutoPlayer player(scene, {});
        const std::optional<Gesture> swipe = player.ChooseSwipe();
        ASSERT_TRUE(swipe);
        const auto direction = static_cast<Direction>(static_cast<int>(*swipe));
        // Worked out before the press, from the voxel's present cell, so the landing place is
        // predicted and not read back from the move.
        const Cell* target = scene.platform->CalculateMove(direction, *scene.voxel->GetCell(), false, false).target;
        ASSERT_TRUE(target);
        const int generations = scene.platform->GenerationsCount();
        if (stick) {
            const bool horizontal = *swipe == Gesture::Left || *swipe == Gesture::Right;
            // The axis runs from -32768 to 32767, so 30000 is a tilt of about 92 percent. SDL
            // counts the vertical axis downwards, which is why up shares the negative sign with
            // left.
            const Sint16 far = (*swipe == Gesture::Left || *swipe == Gesture::Up) ? -30000 : 30000;
            const auto axis = horizontal ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
            pad.Axis(axis, far);
            engine.Frame();
            // Back to the centre after one frame, like a flick; a stick left tilted could count
            // towards the next gesture.
            pad.Axis(axis, 0);
        } else {
            PressOn(engine, pad, DpadOf(*swipe));
        }
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
        EXPECT_EQ(VoxelAt(), glm::ivec2(target->Position().x, target->Position().z));
        EXPECT_EQ(scene.platform->GenerationsCount(), generations + 1);
    }
}

TEST_F(GameControllerTest, HoldingAOnAGamepadUsesThePowerAndAShortPressCancelsIt)
{
    VirtualPad pad;
    StartGame();
    // Let go inside the window: no power, no cost.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    // The same 20 and 75 frames as in the pointer tests: a hold on the pad has the same window for
    // cancelling as a finger.
    engine.RunFrames(20);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    engine.Frame();
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_EQ(scene.voxel->SuperpowerUsedTimes(), 0);

    scene.scores->IncreaseScores(10);
    ASSERT_TRUE(RunUntil([this] { return scene.scores->Score() == 10; }));
    const glm::ivec2 before = VoxelAt();
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    engine.RunFrames(75);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    engine.Frame();
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    engine.Advance(1.0f);
    EXPECT_EQ(scene.voxel->SuperpowerUsedTimes(), 1);
    EXPECT_NE(VoxelAt(), before);
    EXPECT_EQ(scene.scores->Score(), 0);
}

TEST_F(GameControllerTest, StartOnAGamepadAsksToStopAndBGoesBack)
{
    VirtualPad pad;
    StartGame();
    struct Case {
        SDL_GameControllerButton opens;
        const char* what;
    };
    // Both buttons must open the dialog from a running game, and each round ends with the game
    // going on, so the second starts from the same state.
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_START, "Start"}, Case{SDL_CONTROLLER_BUTTON_B, "B"}}) {
        SCOPED_TRACE(c.what);
        PressOn(engine, pad, c.opens);
        EXPECT_TRUE(scene.hud->IsStopDialogOpen());
        EXPECT_FALSE(scene.gestures->Enabled());
        ASSERT_TRUE(
            RunUntil([this] { return UiGroup::AllowsRaycasts(scene.hud->StopNoButton()->gameObject()); }, 5.0f));
        PressOn(engine, pad, SDL_CONTROLLER_BUTTON_START);
        EXPECT_TRUE(scene.hud->IsStopDialogOpen()) << "Start does not answer the dialog";
        PressOn(engine, pad, SDL_CONTROLLER_BUTTON_B);
        ASSERT_TRUE(RunUntil([this] { return !scene.hud->IsStopDialogOpen(); }, 5.0f));
        EXPECT_TRUE(scene.gestures->Enabled());
        EXPECT_TRUE(scene.controller->IsGameRunning());
    }
    // Pulled out in the middle of a hold, the pad lets go: the hold ends as a lift would end it.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    // Five frames are well inside the window in which letting go cancels, so no use of the power
    // may be counted below.
    engine.RunFrames(5);
    pad.Unplug();
    engine.RunFrames(5);
    // The pad's hold shows in the input as a held Space key. With the pad gone no release would
    // follow, so the unplugging itself has to let go of the key.
    EXPECT_FALSE(Input::KeyHeld(Input::Key::Space));
    ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    EXPECT_EQ(scene.voxel->SuperpowerUsedTimes(), 0);
}
