// The game controller's guided tutorial: the script that stages each lesson on the board, and its stop.
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "board/Platform.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiTweens.h"
#include "feedback/SoundManager.h"
#include "game/GameController.h"
#include "localisation/LocalizationManager.h"
#include "options/OptionsCanvas.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "progression/Experience.h"
#include "progression/Scores.h"
#include "screens/Description.h"
#include "screens/GameCanvas.h"
#include "screens/MessageCanvas.h"
#include "screens/Screen.h"
#include "store/GeneralSkin.h"
#include "store/SkinStoreCanvas.h"
#include "tutorial/Tutorial.h"

namespace {
using Gesture = GestureRecognizer::Gesture;
using Fence = Tutorial::BlockType;
using Type = BlockType;
using Scheme = MessageCanvas::ColorScheme;
using Message = MessageCanvas::MessageType;

constexpr float HelpFadeDuration = 0.5f;
// Added to the score just before the super power lesson, on top of what the earlier lessons
// earned.
constexpr int StartingScore = 15;
constexpr int HintsToOpen = 3;
// Only compared with the worn skin's name; the skin actually put on for the lessons is the first
// entry of the skins asset.
constexpr const char* TutorialSkin = "voxel";

// One block of a lesson layout. The coordinates are cell positions, which run from -2 to 2 on both
// axes in the layouts below.
struct Placement {
    Type type;
    int x;
    int z;
};

Platform& Board() { return Platform::Instance(); }

// The position must name an existing cell, because the lookup's result is dereferenced straight
// away.
Cell& At(int x, int z) { return *Board().GetCellByPosition(x, z); }

// A cell packed in an ivec2 keeps the board's z in its y component, here and in CellOf, so {1, -2}
// means x = 1, z = -2.
Cell& At(glm::ivec2 cell) { return At(cell.x, cell.y); }

// A block that stands on no cell yields (99, 99), which matches none of the lesson targets.
// Comparisons with a target then simply fail, and callers need no separate null check.
glm::ivec2 CellOf(const Block& block)
{
    const Cell* cell = block.GetCell();
    return cell ? glm::ivec2(cell->Position().x, cell->Position().z) : glm::ivec2(99);
}

// A uniformly random empty cell, or none on a full board.
Cell* RandomEmptyCell()
{
    // The full board is answered with null before an index is drawn, so callers must test the
    // pointer before placing a block.
    const std::vector<Cell*> empty = Board().GetEmptyCells();
    return empty.empty() ? nullptr : empty[static_cast<std::size_t>(Random::Range(0, static_cast<int>(empty.size())))];
}

// Lifts the voxel onto the cell unless it stands there already.
WaitHandle MoveVoxelTo(Voxel& voxel, glm::ivec2 cell)
{
    // A voxel already in place gets a default handle, so callers can co_await the result in either
    // case. A voxel without a cell compares as (99, 99) and is therefore moved.
    return CellOf(voxel) == cell ? WaitHandle{} : Board().SilientPopAndPullBlock(voxel, At(cell));
}

// Places the blocks together and hands back the last one's drop, which the script waits for.
WaitHandle PlaceTogether(std::span<const Placement> blocks)
{
    // Every drop is started without waiting for the one before it, and only the last handle is
    // kept. An empty list returns the default handle.
    WaitHandle last;
    for (const Placement& block : blocks)
        last = Board().SilientCreateAndPullBlock(block.type, At(block.x, block.z));
    return last;
}

// Unlike PlaceTogether, each block's drop is awaited before the next is created. The span does not
// own its blocks and is read again after every wait, so the array behind it must outlive the
// routine; the constant layouts below do.
Routine PlaceInTurnRoutine(std::span<const Placement> blocks)
{
    for (const Placement& block : blocks)
        co_await Board().SilientCreateAndPullBlock(block.type, At(block.x, block.z));
}

// The boards the lessons are laid out on, in the order the blocks arrive.
constexpr Placement ColumnToFill[] = {
    {Type::Simple, 2, 2}, {Type::Simple, 2, 1}, {Type::Simple, 1, 0}, {Type::Simple, 2, -1}, {Type::Simple, 2, -2}};
// The script puts a bomb on (1, 0) first. Column x = 2 is then open only at (2, 0), and the bomb
// stands between that gap and the voxel at (0, 0), so the wanted move is towards positive x,
// ending on (1, 0).
constexpr Placement BombColumn[] = {{Type::Simple, 2, 2},  {Type::Simple, 2, 1},  {Type::Simple, 2, -1},
                                    {Type::Simple, 2, -2}, {Type::Simple, -1, 0}, {Type::Simple, -2, 0}};
// Joins the stone the script has already placed at (2, 0), so that one stone stands two cells from
// (0, 0) in each of the four directions.
constexpr Placement StonesAround[] = {{Type::Stone, -2, 0}, {Type::Stone, 0, 2}, {Type::Stone, 0, -2}};
// The same shape as ColumnToFill, with stones in the column and a simple block at (1, 0) facing
// the gap at (2, 0).
constexpr Placement StoneColumn[] = {
    {Type::Stone, 2, 2}, {Type::Stone, 2, 1}, {Type::Simple, 1, 0}, {Type::Stone, 2, -1}, {Type::Stone, 2, -2}};
// The chain layouts arrive as mirrored pairs, z and -z together. With the single blocks the script
// adds, rows z = 2 and z = -2 stay open at x = 1 and column x = 2 stays open at z = 0. The bomb at
// (1, 0) faces that last gap, so the guided move is what closes the column.
constexpr Placement ChainCorners[] = {{Type::Simple, 2, 2}, {Type::Simple, 2, -2}};
constexpr Placement ChainColumn[] = {{Type::Simple, 2, 1}, {Type::Simple, 2, -1}};
constexpr Placement ChainBombs[] = {{Type::Bomb, -2, 2}, {Type::Bomb, -2, -2}};
constexpr Placement ChainLeft[] = {{Type::Simple, -1, 2}, {Type::Simple, -1, -2}};
constexpr Placement ChainMiddle[] = {{Type::Simple, 0, 2}, {Type::Simple, 0, -2}};
// This layout and the three after it build one board for the stone and bomb lesson, row by row
// from z = 2 down. Row z = -1 is skipped, which keeps columns x = 1 and x = 2 open.
constexpr Placement StoneBombTop[] = {{Type::Simple, 1, 2}, {Type::Simple, 2, 2}};
constexpr Placement StoneBombUpper[] = {{Type::Simple, 1, 1}, {Type::Simple, 2, 1}};
constexpr Placement StoneBombMiddle[] = {{Type::Simple, 1, 0}, {Type::Stone, 2, 0}};
// Leaves row z = -2 open only at x = -2. The script then adds a simple block at (-2, -1), between
// that gap and the voxel waiting at (-2, 0), so this guided move runs towards negative z instead
// of positive x.
constexpr Placement StoneBombBottom[] = {
    {Type::Simple, -1, -2}, {Type::Simple, 0, -2}, {Type::Bomb, 1, -2}, {Type::Bomb, 2, -2}};
// The four direct neighbours of (0, 0). OuterCross puts one more block behind each of them, so
// every arm of the cross is two blocks deep.
constexpr Placement InnerRing[] = {
    {Type::Simple, 0, 1}, {Type::Simple, 1, 0}, {Type::Simple, 0, -1}, {Type::Simple, -1, 0}};
constexpr Placement OuterCross[] = {
    {Type::Simple, 0, 2}, {Type::Simple, 2, 0}, {Type::Simple, 0, -2}, {Type::Simple, -2, 0}};
// The same four cells as InnerRing, but of stone and with no second block behind them.
constexpr Placement StoneWalls[] = {
    {Type::Stone, 0, 1}, {Type::Stone, 1, 0}, {Type::Stone, 0, -1}, {Type::Stone, -1, 0}};
// The z positions of the shards in column x = 2. The list used is the one that leads away from the
// voxel's row.
constexpr int ShardsBelow[] = {0, -1, -2};
constexpr int ShardsAbove[] = {0, 1, 2};

// Guards the lookup in the gesture-to-direction table, which is read only for these four gestures.
bool IsSwipe(Gesture gesture)
{
    return gesture == Gesture::Up || gesture == Gesture::Down || gesture == Gesture::Left || gesture == Gesture::Right;
}

std::string TextOf(const char* code) { return LocalizationManager::Instance().GetText(code); }

Analytics& Events() { return Engine::Current().Service<Analytics>(); }
}

