#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/Platform.h"
#include "data/DataManager.h"
#include "devtools/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "options/OptionsCanvas.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "progression/Experience.h"
#include "progression/Scores.h"
#include "scene/GameScene.h"
#include "screens/GameCanvas.h"
#include "screens/HelpCanvas.h"
#include "screens/Screen.h"
#include "store/GeneralSkin.h"
#include "store/SkinStoreCanvas.h"
#include "tests/support/InjectedSwipe.h"
#include "tests/support/TempFolder.h"
#include "tutorial/Tutorial.h"

namespace {
using Gesture = GestureRecognizer::Gesture;
using Ask = GameController::TutorialAsk;

constexpr float PixelsPerCm = 100.0f;
const std::vector<int> ProgressMarks{4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44, 48,
                                     52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 95, 96};

// A new player's game with the tutorial started by hand, and a player's finger: it taps what the
// tutorial waits for and makes the gestures the test asks for.
class TutorialWorld {
public:
    explicit TutorialWorld(const char* wornSkin = nullptr, const char* ownedSkin = nullptr) : folder("tutorial")
    {
        Folders::SetPersistentFolder(folder.Path());
        Device::SetDpiQuery([] { return 254.0f; });
        Random::Seed(5);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
        EXPECT_TRUE(engine.RunUntil([this] { return scene.controller->IsStarted(); }, 10.0f));
        if (ownedSkin) {
            // Crystals enough, then the skin: the player owns it and wears another.
            const SkinData& skin = *scene.skins->Find(ownedSkin);
            const WaitHandle saved = scene.data->SaveScore(skin.Cost(), true);
            EXPECT_TRUE(engine.RunUntil([&saved] { return saved.IsComplete(); }, 5.0f));
            const WaitHandle bought = scene.data->BuySkin(ownedSkin);
            EXPECT_TRUE(engine.RunUntil([&bought] { return bought.IsComplete(); }, 5.0f));
        }
        if (wornSkin) {
            const WaitHandle selected = scene.data->SelectSkin(wornSkin);
            scene.voxel->ChangeSkin(*scene.skins->Find(wornSkin));
            EXPECT_TRUE(engine.RunUntil([&selected] { return selected.IsComplete(); }, 5.0f));
        }
        newRecord = Record();
        scene.controller->StartTutorial();
    }
    ~TutorialWorld()
    {
        Device::Reset();
        Folders::Reset();
    }

    GameController& Controller() const { return *scene.controller; }
    Tutorial& Overlay() const { return *scene.tutorial; }
    const Screen& Hud() const { return *scene.hud->gameObject().GetComponent<Screen>(); }

    // One frame in which the player answers a waiting tap (continue, start, the header buttons, a skin
    // in the store, the perks' hints); true when a tap was made.
    bool Tap()
    {
        Tutorial& overlay = Overlay();
        GameObject* target = nullptr;
        // A player who opened the skin of their choice in the store lesson wears it, once.
        if (!skinToOpen.empty() && !skinChosen && scene.store->IsConcreteMode() &&
            scene.store->ConcreteOriginalName() == skinToOpen) {
            GameObject& choose = scene.store->gameObject().GetComponent<Screen>()->Part("Elements/Concrete/BuyButton");
            if (UiDriver::Settled(choose) && UiDriver::WhyNotPressable(choose).empty()) {
                UiDriver::ClickAt(UiDriver::ScreenCenter(choose.TransformAs<RectTransform>()));
                skinChosen = true;
                return true;
            }
        }
        if (overlay.ContinueShown())
            target = &overlay.ContinueButton().gameObject();
        else if (overlay.StartShown())
            target = &overlay.StartGameButton().gameObject();
        else if (overlay.WaitingForSettings())
            target = &Hud().Part("Header/RightSlot/SettingsButton");
        else if (overlay.WaitingForStore())
            target = &Hud().Part("Header/LeftSlot/SkinButton");
        else if (Controller().CurrentTutorialAsk() == Ask::OpenSkin && !scene.store->Skins().empty())
            target = skinToOpen.empty() ? &scene.store->Skins().front()->gameObject()
                                        : &scene.store->Tile(skinToOpen)->gameObject();
        else if (Controller().CurrentTutorialAsk() == Ask::OpenHints) {
            GameObject& close = Hud().Part("Experience/DescriptionBlockButton");
            target = close.ActiveInHierarchy() ? &close : &Hud().Part("Experience/DetailsGroup/Bomb");
        }
        if (!target || !UiDriver::WhyNotPressable(*target).empty())
            return false;
        UiDriver::ClickAt(UiDriver::ScreenCenter(target->TransformAs<RectTransform>()));
        return true;
    }
    // Frames (tapping what is waited for) until the tutorial asks for a gesture, or it has ended.
    bool RunUntilGestureAsked(float limitSeconds = 120.0f)
    {
        return Run(
            [this] {
                return !Controller().IsTutorialRunning() ||
                       (scene.gestures->Recognizing() && Controller().CurrentTutorialAsk() != Ask::Nothing);
            },
            limitSeconds);
    }
    bool Run(const std::function<bool()>& done, float limitSeconds = 120.0f)
    {
        const double end = Time::TimeAsDouble() + limitSeconds;
        while (Time::TimeAsDouble() < end) {
            Mark();
            if (done())
                return true;
            if (!Tap())
                engine.Frame();
        }
        return false;
    }
    void Mark()
    {
        const int progress = Controller().TutorialProgress();
        if (marks.empty() || marks.back() != progress)
            marks.push_back(progress);
    }

