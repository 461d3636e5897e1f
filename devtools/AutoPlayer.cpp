/*
 * Drives the game with synthetic pointer input and keeps figures on how it went. The run loop
 * calls BeforeFrame, then one engine frame, then AfterFrame, in that order. BeforeFrame walks a
 * small phase machine that spreads a press, swipe or hold over several frames, and decides on
 * something new when it is idle. Listeners on the scene's events count games, turns and scores
 * meanwhile and reseed the random source, so Report can sum up at the end. The run stops when the
 * games or the tutorial are done, or when a quit turn, a missing saved game or an endless game
 * cuts it short.
 */
#include "devtools/AutoPlayer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "board/Platform.h"
#include "devtools/BoardInvariants.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "input/Measurement.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "progression/Scores.h"
#include "screens/GameCanvas.h"
#include "screens/Screen.h"
#include "store/GeneralSkin.h"
#include "store/SkinStoreCanvas.h"
#include "tutorial/Tutorial.h"

namespace {
// The scene's events keep their listeners when a player goes before its scene (tests make one player
// after another on one scene); a gone player's listeners then do nothing.
template <typename F>
auto WhileAlive(const std::shared_ptr<int>& lifetime, F listener)
{
    // The weak pointer does not prolong the player's lifetime. It is tested before the listener
    // runs because the listeners capture a raw this.
    return [alive = std::weak_ptr<int>(lifetime), listener = std::move(listener)](auto&&... args) {
        if (!alive.expired())
            listener(std::forward<decltype(args)>(args)...);
    };
}

using Gesture = GestureRecognizer::Gesture;

// Swipes travel twice the recogniser's distance in one frame, so the first frame after the press decides.
constexpr float SwipeCentimeters = 2.0f;
// A hold released inside the voxel's cancel window, and one held past it.
constexpr int ShortHoldFrames = 24;
constexpr int LongHoldFrames = 60;
// Drawn afresh at each decision, so about one decision in 33 becomes a random hold instead of a
// swipe.
constexpr double HoldChance = 0.03;
// A game longer than this never ends: the run reports it instead of spinning.
constexpr double GameLimitSeconds = 4.0 * 3600.0;

// The weights are in one unit and only their ratios matter: one pop (10) beats two shards (8) but
// loses to three (12).
constexpr float PopWeight = 10.0f;
constexpr float ShardWeight = 4.0f;
// Half of what a collected shard earns, so a move that collects one shard and loses one still
// gains 2.
constexpr float LostShardWeight = 2.0f;
// Charged per cell of distance from the centre along x and z together: landing on (2, 2) costs
// 1.2.
constexpr float EdgeWeight = 0.3f;
// Earned per direction open after landing, so four open ways give 12, more than a single pop.
constexpr float MobilityWeight = 3.0f;

Direction DirectionOf(Gesture gesture)
{
    switch (gesture) {
    case Gesture::Up: return Direction::Forward;
    case Gesture::Down: return Direction::Backward;
    case Gesture::Left: return Direction::Left;
    default: return Direction::Right;
    }
}

// The result is in board coordinates: its first part is the cell's x and its second part the
// cell's z.
glm::ivec2 StepOf(Direction direction)
{
    switch (direction) {
    case Direction::Forward: return {0, 1};
    case Direction::Backward: return {0, -1};
    case Direction::Left: return {-1, 0};
    case Direction::Right: return {1, 0};
    }
    return {0, 0};
}
}