// TutorialRoutine and StopTutorialRoutine dereference the overlay, so it has to be set before
// either starts. Only SetTutorialStopTakesPresses copes with there being none.
void GameController::SetTutorialOverlay(Tutorial* tutorial) { _tutorialOverlay = tutorial; }

// Records what the script is waiting for and logs it once per change. Because a repeated request
// returns early, two MoveTo requests in a row would log only the first target; GuidedMoveRoutine
// avoids that by going back to Nothing when it ends.
void GameController::AskInTutorial(TutorialAsk ask)
{
    if (ask == _tutorialAsk)
        return;
    _tutorialAsk = ask;
    // Said in the log, with where to press, so that a player can be scripted from outside the game.
    static constexpr const char* Asks[] = {"nothing", "a move",      "a move to", "the shards",
                                           "a hold",  "three hints", "a skin"};
    // The request's numeric value indexes the table above, so the table must keep the order of
    // TutorialAsk and grow with it. The first guided move, for example, logs "Tutorial at 24 waits
    // for a move to (1, 0)".
    std::string line =
        std::string("Tutorial at ") + std::to_string(_tutorialProgress) + " waits for " + Asks[static_cast<int>(ask)];
    const auto point = [](const GameObject& object) {
        const glm::vec2 at = UiDriver::ScreenCenter(object.TransformAs<RectTransform>());
        return " (" + std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.y)) + ")";
    };
    if (ask == TutorialAsk::MoveTo)
        line += " (" + std::to_string(_tutorialTarget.x) + ", " + std::to_string(_tutorialTarget.y) + ")";
    // The press positions are an extra: without a canvas or its Screen the line is logged with no
    // points.
    if (ask == TutorialAsk::OpenHints)
        if (const Screen* hud = _gameCanvas ? _gameCanvas->gameObject().GetComponent<Screen>() : nullptr)
            line += ": perk" + point(hud->Part("Experience/DetailsGroup/Bomb")) + ", close" +
                    point(hud->Part("Experience/DetailsGroup/Title"));
    // Names the first tile of the store. Existence is checked before Instance is called, and the
    // list before its front is taken.
    if (ask == TutorialAsk::OpenSkin && SkinStoreCanvas::Exists() && !SkinStoreCanvas::Instance().Skins().empty())
        if (const GeneralSkin* tile = SkinStoreCanvas::Instance().Skins().front().Get())
            line += ":" + point(tile->gameObject());
    Log::Info(line);
}