    void Swipe(Gesture gesture) { InjectSwipe(engine, gesture, PixelsPerCm); }
    void Hold(float seconds)
    {
        const glm::vec2 at = Camera::ScreenSize() * 0.5f;
        Input::InjectPointerDown(at);
        engine.Advance(seconds);
        Input::InjectPointerUp(at);
        engine.Frame();
    }
    // The swipe that leaves the voxel on the cell, if one does.
    std::optional<Gesture> SwipeTo(glm::ivec2 cell) const
    {
        static constexpr Direction Directions[] = {Direction::Forward, Direction::Backward, Direction::Left,
                                                   Direction::Right};
        for (int g = 0; g < 4; ++g) {
            const Platform::Move move =
                scene.platform->CalculateMove(Directions[g], *scene.voxel->GetCell(), false, false);
            if (move.target && glm::ivec2(move.target->Position().x, move.target->Position().z) == cell)
                return static_cast<Gesture>(g);
        }
        return std::nullopt;
    }
    // An allowed swipe that does not reach the cell (a wrong move for a guided one).
    std::optional<Gesture> SwipeAwayFrom(glm::ivec2 cell) const
    {
        static constexpr Direction Directions[] = {Direction::Forward, Direction::Backward, Direction::Left,
                                                   Direction::Right};
        for (int g = 0; g < 4; ++g) {
            const Platform::Move move =
                scene.platform->CalculateMove(Directions[g], *scene.voxel->GetCell(), false, false);
            if (move.target && glm::ivec2(move.target->Position().x, move.target->Position().z) != cell)
                return static_cast<Gesture>(g);
        }
        return std::nullopt;
    }
    glm::ivec2 VoxelAt() const
    {
        const Cell* cell = scene.voxel->GetCell();
        return cell ? glm::ivec2(cell->Position().x, cell->Position().z) : glm::ivec2(99);
    }
    // The board drawn row by row, top row z = +2: V voxel, b simple, B bomb, S stone, * shard, . empty.
    std::array<std::string, 5> Board() const
    {
        std::array<std::string, 5> rows;
        rows.fill(".....");
        for (const Bonus* shard : scene.platform->Bonuses()) {
            const glm::vec3 at = shard->transform().LocalPosition();
            rows[static_cast<std::size_t>(2 - static_cast<int>(std::lround(at.z)))]
                [static_cast<std::size_t>(std::lround(at.x) + 2)] = '*';
        }
        for (const DestroyableBlock* block : scene.platform->Blocks()) {
            const Cell* cell = block->GetCell();
            if (!cell)
                continue;
            const char mark = block->Type() == BlockType::Simple ? 'b' : block->Type() == BlockType::Bomb ? 'B' : 'S';
            rows[static_cast<std::size_t>(2 - cell->Position().z)][static_cast<std::size_t>(cell->Position().x + 2)] =
                mark;
        }
        const glm::ivec2 voxel = VoxelAt();
        rows[static_cast<std::size_t>(2 - voxel.y)][static_cast<std::size_t>(voxel.x + 2)] = 'V';
        return rows;
    }