// Validates the skin, dresses the voxel and then subscribes to the scene's events. An unknown
// skin, or one whose power has no template, throws std::invalid_argument.
AutoPlayer::AutoPlayer(const GameScene::Objects& scene, const Options& options)
    : _scene(scene), _options(options), _random(options.seed)
{
    if (options.checkInvariants)
        _invariants = std::make_unique<BoardInvariants>(*scene.platform);
    if (!options.skin.empty()) {
        // A scene without a catalogue is treated like an unknown skin and ends in the same
        // exception.
        const SkinData* skin = scene.skins ? scene.skins->Find(options.skin) : nullptr;
        if (!skin)
            throw std::invalid_argument("--skin: \"" + options.skin + "\" is not a skin of the catalogue");
        if (!skin->Template())
            throw std::invalid_argument("--skin: the power of \"" + options.skin + "\" is not in the game yet");
        // Stays empty when no skin is asked for, and BeforeFrame then skips the deliberate power
        // holds altogether.
        _powerClass = skin->PowerClass();
        scene.voxel->ChangeSkin(*skin);
    }
    scene.controller->SetWritesPlayerFiles(options.settlesIntoRecord);
    scene.controller->GameFinished.Add(WhileAlive(_lifetime, [this] { Controller_GameFinished(); }));
    // Settled scores are summed apart from the scores Controller_GameFinished records, so the two
    // sets of figures in the report can differ.
    scene.controller->ScoreSettled.Add(WhileAlive(_lifetime, [this](int score) {
        _totalScore += score;
        _bestFinalScore = std::max(_bestFinalScore, score);
    }));
    scene.voxel->BonusPicked.Add(WhileAlive(_lifetime, [this](Bonus&) { ++_shards; }));
    scene.controller->TurnEnded.Add(WhileAlive(_lifetime, [this](int turn) {
        ++_turns;
        ReseedForTurn(turn);
        // At or past the limit, not equal to it: a game continued at turn 14 with a limit of 10
        // still stops when its next turn ends.
        if (_options.quitAfterTurns && turn >= *_options.quitAfterTurns)
            _quitRequested = true;
    }));
    // The turns a saved game had already played are added to the count, and the source is seeded
    // as it was when the last of them ended.
    scene.controller->GameContinued.Add(WhileAlive(_lifetime, [this](int turns) {
        _turns += turns;
        ReseedForTurn(turns);
    }));
    // Zero is passed over, so a counter reset does not wipe the game's figure before it is banked:
    // counts of 7, 9 and 0 leave 9.
    scene.platform->DestroyedBlocksCountChanged.Add(WhileAlive(_lifetime, [this](int count) {
        if (count != 0)
            _gameDestroyed = count;
    }));
}

// Defined here because the header only declares BoardInvariants, and destroying the unique_ptr
// needs the complete type.
AutoPlayer::~AutoPlayer() = default;

// Seeding replaces the generator's whole state, so the number of draws made earlier in the game
// has no effect on the turns after it.
void AutoPlayer::ReseedForTurn(int turn)
{
    // The 64-bit seed goes in as two 32-bit halves because seed_seq keeps just 32 bits of each
    // value; both halves count.
    std::seed_seq seed{static_cast<std::uint32_t>(_options.seed), static_cast<std::uint32_t>(_options.seed >> 32),
                       static_cast<std::uint32_t>(_gamesPlayed), static_cast<std::uint32_t>(turn)};
    _random.seed(seed);
}

void AutoPlayer::Controller_GameFinished()
{
    // The game count is part of the seed, so raising it gives the next game other choices at the
    // same turn numbers.
    ++_gamesPlayed;
    // Takes the score AfterFrame last sampled while the game was running, not the live one. Both
    // per-game figures are then cleared for the next game.
    _scores.push_back(_gameScore);
    _destroyed += _gameDestroyed;
    _gameScore = 0;
    _gameDestroyed = 0;
}

// Gives the pointer's travel in pixels for a gesture. The board is seen at an angle, so each
// gesture runs along a screen diagonal.
glm::vec2 AutoPlayer::SwipeVector(Gesture gesture) const
{
    const float pixels = SwipeCentimeters / Measurement::InchToCentimeter * Device::Dpi();
    // Scaling both parts by the root of one half keeps the diagonal at full length: at 254 dpi, 2
    // cm is 200 pixels, or about 141 along each axis.
    const float side = pixels * glm::sqrt(0.5f);
    switch (gesture) {
    case Gesture::Up: return {-side, side};
    case Gesture::Down: return {side, -side};
    case Gesture::Left: return {-side, -side};
    default: return {side, side};
    }
}