void GameController::SetTutorialStopTakesPresses(bool takes)
{
    if (Tutorial* overlay = _tutorialOverlay.Get())
        overlay->SetStopButtonBlocksRaycast(takes);
}

// Starts the stop only while the script runs and no stop is under way. The stop routine ends the
// script at once, so further clicks during its long clean-up do nothing.
void GameController::TutorialStopButton_OnClicked()
{
    if (_tutorialRoutine.IsRunning() && !_stopTutorialRoutine.IsRunning())
        _stopTutorialRoutine = StartRoutine(StopTutorialRoutine());
}

// Waits for one allowed swipe and plays it to its end; other gestures and refused moves just start
// the wait again. On return the press blocker is still up and the stop button no longer takes
// presses, so callers must call ShowBlockCanvas(false) when they want input back.
Routine GameController::AwaitTutorialSwipeRoutine()
{
    GestureRecognizer& recognizer = GestureRecognizer::Instance();
    SetTutorialStopTakesPresses(true);
    for (;;) {
        // The blocker comes down only while a gesture is awaited and goes up again as soon as one
        // is read, so no second swipe can arrive during a move.
        ShowBlockCanvas(false);
        co_await recognizer.RecognizeGesture();
        ShowBlockCanvas(true);
        const Gesture gesture = recognizer.RecognizedGesture();
        if (!IsSwipe(gesture))
            continue;
        const Direction direction = _gestureToDirection[static_cast<std::size_t>(gesture)];
        // The answer carries both the verdict and a handle. The handle is awaited only for an
        // allowed move; a refused one gets the voxel's refusal and another try.
        const Platform::MoveStart move = Board().TryMove(direction, *_voxel, false, false);
        if (!move.allowed) {
            _voxel->Refuse(direction);
            continue;
        }
        // From here the move plays to its end without the stop button taking presses.
        SetTutorialStopTakesPresses(false);
        co_await move.move;
        co_return;
    }
}

// Repeats the swipe until the voxel stands on the target. With target (1, 0) and home (0, 0), a
// swipe that ends on (0, 1) lifts the voxel back to (0, 0) and waits again. Home should be the
// cell the voxel starts from, since the target has to be one move away from it.
Routine GameController::GuidedMoveRoutine(glm::ivec2 target, glm::ivec2 home)
{
    // Set before the request is made, because AskInTutorial reads the target for its log line.
    _tutorialTarget = target;
    AskInTutorial(TutorialAsk::MoveTo);
    for (;;) {
        co_await StartRoutine(AwaitTutorialSwipeRoutine());
        co_await Wait::Seconds(0.5f);
        if (CellOf(*_voxel) == target)
            break;
        // A wrong swipe: the voxel goes home and the request stands; what it pushed stays pushed.
        co_await Board().SilientPopAndPullBlock(*_voxel, At(home));
    }
    // Reached only after the right move, so a wrong swipe causes no Rebuild here. The last line
    // then lowers the blocker that the swipe routine left up.
    AskInTutorial(TutorialAsk::Nothing);
    co_await Board().Rebuild();
    co_await Wait::Seconds(1.0f);
    ShowBlockCanvas(false);
}

Routine GameController::FadeHelpGroupRoutine(bool in)
{
    GameCanvas* canvas = _gameCanvas.Get();
    UiGroup* help = canvas ? canvas->HelpParentGroup() : nullptr;
    if (!help)
        co_return;
    // Input goes off before the fade out starts and comes back only after a fade in has finished,
    // so the group takes no presses while it is changing.
    if (!in) {
        help->SetInteractable(false);
        help->SetBlocksRaycasts(false);
    }
    // The starting alpha is forced. A fade in therefore begins at 0 even if the group was already
    // visible, as when the tutorial is stopped before its help group was hidden.
    co_await Tweens::Fade(*help, in ? 1.0f : 0.0f, HelpFadeDuration).From(in ? 0.0f : 1.0f);
    // The group is fetched and checked again because the routine was suspended during the fade.
    if (in && (help = canvas->HelpParentGroup())) {
        help->SetInteractable(true);
        help->SetBlocksRaycasts(true);
    }
}