    // The player answers every gesture the tutorial asks for: guided moves first go wrong once where a
    // wrong move exists, the hold is first lifted too soon.
    void PlayGestures(bool wrongFirst)
    {
        AutoPlayer chooser(scene, {});
        // The chooser only picks swipes: the game goes on keeping the player's files, as a player's does.
        scene.controller->SetWritesPlayerFiles(true);
        bool holdTried = false;
        glm::ivec2 lastWrongAt{99};
        int lastWrongProgress = -1;
        while (RunUntilGestureAsked() && Controller().IsTutorialRunning()) {
            const Ask ask = Controller().CurrentTutorialAsk();
            if (ask == Ask::Hold) {
                if (wrongFirst && !holdTried) {
                    holdTried = true;
                    const int score = scene.scores->Score();
                    Hold(0.35f);
                    ASSERT_TRUE(Run([this] { return scene.gestures->Recognizing(); }, 10.0f));
                    // Lifted inside the window: called off at no cost, and the hold is asked for again.
                    EXPECT_EQ(Controller().CurrentTutorialAsk(), Ask::Hold);
                    EXPECT_EQ(scene.scores->Score(), score);
                    continue;
                }
                Hold(1.5f);
                continue;
            }
            if (ask == Ask::MoveTo) {
                const glm::ivec2 home = VoxelAt();
                const int progress = Controller().TutorialProgress();
                if (wrongFirst && lastWrongProgress != progress) {
                    if (const std::optional<Gesture> wrong = SwipeAwayFrom(Controller().TutorialTarget())) {
                        lastWrongProgress = progress;
                        lastWrongAt = home;
                        Swipe(*wrong);
                        ASSERT_TRUE(Run([this] { return scene.gestures->Recognizing(); }, 10.0f));
                        EXPECT_EQ(VoxelAt(), home) << "a wrong move puts the voxel back home";
                        EXPECT_EQ(Controller().CurrentTutorialAsk(), Ask::MoveTo);
                        continue;
                    }
                }
                const std::optional<Gesture> right = SwipeTo(Controller().TutorialTarget());
                ASSERT_TRUE(right) << "no swipe reaches the guided cell";
                Swipe(*right);
                continue;
            }
            const std::optional<Gesture> swipe = chooser.ChooseSwipe();
            ASSERT_TRUE(swipe) << "the voxel is boxed in while the tutorial asks for a move";
            Swipe(*swipe);
        }
    }