// Scores each legal direction one move deep and returns the best. It draws from the random source
// once per legal direction, so calling it an extra time changes what the seed plays next.
std::optional<Gesture> AutoPlayer::ChooseSwipe()
{
    const Platform& platform = *_scene.platform;
    const Voxel& voxel = *_scene.voxel;
    const Cell* from = voxel.GetCell();
    if (!from)
        return std::nullopt;
    // Shards sit at float positions, so they are rounded to whole cells to compare with the
    // integer path. Those already collected are left out though still listed.
    std::vector<glm::ivec2> shards;
    for (const Bonus* bonus : platform.Bonuses())
        if (bonus && !bonus->Collected()) {
            const glm::vec3 position = bonus->transform().LocalPosition();
            shards.emplace_back(static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.z)));
        }
    // Counts shards on the cells after start up to and including end. End must lie a whole number
    // of steps from start, or the walk would not stop: from (-2, 0) to (1, 0) it looks at x = -1,
    // 0 and 1.
    auto shardsBetween = [&](glm::ivec2 start, glm::ivec2 end, glm::ivec2 step) {
        int count = 0;
        for (glm::ivec2 at = start; at != end;) {
            at += step;
            count += static_cast<int>(std::count(shards.begin(), shards.end(), at));
        }
        return count;
    };

    std::uniform_real_distribution<float> noise(0.0f, 1.0f);
    std::optional<Gesture> best;
    float bestScore = 0.0f;
    for (Gesture gesture : {Gesture::Up, Gesture::Down, Gesture::Left, Gesture::Right}) {
        const Direction direction = DirectionOf(gesture);
        // A move without a target can not be made in this direction, and it takes no part in the
        // choice.
        const Platform::Move move = platform.CalculateMove(direction, *from, false, false);
        if (!move.target)
            continue;
        const glm::ivec2 step = StepOf(direction);
        const glm::ivec2 start(from->Position().x, from->Position().z);
        const glm::ivec2 target(move.target->Position().x, move.target->Position().z);
        // Noise below 1 settles near ties differently from turn to turn, yet can not outweigh a
        // pop, a shard or an open direction by itself.
        float score = noise(_random);
        if (const auto pops = platform.CalculateBlockMovePops(direction, voxel, false, false))
            score += PopWeight * static_cast<float>(pops->size());
        score += ShardWeight * static_cast<float>(shardsBetween(start, target, step));
        // Pushed blocks end packed ahead of the voxel; the shards they run over there are lost.
        if (move.blocksToPush && !move.blocksToPush->empty()) {
            // With the voxel landing on (0, 0) and two blocks pushed right, the cells looked at
            // are (1, 0) and (2, 0).
            const int pushed = static_cast<int>(move.blocksToPush->size());
            score -= LostShardWeight * static_cast<float>(shardsBetween(target, target + step * pushed, step));
        }
        // Room to move on from where the voxel lands (the board as it stands now, pushes aside).
        for (Direction next : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right})
            if (platform.CalculateMove(next, *move.target, false, true).target)
                score += MobilityWeight;
        // Keep away from the edges: a voxel in a corner is locked in sooner.
        score -= EdgeWeight * static_cast<float>(std::abs(target.x) + std::abs(target.y));
        // The first legal move is taken whatever its score, since penalties can bring a score
        // below zero. For example 2 pops, 1 shard, 1 lost shard, 3 open ways and a landing on (2,
        // -1) give 20 + 4 - 2 + 9 - 0.9 = 30.1 before noise.
        if (!best || score > bestScore) {
            best = gesture;
            bestScore = score;
        }
    }
    return best;
}