// One straight script that can be cut short at any co_await by StopTutorialRoutine. Whatever that
// routine must know is therefore kept in members: the progress, the starting skin, and the two
// flags for the total score view and the experience details. A new step that opens or changes
// something needs its undo there as well. The overlay, canvas and voxel are held by reference for
// the whole run and must outlive it.
Routine GameController::TutorialRoutine()
{
    Tutorial& overlay = *_tutorialOverlay;
    GameCanvas& hud = *_gameCanvas;
    Scores& scores = hud.Scores();
    Experience& experience = *hud.Experience();
    Platform& board = Board();
    Voxel& voxel = *_voxel;
    GestureRecognizer& recognizer = GestureRecognizer::Instance();
    SkinStoreCanvas& store = SkinStoreCanvas::Instance();
    // Progress is a percentage that moves only at checkpoints. It goes into the log lines and is
    // the value both endings report.
    _tutorialProgress = 0;
    AskInTutorial(TutorialAsk::Nothing);
    overlay.Open();

    // Opening
    _tutorialStartSkin = voxel.CurrentSkinName();
    // The local copy serves the normal ending; the member is there for the stop routine, which
    // cannot reach this routine's locals.
    const std::string startSkinName = _tutorialStartSkin;
    if (startSkinName != TutorialSkin && _skinsAsset && !_skinsAsset->Skins().empty())
        voxel.ChangeSkin(_skinsAsset->Skins().front());
    overlay.SetBlock(Fence::All);
    co_await MessageCanvas::Instance().Show(Message::Skill, Scheme::Green, 2.0f, TextOf("tutorial"));
    co_await overlay.ShowHelpButtonDescription();
    _tutorialProgress = 4;
    co_await StartRoutine(FadeHelpGroupRoutine(false));
    co_await overlay.ShowStopButton();
    co_await overlay.ShowStopButtonDescription();
    _tutorialProgress = 8;
    co_await overlay.ShowStartGameButtonDescription();
    SetTutorialStopTakesPresses(true);
    co_await overlay.WaitForStartClick();
    _tutorialProgress = 12;
    ShowBlockCanvas(true);
    co_await hud.PrepareToPlay();
    ShowBlockCanvas(false);

    // Controls
    _tutorialProgress = 16;
    // Stays off until the next-block lesson is over, so lesson scores announce no record. The stop
    // routine turns it back on for a script that ended in between.
    scores.SetShowNewBestRecord(false);
    co_await overlay.ShowControlDescription();
    overlay.SetBlock(Fence::Header);
    co_await StartRoutine(MakeMoves(8));
    _tutorialProgress = 20;
    SetTutorialStopTakesPresses(false);
    co_await overlay.ShowControlMove1Description();
    co_await board.SilientPopAndPullBlock(voxel, At(0, 0));
    co_await Wait::Seconds(0.5f);
    static constexpr std::array<int, 1> FirstRing{1};
    for (Cell* cell : board.GetPerimeterCells(*voxel.GetCell(), FirstRing)) {
        // The drop is not awaited: the neighbours start 0.2 seconds apart, and their falls may
        // overlap.
        board.SilientCreateAndPullBlock(Type::Simple, *cell);
        co_await Wait::Seconds(0.2f);
    }
    co_await Wait::Seconds(0.5f);
    co_await overlay.ShowControlMove2Description();
    SetTutorialStopTakesPresses(true);
    co_await StartRoutine(MakeMoves(8));

    // Lines and shards
    _tutorialProgress = 24;
    SetTutorialStopTakesPresses(false);
    co_await overlay.ShowBlocksDestroyDescription();
    co_await board.Clear(true, true);
    co_await StartRoutine(PlaceInTurnRoutine(ColumnToFill));
    co_await StartRoutine(GuidedMoveRoutine({1, 0}, {0, 0}));
    _tutorialProgress = 28;
    co_await overlay.ShowBlocksPointsDescription();
    co_await overlay.ShowShardsDescription();
    SetTutorialStopTakesPresses(true);
    AskInTutorial(TutorialAsk::CollectShards);
    // Asks for at least one swipe and goes on until no bonus is left on the board. The blocker
    // left up by the last swipe is lowered after the one-second pause.
    do
        co_await StartRoutine(AwaitTutorialSwipeRoutine());
    while (!board.Bonuses().empty());
    AskInTutorial(TutorialAsk::Nothing);
    co_await Wait::Seconds(1.0f);
    ShowBlockCanvas(false);
    _tutorialProgress = 32;
    co_await overlay.ShowShardsCollectedDescription();
    {
        // The layout depends on the end of column x = 2 where the voxel finished. At z = 2 the
        // extra block goes to (2, 1) and the shards to z = 0, -1, -2; any other row gets the
        // mirror image, a block at (2, -1) and shards at z = 0, 1, 2.
        const int z = CellOf(voxel).y;
        // Fills the voxel's row from x = -2 to x = 1 and leaves x = 2 alone, the cell the voxel is
        // expected to hold.
        for (int x = -2; x <= 1; ++x)
            co_await board.SilientCreateAndPullBlock(Type::Simple, At(x, z));
        co_await board.SilientCreateAndPullBlock(Type::Simple, At(2, z == 2 ? 1 : -1));
        for (const int s : z == 2 ? std::span<const int>(ShardsBelow) : std::span<const int>(ShardsAbove)) {
            Bonus& shard = board.CreateBonus({2, 0, s});
            // Only the height changes, so the shard keeps its place over the cell and starts from
            // y = 5 when Pull takes over.
            glm::vec3 position = shard.transform().LocalPosition();
            position.y = 5.0f;
            shard.transform().SetLocalPosition(position);
            co_await shard.Pull();
        }
    }
    co_await overlay.ShowShardsDestroyingDescription();
    // One allowed move in any direction is enough here, so no target is set and the voxel is not
    // sent back.
    AskInTutorial(TutorialAsk::AnyMove);
    co_await StartRoutine(AwaitTutorialSwipeRoutine());
    AskInTutorial(TutorialAsk::Nothing);
    co_await Wait::Seconds(1.0f);
    ShowBlockCanvas(false);
    co_await overlay.ShowShardsDestroying2Description();

    // Bombs
    _tutorialProgress = 36;
    co_await board.Clear(false, true);
    co_await MoveVoxelTo(voxel, {0, 0});
    co_await board.SilientCreateAndPullBlock(Type::Bomb, At(1, 0));
    co_await overlay.ShowBombDescription();
    co_await StartRoutine(PlaceInTurnRoutine(BombColumn));
    co_await StartRoutine(GuidedMoveRoutine({1, 0}, {0, 0}));
    _tutorialProgress = 40;
    co_await board.Clear(false, true);
    co_await overlay.ShowBombChainDescription();
    co_await board.SilientCreateAndPullBlock(Type::Bomb, At(1, 0));
    co_await PlaceTogether(ChainCorners);
    co_await PlaceTogether(ChainColumn);
    co_await board.SilientCreateAndPullBlock(Type::Simple, At(-1, 0));
    co_await board.SilientCreateAndPullBlock(Type::Bomb, At(-2, 0));
    co_await PlaceTogether(ChainBombs);
    co_await PlaceTogether(ChainLeft);
    co_await PlaceTogether(ChainMiddle);
    co_await StartRoutine(GuidedMoveRoutine({1, 0}, {0, 0}));

    // Stones
    _tutorialProgress = 44;
    co_await board.Clear(false, true);
    co_await MoveVoxelTo(voxel, {0, 0});
    co_await board.SilientCreateAndPullBlock(Type::Stone, At(2, 0));
    co_await overlay.ShowStoneDescription();
    co_await StartRoutine(PlaceInTurnRoutine(StonesAround));
    co_await StartRoutine(MakeMoves(8));
    _tutorialProgress = 48;
    co_await board.Clear(false, true);
    co_await MoveVoxelTo(voxel, {0, 0});
    co_await StartRoutine(PlaceInTurnRoutine(StoneColumn));
    co_await overlay.ShowStoneDestroyingDescription();
    co_await StartRoutine(GuidedMoveRoutine({1, 0}, {0, 0}));
    _tutorialProgress = 52;
    co_await overlay.ShowStoneDestroying2Description();
    co_await MoveVoxelTo(voxel, {0, 0});
    {
        // Created and pulled in two steps so that the stone can be damaged before it drops;
        // SilientCreateAndPullBlock leaves no room for that. The board is not cleared first, so
        // this move plays against what the previous one left in column x = 2.
        DestroyableBlock& stone = board.SilientCreateBlock(Type::Stone, At(1, 0));
        if (auto* damaged = dynamic_cast<StoneBlock*>(&stone))
            damaged->DestructImmediate(true);
        co_await board.SilientPullBlock(stone, At(1, 0));
    }
    co_await StartRoutine(GuidedMoveRoutine({1, 0}, {0, 0}));
    _tutorialProgress = 56;
    co_await board.Clear(false, false);
    co_await MoveVoxelTo(voxel, {-2, 0});
    co_await PlaceTogether(StoneBombTop);
    co_await PlaceTogether(StoneBombUpper);
    co_await PlaceTogether(StoneBombMiddle);
    co_await PlaceTogether(StoneBombBottom);
    co_await board.SilientCreateAndPullBlock(Type::Simple, At(-2, -1));
    co_await overlay.ShowStoneBombDescription();
    co_await StartRoutine(GuidedMoveRoutine({-2, -1}, {-2, 0}));

    // Super power
    _tutorialProgress = 60;
    co_await board.Clear(false, true);
    co_await scores.IncreaseScores(StartingScore);
    co_await overlay.ShowAbilityPenaltyDescription();
    hud.StartPowerUIShowing();
    co_await Wait::Seconds(5.0f);
    co_await overlay.ShowAbilityUseDescription();
    AskInTutorial(TutorialAsk::Hold);
    // Ends once the power has been used. A gesture other than a hold starts the wait again, and so
    // does a hold released while the power can still be cancelled.
    for (;;) {
        SetTutorialStopTakesPresses(true);
        ShowBlockCanvas(false);
        co_await recognizer.RecognizeGesture();
        ShowBlockCanvas(true);
        if (recognizer.RecognizedGesture() != Gesture::Hold)
            continue;
        SetTutorialStopTakesPresses(false);
        // Races the power against the finger coming up. If the power ends first, the last gesture
        // is not HoldUp and the loop is left; otherwise the code below decides between cancelling
        // and waiting.
        const std::array<WaitHandle, 2> either{voxel.UseSuperPower(), StartRoutine(WaitHoldUpRoutine())};
        co_await WaitAny(*this, either);
        if (recognizer.RecognizedGesture() != Gesture::HoldUp)
            break;
        // The finger came up: a power that can still be called off is, and the hold is asked for again.
        recognizer.SetEnabled(false);
        if (voxel.SuperPowerCanBeCancled()) {
            co_await voxel.CancelSuperPowerUsing();
            continue;
        }
        // Past the point of cancelling, an early release counts as a use, and the script waits for
        // the power to complete.
        co_await Wait::Until([&voxel] { return voxel.SuperPowerCompleted(); });
        break;
    }
    AskInTutorial(TutorialAsk::Nothing);
    co_await Wait::Seconds(1.0f);
    ShowBlockCanvas(false);
    _tutorialProgress = 64;
    co_await Wait::Seconds(4.0f);
    co_await overlay.ShowAbilityPenaltyIncreaseDescription();
    co_await overlay.ShowAbilityHintDescription();
    co_await hud.StopPowerUIShowing();

    // Next block
    co_await board.SilientPopAndPullBlock(voxel, At(0, 0));
    _tutorialProgress = 68;
    hud.ShowNextBlock();
    co_await hud.ShowNextGroup();
    co_await overlay.ShowNextBlockDescription();
    co_await StartRoutine(MakeMoves(1));
    hud.ShowNextBlockAs(0);
    co_await StartRoutine(MakeMoves(1));
    hud.ShowNextBlockAs(3);
    // On a full board the extra block is simply left out. When there is room its drop is not
    // awaited, so it can still be falling when the next move is asked for.
    if (Cell* cell = RandomEmptyCell())
        board.SilientCreateAndPullBlock(Type::Simple, *cell);
    co_await StartRoutine(MakeMoves(1));
    hud.ShowNextBlockAs(2);
    co_await StartRoutine(MakeMoves(1));
    if (Cell* cell = RandomEmptyCell())
        board.SilientCreateAndPullBlock(Type::Stone, *cell);
    co_await overlay.ShowNextBlock2Description();
    _tutorialProgress = 72;
    scores.SetShowNewBestRecord(true);
    co_await hud.HideNextGroup();

    // Game over and settlement
    co_await board.Clear(false, true);
    co_await overlay.ShowGameOverDescription();
    co_await PlaceTogether(InnerRing);
    co_await PlaceTogether(OuterCross);
    co_await overlay.ShowGameOver2Description();
    co_await board.Clear(false, true);
    co_await Wait::Seconds(0.5f);
    co_await PlaceTogether(StoneWalls);
    co_await overlay.ShowGameOver3Description();
    SoundManager::Instance().PlayGameOverSound();
    co_await MessageCanvas::Instance().Show(Message::GameOver, Scheme::Red, 2.0f, TextOf("locked"));
    _tutorialProgress = 76;
    store.UpdateTotalScoresTo(0);
    // Set before the opening is awaited, so a stop in the middle of it still closes the total
    // score view. It is cleared only after the closing has finished.
    _tutorialTotalShown = true;
    co_await store.OpenTotalScore();
    if (UiGroup* storeGroup = store.CanvasGroup())
        storeGroup->SetBlocksRaycasts(false);
    co_await overlay.ShowTotalShardsDescription();
    // Both animations are started before the wait, so the score empties while the total fills over
    // the same second, and the script goes on when both are done.
    const std::array<WaitHandle, 2> counting{hud.ClearScore(1.0f), store.AnimateTotalScoreTo(scores.Score(), 1.0f)};
    co_await WaitAll(*this, counting);
    co_await Wait::Seconds(1.0f);
    co_await store.CloseTotalScore();
    _tutorialTotalShown = false;
    // The tutorial's shards were never the player's: the counter shows the real bank again.
    store.UpdateTotalScoresTo(_writesPlayerFiles ? DataManager::Instance().TotalScore() : 0);
    // Adds the negative of the session's own score, which brings it to zero: with 40 on it, -40 is
    // added.
    _session->AddScore(-_session->Score());

    // Experience
    _tutorialProgress = 80;
    co_await overlay.ShowPerks1Description();
    experience.StopSwimming();
    // Set before the switch is awaited, so that a stop during it still brings the level view back.
    _tutorialDetailsShown = true;
    co_await experience.SwitchToDetails();
    experience.SilientUpdate(0, 0);
    Button* blockButton = hud.BlockButton();
    // A press on this blocker would close the details being explained. It is disabled here, hidden
    // while the player opens hints, and put back at the end of the script; the stop routine
    // restores both settings as well.
    if (blockButton)
        blockButton->SetInteractable(false);
    overlay.SetBlock(Fence::All);
    co_await experience.Show();
    co_await overlay.ShowPerks2Description();
    co_await experience.SimulateIncreaseBlocks(scores.DestroyedScore(), 0, 0);
    co_await overlay.ShowPerks3Description();
    overlay.SetBlock(Fence::Header);
    if (blockButton)
        blockButton->gameObject().SetActive(false);
    SetTutorialStopTakesPresses(true);
    AskInTutorial(TutorialAsk::OpenHints);
    // Each turn ends when a hint has been hidden again, so this counts closings. The description
    // is fetched anew every time, and a turn without one passes with no wait.
    for (int hint = 0; hint < HintsToOpen; ++hint)
        if (auto* description = dynamic_cast<Description*>(experience.Description()))
            co_await description->WaitForHiding();
    AskInTutorial(TutorialAsk::Nothing);
    SetTutorialStopTakesPresses(false);
    overlay.SetBlock(Fence::All);
    co_await Wait::Seconds(1.0f);
    if (blockButton)
        blockButton->SetInteractable(true);
    co_await experience.SwitchToLevel();
    _tutorialDetailsShown = false;
    if (blockButton)
        blockButton->gameObject().SetActive(false);
    co_await overlay.ShowPerks4Description();
    // The panel slides away before its saved values are loaded, so the change back from the
    // simulated numbers happens once it is hidden.
    experience.StartSwimming();
    co_await experience.Hide();
    experience.SilientUpdateFromFile();

    // Menus
    co_await board.Clear(true, true);
    co_await hud.PrepareToMenu();
    _tutorialProgress = 84;
    co_await overlay.ShowBestScoreDescription();
    overlay.SetBlock(Fence::HeaderLeftAndBody);
    SetTutorialStopTakesPresses(true);
    co_await overlay.WaitForSettingsButtonClick();
    SetTutorialStopTakesPresses(false);
    co_await Wait::Seconds(1.0f);
    co_await overlay.ShowBestScore2Description();
    co_await Wait::Seconds(1.0f);
    overlay.SetBlock(Fence::All);
    // The player opens the options but the script closes them, with the fence at All so that no
    // press interferes.
    co_await OptionsCanvas::Instance().Close();
    co_await Wait::Seconds(1.0f);
    _tutorialProgress = 88;
    co_await overlay.ShowStore1Description();
    overlay.SetBlock(Fence::HeaderRightAndBody);
    // Keeps the player in the store until its lesson is over. It is given back after the store has
    // closed, and by the stop routine if the script never gets that far.
    overlay.SetStoreBackButtonInteractable(false);
    SetTutorialStopTakesPresses(true);
    co_await overlay.WaitForStoreButtonClick();
    SetTutorialStopTakesPresses(false);
    overlay.SetBlock(Fence::All);
    co_await Wait::Seconds(1.0f);
    co_await overlay.ShowStore2Description();
    overlay.SetBlock(Fence::None);
    AskInTutorial(TutorialAsk::OpenSkin);
    co_await overlay.WaitForStoreSkinClick();
    AskInTutorial(TutorialAsk::Nothing);
    overlay.SetBlock(Fence::All);
    co_await Wait::Seconds(1.0f);
    co_await overlay.ShowStore3Description();
    co_await overlay.ShowStore4Description();
    co_await overlay.ShowStore5Description();
    co_await store.Close();
    store.SwitchToAllSkins();
    overlay.SetStoreBackButtonInteractable(true);

    // Completion
    co_await overlay.ShowCompletedDescription();
    _tutorialProgress = 95;
    co_await overlay.HideStopButton();
    co_await StartRoutine(FadeHelpGroupRoutine(true));
    // The skin the record says is worn goes on: the one chosen in the store lesson, else the one worn before.
    const std::string worn = _writesPlayerFiles ? DataManager::Instance().SelectedSkin() : startSkinName;
    // The skin is changed only if another one is on. A name the asset does not know leaves the
    // current skin in place.
    if (voxel.CurrentSkinName() != worn && _skinsAsset)
        if (const SkinData* skin = _skinsAsset->Find(worn))
            co_await voxel.ChangeSkin(*skin);
    overlay.SetBlock(Fence::None);
    overlay.Close();
    // The experience panel's blocker stands ready again: it is what closes the panel's details in the menu.
    if (blockButton)
        blockButton->gameObject().SetActive(true);
    _tutorialProgress = 96;
    // The same event closes both endings, so the percentage tells them apart: 96 for a finished
    // run, the last checkpoint for a stopped one, such as 36 in the first bomb lesson.
    Events().LogEvent("tutorial_reviewed", "percent", _tutorialProgress);
}