    nlohmann::json Record() const
    {
        std::ifstream file(folder / DataManager::SavedGameFilename);
        // A missing file gives a null JSON value, so two readings without a saved game compare
        // equal.
        return file ? nlohmann::json::parse(file) : nlohmann::json();
    }
    std::vector<nlohmann::json> Events() const
    {
        std::vector<nlohmann::json> events;
        std::ifstream file(folder / Analytics::Filename);
        // The events file holds one JSON object per line, so each line is parsed by itself.
        for (std::string line; std::getline(file, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
    std::vector<int> ReviewedPercents() const
    {
        // Keeps each matching event in the order logged. The tests compare the whole list, so a
        // second event fails them as surely as a wrong percent.
        std::vector<int> percents;
        for (const nlohmann::json& event : Events())
            if (event.at("event") == "tutorial_reviewed")
                percents.push_back(event.at("params").at("percent").get<int>());
        return percents;
    }

    // The menu as a player finds it: every screen opens from its button and closes again.
    void ExpectMenuWithClosableScreens()
    {
        EXPECT_FALSE(Controller().IsTutorialRunning());
        EXPECT_FALSE(Overlay().IsOpen());
        EXPECT_TRUE(scene.hud->IsPreparedToMenu());
        EXPECT_FALSE(Overlay().Blocker().ActiveSelf());
        EXPECT_FALSE(Overlay().HeaderBlocker().ActiveSelf());
        EXPECT_EQ(Overlay().ShownPanel(), -1);
        EXPECT_FALSE(Overlay().StopButtonTakesPresses());
        EXPECT_FALSE(scene.blockCanvas->ActiveSelf());
        EXPECT_TRUE(scene.platform->Blocks().empty());
        EXPECT_TRUE(scene.platform->Bonuses().empty());
        EXPECT_EQ(scene.scores->Score(), 0);
        EXPECT_EQ(scene.scores->DestroyedScore(), 0);
        EXPECT_EQ(VoxelAt(), glm::ivec2(0, 0));
        EXPECT_EQ(scene.voxel->CurrentSkinName(), "voxel");
        EXPECT_EQ(Record(), newRecord) << "nothing of the tutorial reaches the record";
        // The experience panel is back to its badge with the saved level, swimming.
        EXPECT_TRUE(Hud().Part("Experience/LevelGroup/ExperienceButton").ActiveInHierarchy());
        EXPECT_EQ(scene.experience->Level(), 0);
        EXPECT_TRUE(scene.experience->IsSwimming());
        // The panel opens from its badge, and its blocker (which closes it) stands ready; so does the back key.
        EXPECT_EQ(UiDriver::Tap("Experience/LevelGroup/ExperienceButton", 5.0f), "");
        ASSERT_TRUE(Run([this] { return Hud().Part<UiGroup>("Experience/DetailsGroup").Alpha() >= 1.0f; }, 5.0f));
        engine.Advance(1.0f);
        EXPECT_TRUE(Hud().Part<Button>("BlockButton").IsActiveAndEnabled());
        Input::InjectKey(Input::Key::Escape, true);
        engine.Frame();
        Input::InjectKey(Input::Key::Escape, false);
        EXPECT_TRUE(Run([this] { return Hud().Part<UiGroup>("Experience/DetailsGroup").Alpha() <= 0.0f; }, 5.0f));
        engine.Advance(1.0f);

        EXPECT_EQ(UiDriver::Tap("SkinButton", 5.0f), "");
        ASSERT_TRUE(Run([this] { return scene.store->TakesInput() && !scene.store->IsShielded(); }, 5.0f));
        EXPECT_EQ(UiDriver::Tap("SkinStore/BackButton", 5.0f), "");
        EXPECT_TRUE(Run([this] { return !scene.store->TakesInput(); }, 5.0f)) << "the store closes";

        EXPECT_EQ(UiDriver::Tap("SettingsButton", 5.0f), "");
        ASSERT_TRUE(Run([this] { return scene.options->IsOpen(); }, 5.0f));
        EXPECT_EQ(UiDriver::Tap("Options/BackButton", 5.0f), "");
        EXPECT_TRUE(Run([this] { return !scene.options->IsOpen(); }, 5.0f)) << "the options close";

        EXPECT_EQ(UiDriver::Tap("HelpButton", 5.0f), "");
        ASSERT_TRUE(Run([this] { return scene.help->IsOpen() && !scene.help->IsMoving(); }, 5.0f));
        EXPECT_EQ(UiDriver::Tap("HelpCloseButton", 5.0f), "");
        EXPECT_TRUE(Run([this] { return !scene.help->IsOpen(); }, 5.0f)) << "the help closes";

        // And a game starts from the menu.
        EXPECT_EQ(UiDriver::Tap("StartButton", 5.0f), "");
        EXPECT_TRUE(Controller().IsGameRunning());
    }

    TempFolder folder;
    Engine engine;
    GameScene::Objects scene;
    nlohmann::json newRecord;
    std::vector<int> marks;
    // The skin the player opens in the store lesson and wears (none: the first tile, only looked at).
    std::string skinToOpen;
    bool skinChosen = false;
};

TEST(GameControllerTutorial, TheWholeScriptWithWrongMovesFirstReachesEveryMarkAndLeavesTheRecordAsNew)
{
    TutorialWorld world;
    // The opening: the banner, the help button's panel, the stop button, then the overlay's own start.
    ASSERT_TRUE(world.Run([&] { return world.Overlay().ShownPanel() == 0; }, 10.0f));
    EXPECT_TRUE(world.Overlay().Blocker().ActiveSelf());
    EXPECT_TRUE(world.Overlay().HeaderBlocker().ActiveSelf());

    // The first free moves, on an empty board, behind the header's blocker.
    ASSERT_TRUE(world.RunUntilGestureAsked());
    EXPECT_EQ(world.Controller().TutorialProgress(), 16);
    EXPECT_EQ(world.Controller().CurrentTutorialAsk(), Ask::AnyMove);
    EXPECT_FALSE(world.Overlay().Blocker().ActiveSelf());
    EXPECT_TRUE(world.Overlay().HeaderBlocker().ActiveSelf());
    EXPECT_TRUE(world.Overlay().StopButtonTakesPresses());
    EXPECT_LT(world.scene.hud->HelpParentGroup()->Alpha(), 0.01f);
    // A swipe against the border is refused and not counted.
    world.Swipe(Gesture::Right);
    ASSERT_TRUE(world.Run([&] { return world.scene.gestures->Recognizing(); }, 5.0f));
    world.Swipe(Gesture::Right);
    ASSERT_TRUE(world.Run([&] { return world.scene.gestures->Recognizing(); }, 5.0f));
    EXPECT_EQ(world.VoxelAt(), glm::ivec2(2, 0));
    for (Gesture gesture :
         {Gesture::Left, Gesture::Up, Gesture::Down, Gesture::Right, Gesture::Up, Gesture::Left, Gesture::Down}) {
        EXPECT_EQ(world.Controller().TutorialProgress(), 16);
        world.Swipe(gesture);
        ASSERT_TRUE(world.Run(
            [&] { return world.scene.gestures->Recognizing() || world.Controller().TutorialProgress() != 16; }, 10.0f));
    }

    // The ring of blocks round the centre.
    ASSERT_TRUE(world.RunUntilGestureAsked());
    EXPECT_EQ(world.Controller().TutorialProgress(), 20);
    EXPECT_EQ(world.Board(), (std::array<std::string, 5>{".....", ".bbb.", ".bVb.", ".bbb.", "....."}));
    for (int move = 0; move < 8; ++move) {
        AutoPlayer chooser(world.scene, {});
        ASSERT_TRUE(world.RunUntilGestureAsked());
        ASSERT_EQ(world.Controller().TutorialProgress(), 20);
        world.Swipe(*chooser.ChooseSwipe());
    }

    // The line lesson: a swipe left or up goes back home and is asked for again.
    ASSERT_TRUE(world.RunUntilGestureAsked());
    EXPECT_EQ(world.Controller().TutorialProgress(), 24);
    EXPECT_EQ(world.Board(), (std::array<std::string, 5>{"....b", "....b", "..Vb.", "....b", "....b"}));
    for (Gesture wrong : {Gesture::Left, Gesture::Up}) {
        world.Swipe(wrong);
        ASSERT_TRUE(world.Run([&] { return world.scene.gestures->Recognizing(); }, 10.0f));
        EXPECT_EQ(world.VoxelAt(), glm::ivec2(0, 0));
        EXPECT_EQ(world.Controller().TutorialProgress(), 24);
    }
    world.Swipe(Gesture::Right);
    // Column 2 filled and popped: five shards where it stood.
    ASSERT_TRUE(world.RunUntilGestureAsked());
    EXPECT_EQ(world.Controller().TutorialProgress(), 28);
    EXPECT_EQ(world.Controller().CurrentTutorialAsk(), Ask::CollectShards);
    EXPECT_EQ(world.Board(), (std::array<std::string, 5>{"....*", "....*", "...V*", "....*", "....*"}));

    world.PlayGestures(true);
    ASSERT_TRUE(world.Run([&] { return !world.Controller().IsTutorialRunning(); }, 60.0f))
        << "stuck at " << world.Controller().TutorialProgress() << " asking "
        << static_cast<int>(world.Controller().CurrentTutorialAsk()) << " panel " << world.Overlay().ShownPanel();

    EXPECT_EQ(world.marks.front(), 0);
    EXPECT_EQ(std::vector<int>(world.marks.begin() + 1, world.marks.end()), ProgressMarks);
    EXPECT_EQ(world.ReviewedPercents(), std::vector<int>{96});
    EXPECT_TRUE(world.scene.hud->HelpParentGroup()->BlocksRaycasts());
    EXPECT_GT(world.scene.hud->HelpParentGroup()->Alpha(), 0.99f);
    EXPECT_TRUE(world.scene.scores->ShowNewBestRecord());
    EXPECT_EQ(world.scene.experience->Group()->Alpha(), 1.0f);
    world.ExpectMenuWithClosableScreens();
}

TEST(GameControllerTutorial, StoneLessonsAndTheLockedBoardLookAsTaught)
{
    TutorialWorld world;
    std::vector<std::array<std::string, 5>> boards;
    // The boards the guided moves start from, one per lesson.
    AutoPlayer chooser(world.scene, {});
    while (world.RunUntilGestureAsked() && world.Controller().IsTutorialRunning()) {
        const Ask ask = world.Controller().CurrentTutorialAsk();
        if (ask == Ask::MoveTo) {
            boards.push_back(world.Board());
            world.Swipe(*world.SwipeTo(world.Controller().TutorialTarget()));
        } else if (ask == Ask::Hold) {
            world.Hold(1.5f);
        } else {
            world.Swipe(*chooser.ChooseSwipe());
        }
        if (world.Controller().TutorialProgress() >= 64)
            break;
    }
    const std::vector<std::array<std::string, 5>> expected{
        {"....b", "....b", "..Vb.", "....b", "....b"},  // a line
        {"....b", "....b", "bbVB.", "....b", "....b"},  // a bomb
        {"Bbb.b", "....b", "BbVB.", "....b", "Bbb.b"},  // a chain of bombs
        {"....S", "....S", "..Vb.", "....S", "....S"},  // stones take a hit
        {"....S", "....S", "..VS*", "....S", "....S"},  // a damaged stone by the cracked ones
        {"...bb", "...bb", "V..bS", "b....", ".bbBB"},  // a bomb's blast on a stone
    };
    ASSERT_EQ(boards.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(boards[i], expected[i]) << "lesson " << i;
}

// A stop at every moment the stop button takes presses ends the tutorial there: the menu comes back,
// the record is untouched, every screen can be opened and closed, and the event logs the mark reached.
TEST(GameControllerTutorial, AStopAtEveryStopPointLeavesTheMenuAsANewPlayersAndLogsTheMarkReached)
{
    int stopPoints = 0;
    {
        TutorialWorld world;
        bool taking = false;
        world.Run(
            [&] {
                const bool now = world.Overlay().StopButtonTakesPresses();
                stopPoints += now && !taking;
                taking = now;
                if (!world.scene.gestures->Recognizing() || world.Controller().CurrentTutorialAsk() == Ask::Nothing)
                    return !world.Controller().IsTutorialRunning();
                return false;
            },
            5.0f);
        // Counted over the whole run, with every gesture made.
        AutoPlayer chooser(world.scene, {});
        while (world.Controller().IsTutorialRunning()) {
            world.Run([&] {
                const bool now = world.Overlay().StopButtonTakesPresses();
                stopPoints += now && !taking;
                taking = now;
                return !world.Controller().IsTutorialRunning() ||
                       (world.scene.gestures->Recognizing() && world.Controller().CurrentTutorialAsk() != Ask::Nothing);
            });
            if (!world.Controller().IsTutorialRunning())
                break;
            const Ask ask = world.Controller().CurrentTutorialAsk();
            if (ask == Ask::Hold)
                world.Hold(1.5f);
            else if (ask == Ask::MoveTo)
                world.Swipe(*world.SwipeTo(world.Controller().TutorialTarget()));
            else
                world.Swipe(*chooser.ChooseSwipe());
        }
    }
    ASSERT_GT(stopPoints, 10);

    for (int stopAt = 1; stopAt <= stopPoints; ++stopAt) {
        SCOPED_TRACE("stop point " + std::to_string(stopAt));
        TutorialWorld world;
        AutoPlayer chooser(world.scene, {});
        int seen = 0;
        bool taking = false;
        bool stopped = false;
        while (!stopped && world.Controller().IsTutorialRunning()) {
            world.Run([&] {
                const bool now = world.Overlay().StopButtonTakesPresses();
                seen += now && !taking;
                taking = now;
                if (seen == stopAt && now &&
                    UiDriver::WhyNotPressable(world.Overlay().StopButton().gameObject()).empty())
                    return true;
                return !world.Controller().IsTutorialRunning() ||
                       (world.scene.gestures->Recognizing() && world.Controller().CurrentTutorialAsk() != Ask::Nothing);
            });
            if (seen == stopAt && taking) {
                const int progress = world.Controller().TutorialProgress();
                UiDriver::Click(world.Overlay().StopButton());
                // Finger up from any gesture recognition the press started.
                ASSERT_TRUE(world.engine.RunUntil([&] { return !world.Controller().IsTutorialRunning(); }, 60.0f));
                EXPECT_EQ(world.ReviewedPercents(), std::vector<int>{progress});
                stopped = true;
                break;
            }
            const Ask ask = world.Controller().CurrentTutorialAsk();
            if (ask == Ask::Hold)
                world.Hold(1.5f);
            else if (ask == Ask::MoveTo)
                world.Swipe(*world.SwipeTo(world.Controller().TutorialTarget()));
            else if (ask != Ask::Nothing)
                world.Swipe(*chooser.ChooseSwipe());
        }
        ASSERT_TRUE(stopped);
        world.ExpectMenuWithClosableScreens();
    }
}

TEST(GameControllerTutorial, AStopDuringTheFirstFreeMovesLogsTwenty)
{
    TutorialWorld world;
    // Through the ring of blocks to its free moves, then stop.
    ASSERT_TRUE(world.RunUntilGestureAsked());
    AutoPlayer chooser(world.scene, {});
    // Leaves the loop with a gesture asked for at mark 20, so the stop comes during the ring's
    // moves and before the line lesson at 24.
    while (world.Controller().TutorialProgress() < 20) {
        world.Swipe(*chooser.ChooseSwipe());
        ASSERT_TRUE(world.RunUntilGestureAsked());
    }
    UiDriver::Click(world.Overlay().StopButton());
    ASSERT_TRUE(world.engine.RunUntil([&] { return !world.Controller().IsTutorialRunning(); }, 60.0f));
    EXPECT_EQ(world.ReviewedPercents(), std::vector<int>{20});
}

TEST(GameControllerTutorial, AWornSkinOtherThanTheFirstIsPutBackAfterTheTutorial)
{
    // The player wears another skin: the tutorial dresses the voxel in the first one and gives the
    // worn one back when stopped.
    TutorialWorld world("wheel");
    ASSERT_TRUE(world.RunUntilGestureAsked());
    EXPECT_EQ(world.scene.voxel->CurrentSkinName(), "voxel");
    UiDriver::Click(world.Overlay().StopButton());
    ASSERT_TRUE(world.engine.RunUntil([&] { return !world.Controller().IsTutorialRunning(); }, 60.0f));
    EXPECT_EQ(world.scene.voxel->CurrentSkinName(), "wheel");
}

TEST(GameControllerTutorial, EscapePressesTheContinueButtonWhenAPanelWaitsAndNothingElse)
{
    TutorialWorld world;
    const auto escape = [&world] {
        Input::InjectKey(Input::Key::Escape, true);
        world.engine.Frame();
        Input::InjectKey(Input::Key::Escape, false);
        world.engine.Frame();
    };
    ASSERT_TRUE(world.engine.RunUntil([&] { return world.Overlay().ContinueShown(); }, 10.0f));
    escape();
    EXPECT_FALSE(world.Overlay().ContinueShown()) << "Escape is the continue button";
    ASSERT_TRUE(world.engine.RunUntil(
        [&] { return world.Overlay().ShownPanel() == 1 && world.Overlay().ContinueShown(); }, 10.0f));

    // During the free moves the HUD's stop dialog is not the tutorial's: nothing opens, and the moves go on.
    ASSERT_TRUE(world.RunUntilGestureAsked());
    ASSERT_EQ(world.Controller().CurrentTutorialAsk(), Ask::AnyMove);
    const int progress = world.Controller().TutorialProgress();
    for (int i = 0; i < 3; ++i) {
        escape();
        world.engine.Advance(0.5f);
    }
    EXPECT_FALSE(world.scene.hud->IsStopDialogOpen());
    EXPECT_TRUE(world.Controller().IsTutorialRunning());
    EXPECT_EQ(world.Controller().TutorialProgress(), progress);
    EXPECT_TRUE(world.scene.gestures->Enabled());
    AutoPlayer chooser(world.scene, {});
    const glm::ivec2 before = world.VoxelAt();
    world.Swipe(*chooser.ChooseSwipe());
    ASSERT_TRUE(world.Run([&] { return world.VoxelAt() != before; }, 5.0f)) << "the board still takes the free moves";
}

TEST(GameControllerTutorial, ASkinChosenInTheStoreLessonIsTheOneWornAfterwards)
{
    // The second tile of the grid, in sight without a scroll.
    TutorialWorld world(nullptr, "battery");
    world.skinToOpen = "battery";
    world.PlayGestures(false);
    ASSERT_FALSE(world.Controller().IsTutorialRunning());
    EXPECT_TRUE(world.skinChosen);
    EXPECT_EQ(world.Record().at("selectedskin"), "battery");
    EXPECT_EQ(world.scene.voxel->CurrentSkinName(), "battery") << "the record's choice is the skin worn";
}
}