// Picks a rule by the power's class name and reads the board without changing it. It does not ask
// whether the power can be paid for; BeforeFrame checks that first.
bool AutoPlayer::PowerHelps() const
{
    const Platform& platform = *_scene.platform;
    const Cell* at = _scene.voxel->GetCell();
    if (!at)
        return false;
    const glm::ivec3 centre = at->Position();
    const auto& blocks = platform.Blocks();
    // Blocks that are not stones fail the cast and count as not whole.
    auto whole = [](const DestroyableBlock* block) {
        const auto* stone = dynamic_cast<const StoneBlock*>(block);
        return stone && stone->Health() == StoneBlock::State::Whole;
    };
    // Distance is the larger of the x and z offsets, so a ring is a square: a block at offset (1,
    // 2) is inside ring 2 but not ring 1. A block lifted off the board is not near.
    auto near = [&centre](const DestroyableBlock* block, int ring) {
        const Cell* cell = block->GetCell();
        return cell &&
               std::max(std::abs(cell->Position().x - centre.x), std::abs(cell->Position().z - centre.z)) <= ring;
    };
    // Counts the directions the voxel can move in, from 0 to 4; one or none means it is nearly
    // locked in.
    auto moves = [&] {
        int count = 0;
        for (Direction direction : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right})
            count += platform.CalculateMove(direction, *at, false, false).target ? 1 : 0;
        return count;
    };
    // Read by the fallback rule at the end, where twelve blocks or more count as a full board.
    const auto count = static_cast<int>(blocks.size());
    // Worth it as soon as one block other than a whole stone would pop something by moving in some
    // direction.
    if (_powerClass == "LigoPower") {
        for (const DestroyableBlock* block : blocks)
            if (block->GetCell() && !whole(block))
                for (Direction direction : {Direction::Forward, Direction::Right, Direction::Backward, Direction::Left})
                    if (const auto pops = platform.CalculateBlockMovePops(direction, *block, false, false);
                        pops && !pops->empty())
                        return true;
        return false;
    }
    // A jump needs a piece on a diagonal neighbour and an empty cell right behind it: from (0, 0),
    // a piece on (1, 1) and nothing on (2, 2). Cells outside the board come back null and rule the
    // jump out.
    if (_powerClass == "CheckerPower") {
        for (const glm::ivec2 diagonal : {glm::ivec2{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}) {
            const Cell* over = platform.GetCellByPosition(centre.x + diagonal.x, centre.z + diagonal.y);
            const Cell* landing = platform.GetCellByPosition(centre.x + 2 * diagonal.x, centre.z + 2 * diagonal.y);
            if (over && !over->IsEmpty() && landing && landing->IsEmpty())
                return true;
        }
        return false;
    }
    if (_powerClass == "HipnosisPower" || _powerClass == "RainbowPower")
        return std::any_of(blocks.begin(), blocks.end(),
                           [&](const DestroyableBlock* block) { return whole(block) && near(block, 2); });
    // Asks for at least four blocks among the eight cells around the voxel.
    if (_powerClass == "WheelPower")
        return std::count_if(blocks.begin(), blocks.end(),
                             [&](const DestroyableBlock* block) { return near(block, 1); }) >= 4;
    if (_powerClass == "DicePower")
        return platform.Bonuses().size() >= 3;
    if (_powerClass == "VoxelPower")
        return moves() <= 1;
    // The board-wide shuffles, and any power without a rule of its own: when the board fills up.
    return count >= 12 || moves() <= 1;
}