// Brings the game back to the menu from wherever the script was cut. It cannot know which steps
// had run, so it checks state where a step must not run twice and otherwise repeats the reset
// regardless.
Routine GameController::StopTutorialRoutine()
{
    // Comes first, so that no lesson step can run between the clean-up steps below.
    _tutorialRoutine.Stop();
    AskInTutorial(TutorialAsk::Nothing);
    Tutorial& overlay = *_tutorialOverlay;
    GameCanvas& hud = *_gameCanvas;
    Experience& experience = *hud.Experience();
    overlay.SetBlock(Fence::All);
    SetTutorialStopTakesPresses(false);
    overlay.SetStartGameActiveState(false);
    // The script may have been cut while waiting for a gesture, and that recognition would
    // otherwise go on without it.
    GestureRecognizer::Instance().StopRecognizing();
    co_await MessageCanvas::Instance().Show(Message::GameOver, Scheme::Red, 0.6f, TextOf("tutorial canceled"));

    // Whatever the script had open or changed goes back as the menu expects it: the panel leaves the
    // screen, the store can be left again, the experience panel shows the saved level, and the
    // tutorial's shards are no one's.
    overlay.HideDescriptions();
    overlay.SetStoreBackButtonInteractable(true);
    SkinStoreCanvas& store = SkinStoreCanvas::Instance();
    // The total score view and the full store have separate closing calls. The flag picks the
    // first, and the store is closed the ordinary way only if it is taking input.
    if (_tutorialTotalShown)
        co_await store.CloseTotalScore();
    else if (store.TakesInput())
        co_await store.Close();
    _tutorialTotalShown = false;
    store.SwitchToAllSkins();
    store.UpdateTotalScoresTo(_writesPlayerFiles ? DataManager::Instance().TotalScore() : 0);
    OptionsCanvas& options = OptionsCanvas::Instance();
    if (options.IsOpen())
        co_await options.Close();
    // The experience panel's blocker stands ready again: it is what closes the panel's details in the menu.
    if (Button* blockButton = hud.BlockButton()) {
        blockButton->SetInteractable(true);
        blockButton->gameObject().SetActive(true);
    }
    // The flag is set only during the experience lesson, so a stop elsewhere leaves the level view
    // alone. The saved values loaded next replace any simulated ones.
    if (_tutorialDetailsShown) {
        _tutorialDetailsShown = false;
        co_await experience.SwitchToLevel();
    }
    experience.SilientUpdateFromFile();
    // The script halts the swimming during the experience lesson; it is restarted only if it is
    // not already running.
    if (!experience.IsSwimming())
        experience.StartSwimming();
    co_await experience.Show();

    co_await hud.StopPowerUIShowing();
    co_await hud.HideNextGroup();
    co_await hud.ClearScore(0.0f);
    co_await Board().Clear(true, true);
    // The lesson's numbers were never the player's.
    _session->Start();
    // The menu may already be in place, as when the stop comes before play was prepared or during
    // the menu lessons, and is then not prepared a second time.
    if (!hud.IsPreparedToMenu())
        co_await hud.PrepareToMenu();
    co_await overlay.HideStopButton();
    co_await StartRoutine(FadeHelpGroupRoutine(true));
    hud.Scores().SetShowNewBestRecord(true);
    overlay.SetBlock(Fence::None);
    overlay.Close();
    // The worn skin of the record (without one, the skin worn before the tutorial) goes back on.
    const std::string worn = _writesPlayerFiles ? DataManager::Instance().SelectedSkin() : _tutorialStartSkin;
    // Compared with the skin worn now, so nothing is changed if the lessons had left the right one
    // on.
    if (_skinsAsset && worn != _voxel->CurrentSkinName())
        if (const SkinData* skin = _skinsAsset->Find(worn))
            co_await _voxel->ChangeSkin(*skin);
    // A stop while the board was animating leaves the press blocker up: the menu takes presses again.
    ShowBlockCanvas(false);
    Events().LogEvent("tutorial_reviewed", "percent", _tutorialProgress);
}