// Injects at most one pointer event per call. A gesture under way is carried on first; after that
// come the tutorial, the advertisement offer, the menu and finally a move in the game, and each of
// these returns early to wait for its moment.
void AutoPlayer::BeforeFrame()
{
    const glm::vec2 center = Camera::ScreenSize() * 0.5f;
    switch (_phase) {
    case Phase::PressingStart:
        // The press made on the frame before is let go at the same spot, which makes it a click.
        // Menu, offer and tutorial presses all end here.
        Input::InjectPointerUp(_pressedAt);
        _phase = Phase::Idle;
        return;
    case Phase::Swiping:
        // Press, move and release fall on three successive frames, so the recogniser gets to see
        // the pointer down at each end of the swipe.
        Input::InjectPointerMove(_pressedAt + SwipeVector(_gesture));
        _phase = Phase::Releasing;
        return;
    case Phase::Releasing:
        // Released where the pointer is now, at the end of the swipe; going back to the pressed
        // point would undo the travel.
        Input::InjectPointerUp(Input::PointerPosition());
        _phase = Phase::Idle;
        return;
    case Phase::Holding:
        // A hold set to 24 frames is released on the 24th call after the press.
        if (--_holdFrames <= 0) {
            Input::InjectPointerUp(_pressedAt);
            _phase = Phase::Idle;
        }
        return;
    case Phase::Idle: break;
    }
    // Tested after the phases, so a pointer still down is released before the player goes quiet.
    if (Finished())
        return;
    // The tutorial that starts by itself on a new player's first run is followed too; the games come after.
    if (_options.tutorial || _scene.controller->IsTutorialRunning() || (_tutorialStarted && !_tutorialDone)) {
        FollowTutorial();
        return;
    }

    GameController& controller = *_scene.controller;
    GameCanvas& hud = *_scene.hud;
    if (GameObject* no = hud.AdBackButton(); no && hud.IsAdDialogOpen()) {
        // No, thanks: once the offer is fully open and takes presses.
        if (no->ActiveInHierarchy() && UiGroup::AllowsInteraction(*no) && UiGroup::AllowsRaycasts(*no)) {
            _pressedAt = UiDriver::ScreenCenter(no->TransformAs<RectTransform>());
            Input::InjectPointerDown(_pressedAt);
            _phase = Phase::PressingStart;
        }
        return;
    }
    if (!controller.IsGameRunning() && !controller.IsStopping()) {
        // Press start (or continue) once the menu is fully back and takes presses again.
        const auto takesPresses = [](const Button* button) {
            return button && button->gameObject().ActiveInHierarchy() &&
                   UiGroup::AllowsInteraction(button->gameObject()) && UiGroup::AllowsRaycasts(button->gameObject());
        };
        // Everything here is polled: while the menu is not ready nothing is injected, and the next
        // frame asks again.
        if (!controller.IsStarted() || !hud.IsPreparedToMenu() || !takesPresses(hud.StartGameButton()))
            return;
        // The record's worn skin goes on at start-up and after a continued game: the skin asked for is put
        // back on before each new game.
        if (!_options.skin.empty() && !(_options.continueSaved && !_continuePressed) &&
            _scene.voxel->CurrentSkinName() != _options.skin) {
            // A skin change started on an earlier frame is left to finish, and no second one is
            // started over it.
            if (_skinChange.IsRunning())
                return;
            if (const SkinData* skin = _scene.skins ? _scene.skins->Find(_options.skin) : nullptr)
                _skinChange = _scene.voxel->ChangeSkin(*skin);
            return;
        }
        // Also waits when the name already matches, so the start button is not pressed during a
        // change.
        if (_skinChange.IsRunning())
            return;
        const Button* press = hud.StartGameButton();
        if (_options.continueSaved && !_continuePressed) {
            // Set before the check, so continuing is tried once. If it fails, _nothingToContinue
            // ends the run of games and RunHeadless returns 1.
            _continuePressed = true;
            if (!controller.CanContinue() || !takesPresses(hud.ContinueButton())) {
                Log::Error("There is no game in progress to continue in the player's folder");
                _nothingToContinue = true;
                return;
            }
            press = hud.ContinueButton();
        } else {
            // A new game starts from the seed for turn 0; a continued one is seeded by the
            // GameContinued listener instead.
            ReseedForTurn(0);
        }
        _pressedAt = UiDriver::ScreenCenter(press->gameObject().TransformAs<RectTransform>());
        Input::InjectPointerDown(_pressedAt);
        _phase = Phase::PressingStart;
        return;
    }
    // No move is made, and nothing is drawn from the random source, until the recogniser listens
    // again.
    if (!_scene.gestures->Recognizing())
        return;

    _pressedAt = center;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // A helpful power goes before any random choice. The cheap availability test stands before
    // PowerHelps, which searches the board.
    if (!_powerClass.empty() && _scene.voxel->SuperPowerAvailable() && PowerHelps()) {
        Input::InjectPointerDown(_pressedAt);
        _holdFrames = LongHoldFrames;
        ++_holds;
        _phase = Phase::Holding;
        return;
    }
    // The order of the draws is part of what a seed means: adding or moving one changes the games
    // played from the same seed.
    if (chance(_random) < HoldChance) {
        Input::InjectPointerDown(_pressedAt);
        _holdFrames = chance(_random) < 0.5 ? ShortHoldFrames : LongHoldFrames;
        ++_holds;
        _phase = Phase::Holding;
        return;
    }
    // With no legal move the phase stays idle, and the choice is made again next frame.
    const std::optional<Gesture> swipe = ChooseSwipe();
    if (!swipe)
        return;
    _gesture = *swipe;
    Input::InjectPointerDown(_pressedAt);
    _phase = Phase::Swiping;
}

// Samples the score, adds up the frame's cost and, when asked to, checks the board. It must follow
// the frame, as the checks describe the board the frame left behind.
void AutoPlayer::AfterFrame(double updateMicroseconds)
{
    ++_frames;
    // The final score is the score as the game ends, powers paid and second chance given.
    if (_scene.controller->IsGameRunning() && !_scene.controller->IsStopping() && _scene.scores)
        _gameScore = _scene.scores->Score();
    _totalUpdateUs += updateMicroseconds;
    _maxUpdateUs = std::max(_maxUpdateUs, updateMicroseconds);
    if (!_invariants)
        return;
    const std::vector<std::string> violations = _invariants->Check();
    if (violations.empty())
        return;
    // Counts problems, not frames: a board that stays wrong in one way for ten frames adds ten.
    _violations += static_cast<long long>(violations.size());
    std::string message = "Frame " + std::to_string(Time::FrameCount()) + ":";
    for (const std::string& violation : violations)
        message += "\n  " + violation;
    Log::Error(message + "\n" + _invariants->Draw());
}

// On false nothing is injected and the phase is unchanged, so a caller can simply try again next
// frame. On true the next BeforeFrame releases the press.
bool AutoPlayer::Press(GameObject* object)
{
    if (!object || !object->ActiveInHierarchy() || !UiGroup::AllowsInteraction(*object) ||
        !UiGroup::AllowsRaycasts(*object))
        return false;
    _pressedAt = UiDriver::ScreenCenter(object->TransformAs<RectTransform>());
    Input::InjectPointerDown(_pressedAt);
    _phase = Phase::PressingStart;
    return true;
}

// Makes one step of the tutorial per idle frame. What the overlay waits for comes first, then what
// the controller asks for, and a plain move last.
void AutoPlayer::FollowTutorial()
{
    using Ask = GameController::TutorialAsk;
    const GameController& controller = *_scene.controller;
    if (!controller.IsStarted())
        return;
    // Not running means either not begun yet, where the player waits, or over, which
    // _tutorialStarted tells apart. A tutorial that stops at another progress value is done but
    // not completed.
    if (!controller.IsTutorialRunning()) {
        if (_tutorialStarted) {
            _tutorialDone = true;
            _tutorialCompleted = controller.TutorialProgress() == 96;
        }
        return;
    }
    _tutorialStarted = true;
    Tutorial& overlay = *_scene.tutorial;
    const Screen& hud = *_scene.hud->gameObject().GetComponent<Screen>();
    if (overlay.ContinueShown()) {
        Press(&overlay.ContinueButton().gameObject());
        return;
    }
    if (overlay.StartShown()) {
        Press(&overlay.StartGameButton().gameObject());
        return;
    }
    if (overlay.WaitingForSettings()) {
        Press(&hud.Part("Header/RightSlot/SettingsButton"));
        return;
    }
    if (overlay.WaitingForStore()) {
        Press(&hud.Part("Header/LeftSlot/SkinButton"));
        return;
    }
    const Ask ask = controller.CurrentTutorialAsk();
    if (ask == Ask::OpenSkin) {
        const SkinStoreCanvas& store = *_scene.store;
        // Waits until the store is open to input and has a skin to show, then presses the first
        // one.
        if (store.TakesInput() && !store.IsShielded() && !store.Skins().empty() && store.Skins().front())
            Press(&store.Skins().front()->gameObject());
        return;
    }
    if (ask == Ask::OpenHints) {
        // Open a perk's hint, then close it with a tap on the card.
        static constexpr const char* Perks[] = {"Simple", "Bomb", "Stone", "Perimeter1", "Perimeter2", "Perimeter3"};
        GameObject& close = hud.Part("Experience/DescriptionBlockButton");
        if (close.ActiveInHierarchy()) {
            Press(&close);
            return;
        }
        // The counter moves on after a press that landed, so a hint not ready yet is tried again.
        // The remainder wraps the list: the seventh press returns to the first perk.
        if (Press(&hud.Part(std::string("Experience/DetailsGroup/") + Perks[_hintsPressed % 6])))
            ++_hintsPressed;
        return;
    }
    if (!_scene.gestures->Recognizing())
        return;
    _pressedAt = Camera::ScreenSize() * 0.5f;
    if (ask == Ask::Hold) {
        Input::InjectPointerDown(_pressedAt);
        _holdFrames = LongHoldFrames;
        ++_holds;
        _phase = Phase::Holding;
        return;
    }
    std::optional<Gesture> swipe;
    // Looks for the direction whose landing cell is the one asked for.
    if (ask == Ask::MoveTo)
        if (const Cell* from = _scene.voxel->GetCell())
            for (Gesture gesture : {Gesture::Up, Gesture::Down, Gesture::Left, Gesture::Right}) {
                const Platform::Move move = _scene.platform->CalculateMove(DirectionOf(gesture), *from, false, false);
                if (move.target &&
                    glm::ivec2(move.target->Position().x, move.target->Position().z) == controller.TutorialTarget())
                    swipe = gesture;
            }
    // Any other request, or a target out of reach in one move, falls back to the player's own
    // choice.
    if (!swipe)
        swipe = ChooseSwipe();
    if (!swipe)
        return;
    _gesture = *swipe;
    Input::InjectPointerDown(_pressedAt);
    _phase = Phase::Swiping;
}

// Sums up the run without changing it. A game cut short adds its turns and shards, but its score
// and destroyed blocks are missing because they are banked when a game finishes.
nlohmann::json AutoPlayer::Report(double wallSeconds, double simulatedSeconds) const
{
    int best = 0;
    double total = 0.0;
    for (int score : _scores) {
        best = std::max(best, score);
        total += score;
    }
    nlohmann::json report;
    report["games"] = _gamesPlayed;
    if (_options.tutorial || _tutorialStarted) {
        report["tutorial_completed"] = _tutorialCompleted;
        report["tutorial_progress"] = _scene.controller->TutorialProgress();
    }
    report["turns"] = _turns;
    report["shards"] = _shards;
    report["destroyed"] = _destroyed;
    report["best_score"] = best;
    // The final scores that reached the bank: their sum, and the best of them (the record's best score).
    report["total_score"] = _totalScore;
    report["best_final_score"] = _bestFinalScore;
    // Guards the division for a run that finished no game.
    report["mean_score"] = _scores.empty() ? 0.0 : total / static_cast<double>(_scores.size());
    report["frames"] = _frames;
    report["wall_seconds"] = wallSeconds;
    // Game seconds per real second: 600 simulated in 20 gives 30.
    report["sim_speed"] = wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0;
    report["max_update_us"] = _maxUpdateUs;
    report["mean_update_us"] = _frames > 0 ? _totalUpdateUs / static_cast<double>(_frames) : 0.0;
    report["invariant_violations"] = _violations;
    report["holds"] = _holds;
    report["powers_used"] = _scene.voxel ? _scene.voxel->SuperpowerUsedTimes() : 0;
    report["skin"] = _scene.voxel ? _scene.voxel->CurrentSkinName() : std::string();
    return report;
}

// Returns 1 when a game does not end, there is nothing to continue or the report can not be
// written, and 0 otherwise. Invariant violations show in the log and the report, not in the exit
// code.
int AutoPlayer::RunHeadless(const Options& options, const std::string& reportPath)
{
    using WallClock = std::chrono::steady_clock;
    Engine engine;
    engine.Service<UiSystem>();
    GameScene::Options scene_options;
    if (options.tutorial)
        scene_options.tutorial = GameScene::Options::TutorialStart::Always;
    const GameScene::Objects scene = GameScene::Build(scene_options);
    AutoPlayer player(scene, options);

    const WallClock::time_point began = WallClock::now();
    double gameStarted = 0.0;
    int gamesSeen = 0;
    while (!player.Finished() && !player.QuitRequested()) {
        player.BeforeFrame();
        // Only the engine's frame is timed; the player's own thinking and the board checks stay
        // out of the update figures.
        const WallClock::time_point frameBegan = WallClock::now();
        engine.Frame();
        const double updateUs = std::chrono::duration<double, std::micro>(WallClock::now() - frameBegan).count();
        player.AfterFrame(updateUs);
        // The time limit starts over whenever a game is counted, so it applies to each game and
        // not to the whole run.
        if (player.GamesPlayed() != gamesSeen) {
            gamesSeen = player.GamesPlayed();
            gameStarted = Time::TimeAsDouble();
        }
        if (Time::TimeAsDouble() - gameStarted > GameLimitSeconds) {
            Log::Error("Game " + std::to_string(gamesSeen + 1) + " did not end within " +
                       std::to_string(static_cast<int>(GameLimitSeconds)) + " s of game time");
            // Leaves without writing a report.
            return 1;
        }
    }
    if (player.NothingToContinue())
        return 1;
    // The run ends as the application would: the closing events are logged while the scene still stands.
    Application::Quitting().Invoke();
    const double wallSeconds = std::chrono::duration<double>(WallClock::now() - began).count();
    const nlohmann::json report = player.Report(wallSeconds, Time::TimeAsDouble());

    return WriteReport(report, reportPath) ? 0 : 1;
}

bool AutoPlayer::WriteReport(const nlohmann::json& report, const std::string& path)
{
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw while dumping.
    const std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Flushed and checked here: a closed pipe or a full disk is a report that did not arrive.
    if (path == "-") {
        if (std::cout << text << std::flush)
            return true;
        // Clears the failed state so that later output to the stream is not silently dropped.
        std::cout.clear();
        std::cerr << "quarrion: can not write the report to standard output: " << std::strerror(errno) << "\n";
        return false;
    }
    std::ofstream file(path);
    // A file that could not be opened is caught here too, since writing to a failed stream leaves
    // it failed.
    if (!(file << text << std::flush)) {
        std::cerr << "quarrion: can not write the report to " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    // Closing can fail on its own after a good flush, so the stream is checked once more.
    file.close();
    if (file.fail()) {
        std::cerr << "quarrion: can not write the report to " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}
