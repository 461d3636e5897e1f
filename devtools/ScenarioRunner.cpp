/*
 * Plays a scripted board from JSON and gives back, as JSON, what the game made of it. Parse checks
 * the whole document and turns it into a Scenario, so a malformed one is refused before an engine
 * is built. Run then seeds the random numbers, builds the scene and lays out the pieces, and its
 * Play carries out the steps in order, running engine frames until each has ended. Sounds and
 * vibrations are reported as the difference from counts taken after the laying out. A fault in the
 * scenario, found while parsing or playing, is thrown as a ScenarioError that names its place,
 * which RunFile turns into a message and an exit code.
 */
#include "devtools/ScenarioRunner.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "board/OpeningFigure.h"
#include "board/Platform.h"
#include "board/Strategy.h"
#include "engine/Engine.h"
#include "engine/app/Keyboard.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Folders.h"
#include "engine/core/JsonText.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "localisation/LocalizationManager.h"
#include "pieces/BombBlock.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "progression/Scores.h"
#include "scene/GameScene.h"
#include "screens/GameCanvas.h"
#include "screens/MessageCanvas.h"
#include "screens/Screen.h"

namespace {
using Error = ScenarioRunner::ScenarioError;
using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// A step that takes longer than this never ends: the scenario is reported instead of hanging.
constexpr float StepLimitSeconds = 600.0f;
// Run once the pieces are laid out, and again after the last step, so that what is still in motion
// can come to rest before the board is used or read.
constexpr float SettleSeconds = 2.0f;
// A tap waits this long at most for the screens to stop moving and for what covers its object to go.
constexpr float TapLimitSeconds = 30.0f;
// Longer names name nothing, and would only make the message long.
constexpr std::size_t MaxNameLength = 200;
// Has to match the name the game saves under: with another, Record would find no file and report
// null.
constexpr const char* RecordFileName = "quarrion_saved_game.json";

// The cell is kept as x and z, so at.y is the board's z and not a height. Parse lets damaged be
// true only for a Stone.
struct PlacedBlock {
    BlockType type = BlockType::Simple;
    glm::ivec2 at{0};
    bool damaged = false;
};

// One shape for all kinds of step: Parse fills only the fields its kind uses and the rest keep
// their defaults. The seconds serve Wait, Hold and Key alike.
struct Step {
    enum class Kind { Move, Turn, Generate, Figure, Detonate, Wait, Hold, Skin, Snapshot, Tap, Key };
    Kind kind = Kind::Wait;
    Direction direction = Direction::Forward;
    int figure = 0;
    glm::ivec2 at{0};
    float seconds = 0.0f;
    std::string name;      // the skin, or the UI object to tap
    std::int32_t key = 0;  // the SDL key a key step presses
};

// The defaults make {} a valid scenario: seed 1, the voxel on [0, 0] and nothing else. After Parse
// each cell is on the board and no two of the voxel and the blocks share one. Shards differ among
// themselves but may lie on a cell that a piece holds.
struct Scenario {
    std::uint64_t seed = 1;
    glm::ivec2 voxel{0};
    std::vector<PlacedBlock> blocks;
    std::vector<glm::ivec2> shards;
    int score = 0;
    std::vector<Step> steps;
};

// Spelled as the "type" of a block is in the input, so a reported board can be written back as a
// scenario's blocks.
const char* TypeName(BlockType type)
{
    switch (type) {
    case BlockType::Simple: return "Simple";
    case BlockType::Bomb: return "Bomb";
    case BlockType::Stone: return "Stone";
    case BlockType::Voxel: return "Voxel";
    }
    return "Unknown";
}

// ReadDirection compares the input with these names, so changing one changes what a scenario may
// say.
const char* DirectionName(Direction direction)
{
    switch (direction) {
    case Direction::Forward: return "Forward";
    case Direction::Backward: return "Backward";
    case Direction::Left: return "Left";
    case Direction::Right: return "Right";
    }
    return "Unknown";
}

// Refuses a misspelt key, which would otherwise be ignored and leave a default in its place. It
// does not ask for any key to be present: that is left to the caller.
void OnlyKeys(const json& object, std::initializer_list<const char*> keys, const std::string& where)
{
    if (!object.is_object())
        throw Error(where + ": expected an object");
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&key](const char* allowed) { return key == allowed; }))
            throw Error(where + ": unknown key \"" + key + "\"");
    }
}

// Takes whole numbers only, so [1.0, 0] is refused as no cell and [3, 0] as off the board. The
// second number, z, goes into the y of the result.
glm::ivec2 ReadCell(const json& value, const std::string& where)
{
    // The size is tested before the elements, so value[0] and value[1] are read only when both
    // exist.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
        throw Error(where + ": expected a cell [x, z] of two whole numbers");
    const auto x = JsonText::Integer(value[0], -2, 2);
    const auto z = JsonText::Integer(value[1], -2, 2);
    if (!x || !z)
        throw Error(where + ": [" + value[0].dump() + ", " + value[1].dump() +
                    "] is off the board (x and z run from -2 to 2)");
    return {static_cast<int>(*x), static_cast<int>(*z)};
}

// {"key": NAME} presses and releases the key SDL names so; {"key": NAME, "hold": SECONDS} holds it that long.
Step ReadKeyStep(const json& entry, const std::string& where)
{
    OnlyKeys(entry, {"key", "hold"}, where);
    // The caller has made sure that the key is there: on a const object, nlohmann's operator[]
    // must not be asked for a missing one.
    const json& name = entry["key"];
    Step step;
    step.kind = Step::Kind::Key;
    // A value that is no string, or too long, ends up empty just like an unknown name, so the one
    // test below covers all three.
    const std::optional<std::int32_t> key = name.is_string() && name.get<std::string>().size() <= MaxNameLength
                                                ? Keyboard::Named(name.get<std::string>())
                                                : std::nullopt;
    if (!key) {
        std::string names;
        for (const std::string& known : Keyboard::Names())
            names += (names.empty() ? "\"" : ", \"") + known + "\"";
        throw Error(where + ".key: " + JsonText::Brief(name) + " is not a key the game hears (" + names + ")");
    }
    step.key = *key;
    step.name = name.get<std::string>();
    // Without "hold" the seconds stay 0, and the key is still down for one frame when the step is
    // played.
    if (entry.contains("hold")) {
        const auto seconds = JsonText::Number(entry["hold"], 0.0, StepLimitSeconds);
        if (!seconds)
            throw Error(where + ".hold: expected a number of seconds from 0 to " +
                        std::to_string(static_cast<int>(StepLimitSeconds)));
        step.seconds = static_cast<float>(*seconds);
    }
    return step;
}

// The match is exact: "forward" is refused. A value that is no string matches none of the four and
// reaches the same error.
Direction ReadDirection(const json& value, const std::string& where)
{
    for (Direction direction : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right})
        if (value.is_string() && value.get<std::string>() == DirectionName(direction))
            return direction;
    throw Error(where + ": " + JsonText::Brief(value) + " is not a direction (Forward, Backward, Left or Right)");
}

// Stops at the first fault, so a scenario with several shows them one at a time. Sections that are
// absent keep the defaults of Scenario. What can be known only in a running game, such as whether
// a skin exists, is left to RunStep.
Scenario Parse(const json& root)
{
    Scenario scenario;
    OnlyKeys(root, {"seed", "board", "steps"}, "scenario");
    if (root.contains("seed")) {
        // Refuses -1 and 1.0. Parsed text holds 7 as unsigned, but a json made in code from a
        // signed int does not count as unsigned and is refused too.
        if (!root["seed"].is_number_unsigned())
            throw Error("seed: expected a whole number of 0 or more");
        scenario.seed = root["seed"].get<std::uint64_t>();
    }

    std::vector<glm::ivec2> taken;
    // Keeps the cells of the voxel and the blocks, and refuses one that is already there.
    auto take = [&](glm::ivec2 cell, const std::string& where) {
        if (std::find(taken.begin(), taken.end(), cell) != taken.end())
            throw Error(where + ": two pieces on the cell [" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                        "]");
        taken.push_back(cell);
    };

    if (root.contains("board")) {
        const json& board = root["board"];
        OnlyKeys(board, {"voxel", "blocks", "shards", "score"}, "board");
        if (board.contains("voxel"))
            scenario.voxel = ReadCell(board["voxel"], "board.voxel");
        // Entered even when the scenario does not place the voxel: it then stands on [0, 0], and a
        // block put there is refused.
        take(scenario.voxel, "board.voxel");
        if (board.contains("blocks")) {
            if (!board["blocks"].is_array())
                throw Error("board.blocks: expected an array");
            for (std::size_t i = 0; i < board["blocks"].size(); ++i) {
                const std::string where = "board.blocks[" + std::to_string(i) + "]";
                const json& block = board["blocks"][i];
                OnlyKeys(block, {"type", "at", "health"}, where);
                PlacedBlock placed;
                const auto type = block.find("type");
                // A missing type and one that is no string both become "", which matches no name
                // and falls through to the error.
                const std::string typeName = type != block.end() && type->is_string() ? type->get<std::string>() : "";
                if (typeName == "Simple")
                    placed.type = BlockType::Simple;
                else if (typeName == "Bomb")
                    placed.type = BlockType::Bomb;
                else if (typeName == "Stone")
                    placed.type = BlockType::Stone;
                else
                    throw Error(where + ".type: " + (type == block.end() ? "nothing" : JsonText::Brief(*type)) +
                                " is not a block type (Simple, Bomb or Stone)");
                if (!block.contains("at"))
                    throw Error(where + ": \"at\" is missing");
                placed.at = ReadCell(block["at"], where + ".at");
                if (block.contains("health")) {
                    const json& health = block["health"];
                    if (health != "Whole" && health != "Damaged")
                        throw Error(where + ".health: " + JsonText::Brief(health) +
                                    " is not a health (Whole or Damaged)");
                    placed.damaged = health == "Damaged";
                    // LayOut casts a damaged block to StoneBlock without a test and relies on this
                    // rule.
                    if (placed.damaged && placed.type != BlockType::Stone)
                        throw Error(where + ".health: only a stone can be Damaged");
                }
                take(placed.at, where);
                scenario.blocks.push_back(placed);
            }
        }
        if (board.contains("shards")) {
            if (!board["shards"].is_array())
                throw Error("board.shards: expected an array");
            for (std::size_t i = 0; i < board["shards"].size(); ++i) {
                const std::string where = "board.shards[" + std::to_string(i) + "]";
                const glm::ivec2 cell = ReadCell(board["shards"][i], where);
                // Compared with the other shards only, not with the taken cells, so a shard may
                // share a cell with a block or the voxel.
                if (std::find(scenario.shards.begin(), scenario.shards.end(), cell) != scenario.shards.end())
                    throw Error(where + ": a second shard on the same cell");
                scenario.shards.push_back(cell);
            }
        }
        if (board.contains("score")) {
            // The upper bound is what an int can hold, so the cast below loses nothing.
            const auto score = JsonText::Integer(board["score"], 0, std::numeric_limits<int>::max());
            if (!score)
                throw Error("board.score: expected a whole number from 0 to " +
                            std::to_string(std::numeric_limits<int>::max()));
            scenario.score = static_cast<int>(*score);
        }
    }

    if (root.contains("steps")) {
        if (!root["steps"].is_array())
            throw Error("steps: expected an array");
        // Adds up the wait and hold steps. Key steps leave the loop earlier and are bounded only
        // one by one.
        double waited = 0.0;
        for (std::size_t i = 0; i < root["steps"].size(); ++i) {
            const std::string where = "steps[" + std::to_string(i) + "]";
            const json& entry = root["steps"][i];
            // Key steps go first because they alone may have two keys. {"key": "Up", "hold": 2} is
            // a key held down, while {"hold": 2} by itself is a Hold step.
            if (entry.is_object() && entry.contains("key")) {
                scenario.steps.push_back(ReadKeyStep(entry, where));
                continue;
            }
            OnlyKeys(entry,
                     {"move", "turn", "generate", "figure", "detonate", "wait", "hold", "skin", "snapshot", "tap"},
                     where);
            // OnlyKeys has proved this an object, but it lets {} through. The size has to be
            // tested before begin() is read, since an empty object has no first key.
            if (entry.size() != 1)
                throw Error(where + ": a step has exactly one key");
            // The step's one key and its value, read from the object itself: an items() view would be a
            // temporary gone before the step is read.
            const std::string key = entry.begin().key();
            const json& value = entry.begin().value();
            Step step;
            if (key == "move" || key == "turn") {
                step.kind = key == "move" ? Step::Kind::Move : Step::Kind::Turn;
                step.direction = ReadDirection(value, where + "." + key);
            } else if (key == "generate") {
                // Only the boolean will do: false and the number 1 both differ from true and are
                // refused.
                if (value != true)
                    throw Error(where + ".generate: expected true");
                step.kind = Step::Kind::Generate;
            } else if (key == "snapshot") {
                if (value != true)
                    throw Error(where + ".snapshot: expected true");
                step.kind = Step::Kind::Snapshot;
            } else if (key == "figure") {
                const auto figure = JsonText::Integer(value, 0, OpeningFigure::Count - 1);
                if (!figure)
                    throw Error(where + ".figure: expected a figure index from 0 to " +
                                std::to_string(OpeningFigure::Count - 1));
                step.kind = Step::Kind::Figure;
                step.figure = static_cast<int>(*figure);
            } else if (key == "detonate") {
                step.kind = Step::Kind::Detonate;
                step.at = ReadCell(value, where + ".detonate");
            } else if (key == "skin") {
                // Whether the catalogue has such a skin is asked when the step is played, since
                // the catalogue belongs to the scene.
                if (!value.is_string())
                    throw Error(where + ".skin: expected the name of a skin");
                step.kind = Step::Kind::Skin;
                step.name = value.get<std::string>();
            } else if (key == "tap") {
                if (!value.is_string() || value.get<std::string>().empty() ||
                    value.get<std::string>().size() > MaxNameLength)
                    throw Error(where + ".tap: " + JsonText::Brief(value) + " is not the name of a UI object");
                step.kind = Step::Kind::Tap;
                step.name = value.get<std::string>();
            } else {
                // The same limit as every other step, so a wait can not run for ever either.
                const auto seconds = JsonText::Number(value, 0.0, StepLimitSeconds);
                // Only "wait" and "hold" can get here: the other keys OnlyKeys allows have
                // branches of their own.
                if (!seconds)
                    throw Error(where + "." + key + ": expected a number of seconds from 0 to " +
                                std::to_string(static_cast<int>(StepLimitSeconds)));
                step.kind = key == "hold" ? Step::Kind::Hold : Step::Kind::Wait;
                step.seconds = static_cast<float>(*seconds);
                // Many short waits must not add up to a run without end either.
                waited += *seconds;
                // Waits of 400 and 300 seconds pass one by one but fail here at 700; exactly 600
                // in all is still allowed.
                if (waited > StepLimitSeconds)
                    throw Error(where + "." + key + ": the waits and holds add up to more than " +
                                std::to_string(static_cast<int>(StepLimitSeconds)) + " s");
            }
            scenario.steps.push_back(step);
        }
    }
    return scenario;
}

// One playing of one scenario: the constructor brings the game to the laid-out board, and Play
// runs the steps and reports. Play is meant to be called once, as banners, snapshots and counts
// gather over the object's life.
class Run {
public:
    Run(const Scenario& scenario, bool withRecord) : _withRecord(withRecord), _scenario(scenario)
    {
        // Seeded before the scene is built, so that numbers drawn during the building repeat from
        // run to run as well.
        Random::Seed(scenario.seed);
        _scene = GameScene::Build();
        // The player's files are read and written only in a data folder named for the run.
        _scene.controller->SetWritesPlayerFiles(withRecord);
        _scene.messages->MessageShown.Add(
            [this](MessageCanvas::MessageType type, MessageCanvas::ColorScheme scheme, const std::string& text) {
                // The message's code is noted in place of its text, so the report does not hang on
                // the language. A text without a code is kept as it is.
                const std::string* code = LocalizationManager::Instance().CodeOfText(text);
                _banners.push_back({{"type", MessageCanvas::TypeName(type)},
                                    {"scheme", MessageCanvas::SchemeName(scheme)},
                                    {"code", code ? *code : text}});
            });
        _engine.Frame();
        LayOut();
        _engine.Advance(SettleSeconds);
        // The score is reached by the game's own counting up, which takes time and makes sounds.
        // That is why it is waited for and comes before the baselines are taken.
        WaitFor(_scene.scores->IncreaseScores(_scenario.score), "board.score");
        // The coin ticks of that count keep to their own half second.
        _engine.Advance(Scores::CoinSoundsDuration + _engine.FixedStep());
        // Only what the steps ask for is counted, not the laying out.
        _soundsBefore = SoundCounts();
        _vibrationsBefore = _engine.Service<Haptics>().Pulses();
    }

    ordered_json Play()
    {
        // The index counts from 0 and becomes the place named in errors: the fourth step is
        // steps[3].
        for (std::size_t i = 0; i < _scenario.steps.size(); ++i)
            RunStep(_scenario.steps[i], "steps[" + std::to_string(i) + "]");
        _engine.Advance(SettleSeconds);
        return Board();
    }

private:
    // Uses the cell without a test for null, so the position must be on the board, as ReadCell
    // guarantees.
    Cell& CellAt(glm::ivec2 at) const { return *_scene.platform->GetCellByPosition(at.x, at.y); }

    void LayOut()
    {
        Platform& platform = *_scene.platform;
        Voxel& voxel = *_scene.voxel;
        // The cell the voxel stood on is emptied first, or two cells would name it at once.
        if (Cell* from = voxel.GetCell())
            from->SetBlock(nullptr);
        Cell& voxelCell = CellAt(_scenario.voxel);
        // Where the voxel stands is kept in three places: the voxel's cell, the cell's block and
        // the position in the scene. All three are set together so that they agree.
        voxel.SetCell(&voxelCell);
        voxelCell.SetBlock(&voxel);
        voxel.transform().SetLocalPosition(glm::vec3(_scenario.voxel.x, 0.0f, _scenario.voxel.y));

        for (const PlacedBlock& placed : _scenario.blocks) {
            DestroyableBlock& block = platform.SilientCreateBlock(placed.type, CellAt(placed.at));
            // The cast needs no test because Parse accepts damage on stones alone.
            if (placed.damaged)
                static_cast<StoneBlock&>(block).DestructImmediate(true);
        }
        for (glm::ivec2 shard : _scenario.shards)
            platform.CreateBonus(glm::ivec3(shard.x, 0, shard.y));
    }

    // Every effect by its clip's name, as often as it was asked to play: the sound manager's and the
    // skins' own (the checker's "fall", the jewellery box's shake).
    std::map<std::string, int> SoundCounts()
    {
        // Returns a copy, so the baseline keeps its numbers while the audio system counts on.
        const auto& counts = _engine.Service<AudioSystem>().PlayCounts();
        return {counts.begin(), counts.end()};
    }

    void Hold(float seconds, const std::string& where)
    {
        // As the game loop holds: the attempt starts, the finger lifts after the seconds; inside the
        // cancel window that cancels it, later the attempt runs to its end; then the board rebuilds.
        Voxel& voxel = *_scene.voxel;
        const WaitHandle attempt = voxel.UseSuperPower();
        const double start = Time::TimeAsDouble();
        // The limit is counted in frames: with a fixed step of 0.02 s, 600 s come to about 30,000
        // of them.
        const int limit = static_cast<int>(StepLimitSeconds / _engine.FixedStep());
        // The epsilon takes up rounding in the clock: when the summed frames fall a hair short of
        // the seconds asked for, no extra frame is run. The loop also ends if the attempt finishes
        // by itself before the finger lifts.
        for (int frame = 0; attempt.IsRunning() && Time::TimeAsDouble() - start + Time::Epsilon < seconds; ++frame) {
            if (frame >= limit)
                throw Error(where + ": did not finish within " + std::to_string(static_cast<int>(StepLimitSeconds)) +
                            " s");
            _engine.Frame();
        }
        // An attempt that has already ended needs neither cancelling nor waiting, and the board
        // rebuilds at once.
        if (attempt.IsRunning()) {
            if (voxel.SuperPowerCanBeCancled())
                WaitFor(voxel.CancelSuperPowerUsing(), where);
            else
                WaitFor(attempt, where);
        }
        WaitFor(_scene.platform->Rebuild(), where);
    }

    // Runs frames until the handle is done. One that has already finished returns without running
    // a frame, and one that never finishes becomes an error naming the step.
    void WaitFor(const WaitHandle& handle, const std::string& where)
    {
        const int limit = static_cast<int>(StepLimitSeconds / _engine.FixedStep());
        for (int frame = 0; handle.IsRunning(); ++frame) {
            if (frame >= limit)
                throw Error(where + ": did not finish within " + std::to_string(static_cast<int>(StepLimitSeconds)) +
                            " s");
            _engine.Frame();
        }
    }

    void RunStep(const Step& step, const std::string& where)
    {
        Platform& platform = *_scene.platform;
        switch (step.kind) {
        case Step::Kind::Move:
        case Step::Kind::Turn: {
            // A refused move changes nothing and rebuilds nothing, as in the game loop.
            const Platform::MoveStart move = platform.TryMove(step.direction, *_scene.voxel, false, false);
            if (!move.allowed)
                return;
            // The rebuild is started only once the move has ended, and new blocks only once the
            // rebuild has, so each works on a board at rest.
            WaitFor(move.move, where);
            WaitFor(platform.Rebuild(), where);
            // This is all that sets a Turn apart from a Move: a Move brings no new blocks.
            if (step.kind == Step::Kind::Turn)
                WaitFor(platform.GenerateBlocks(), where);
            return;
        }
        case Step::Kind::Generate: WaitFor(platform.GenerateBlocks(), where); return;
        case Step::Kind::Figure: WaitFor(platform.GenerateFigure(step.figure), where); return;
        case Step::Kind::Detonate: {
            // Null for an empty cell as well as for another kind of block. It is asked here and
            // not in Parse, because the steps before may have made or destroyed the bomb.
            auto* bomb = dynamic_cast<BombBlock*>(CellAt(step.at).GetBlock());
            if (!bomb)
                throw Error(where + ".detonate: no bomb on [" + std::to_string(step.at.x) + ", " +
                            std::to_string(step.at.y) + "]");
            WaitFor(platform.DetonateBomb(*bomb), where);
            return;
        }
        case Step::Kind::Wait:
            if (step.seconds > 0.0f)
                _engine.Advance(step.seconds);
            return;
        case Step::Kind::Hold: Hold(step.seconds, where); return;
        // Runs no frame, so it records the board just as the step before left it.
        case Step::Kind::Snapshot: _snapshots.push_back(BoardState()); return;
        case Step::Kind::Skin: {
            // The skin must be in the catalogue and have a template too; each lack has its own
            // message.
            const SkinData* skin = _scene.skins->Find(step.name);
            if (!skin)
                throw Error(where + ".skin: \"" + step.name + "\" is not a skin of the catalogue");
            if (!skin->Template())
                throw Error(where + ".skin: the power of \"" + step.name + "\" is not in the game yet");
            WaitFor(_scene.voxel->ChangeSkin(*skin), where);
            return;
        }
        case Step::Kind::Key: {
            // The way a key of the window goes: down, held for the seconds (a frame at least), up.
            Keyboard::Handle(step.key, true, {});
            const double start = Time::TimeAsDouble();
            // The body runs before the test, so a key with 0 seconds is still down for one frame.
            // The frame after the release lets the game see it go up.
            do
                _engine.Frame();
            while (Time::TimeAsDouble() - start + Time::Epsilon < step.seconds);
            Keyboard::Handle(step.key, false, {});
            _engine.Frame();
            return;
        }
        case Step::Kind::Tap:
            // Through the same raycast as a finger, once the screens have stopped moving and the board's
            // press blocker, up while pieces move, has gone.
            if (const std::string failed = UiDriver::Tap(step.name, TapLimitSeconds); !failed.empty())
                throw Error(where + ".tap: " + failed);
            return;
        }
    }

    // Where the pieces stand and what the board counts, as a snapshot step records it and the output ends.
    ordered_json BoardState()
    {
        // The pieces are sorted before they are written, so the report does not depend on the
        // order in which the platform holds them.
        const Platform& platform = *_scene.platform;
        struct Placed {
            glm::ivec2 at;
            ordered_json entry;
        };
        std::vector<Placed> blocks;
        for (DestroyableBlock* block : platform.Blocks()) {
            // Entries that are null or stand on no cell are left out.
            const Cell* cell = block ? block->GetCell() : nullptr;
            if (!cell)
                continue;
            const glm::ivec2 at(cell->Position().x, cell->Position().z);
            const auto* stone = dynamic_cast<const StoneBlock*>(block);
            // Any state other than Whole is reported as Damaged, and blocks that are not stones
            // always as Whole.
            const bool damaged = stone && stone->Health() != StoneBlock::State::Whole;
            blocks.push_back(
                {at,
                 {{"type", TypeName(block->Type())}, {"at", {at.x, at.y}}, {"health", damaged ? "Damaged" : "Whole"}}});
        }
        // Row by row, by z and then x: [2, -1] comes before [-2, 0].
        std::sort(blocks.begin(), blocks.end(), [](const Placed& a, const Placed& b) {
            return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
        });

        std::vector<std::array<int, 2>> shards;
        for (const Bonus* bonus : platform.Bonuses()) {
            // Shards already picked up may still be in the platform's list and must not be
            // reported as lying on the board.
            if (!bonus || bonus->Collected())
                continue;
            const glm::vec3 position = bonus->transform().LocalPosition();
            // Rounded, not cut off: a shard at 0.98 belongs to 1, where a plain cast would give 0.
            shards.push_back({static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.z))});
        }
        // By x and then z, the other way round from the blocks above.
        std::sort(shards.begin(), shards.end());

        ordered_json result;
        const Cell* voxelCell = _scene.voxel->GetCell();
        // A voxel without a cell is written as null.
        result["voxel"] = voxelCell ? ordered_json{voxelCell->Position().x, voxelCell->Position().z} : ordered_json();
        result["blocks"] = ordered_json::array();
        for (const Placed& placed : blocks)
            result["blocks"].push_back(placed.entry);
        result["shards"] = ordered_json::array();
        for (const auto& shard : shards)
            result["shards"].push_back({shard[0], shard[1]});
        result["score"] = _scene.scores->Score();
        result["destroyed"] = platform.DestroyedBlocksCount();
        result["has_moves"] = platform.HasMoves();
        result["strategy"] = platform.CurrentStrategy().Name();
        // Stays null when there is no next block, or when its template is none of the three kinds.
        // Templates are told apart by address, so it must be the platform's own object.
        result["next_block"] = nullptr;
        if (const Template* next = platform.NextBlock())
            for (BlockType type : {BlockType::Simple, BlockType::Bomb, BlockType::Stone})
                if (next == &platform.GetBlockTemplate(type))
                    result["next_block"] = TypeName(type);
        return result;
    }

    // Adds to the last board what gathered over the whole run. The record is put in only when the
    // run was allowed to write the player's files.
    ordered_json Board()
    {
        ordered_json result = BoardState();
        result["snapshots"] = _snapshots;
        result["banners"] = _banners;
        result["sounds"] = ordered_json::object();
        // Only what grew is listed: 5 plays now against 3 before give 2, and an unchanged clip is
        // left out. A clip missing from the baseline gets a 0 there from operator[], so all its
        // plays count.
        for (const auto& [name, count] : SoundCounts())
            if (const int asked = count - _soundsBefore[name]; asked > 0)
                result["sounds"][name] = asked;
        result["vibrations"] = ordered_json::object();
        for (const auto& [milliseconds, count] : _engine.Service<Haptics>().Pulses()) {
            const auto before = _vibrationsBefore.find(milliseconds);
            // A pulse length that the baseline lacks counts from 0, as with the sounds.
            if (const int pulses = count - (before == _vibrationsBefore.end() ? 0 : before->second); pulses > 0)
                result["vibrations"][std::to_string(milliseconds)] = pulses;
        }
        result["screens"] = Screens();
        if (_withRecord)
            result["record"] = Record();
        return result;
    }

    // The screens a player sees, topmost first, with the HUD's open dialogs just above the HUD. Press
    // blockers and the banners' layer, which have no group of their own, are not screens one opens.
    ordered_json Screens() const
    {
        ordered_json screens = ordered_json::array();
        for (const Screen* screen : Screen::Shown()) {
            if (!screen->Root().GetComponent<UiGroup>())
                continue;
            // The dialogs are parts of the HUD and not screens of their own, so they are added
            // just before it to keep the topmost first.
            if (screen == _scene.hud->gameObject().GetComponent<Screen>()) {
                if (_scene.hud->IsAdDialogOpen())
                    screens.push_back("AdDialog");
                if (_scene.hud->IsStopDialogOpen())
                    screens.push_back("StopDialog");
            }
            screens.push_back(screen->gameObject().Name());
        }
        return screens;
    }

    // The player record as the game left it in the data folder: null when there is none.
    static ordered_json Record()
    {
        // A failed read becomes part of the report instead of an error: null for no file, and a
        // text beginning with "unreadable" for one that can not be read or parsed. The rest of the
        // board is still printed.
        const BoundedFile::Result read =
            BoundedFile::Read(Folders::PersistentFolder() / RecordFileName, BoundedFile::ContentLimit);
        if (read.missing)
            return nullptr;
        if (!read.bytes)
            return "unreadable: " + read.problem;
        try {
            return ordered_json(JsonText::Parse(*read.bytes));
        } catch (const JsonText::Error& error) {
            return std::string("unreadable: ") + error.what();
        }
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Engine _engine;
    bool _withRecord = false;
    // A reference, so the scenario must live as long as the run.
    const Scenario& _scenario;
    GameScene::Objects _scene;
    // What had been counted when the laying out ended; Board subtracts it from the counts at the
    // end.
    std::map<std::string, int> _soundsBefore;
    std::map<int, int> _vibrationsBefore;
    ordered_json _banners = ordered_json::array();
    ordered_json _snapshots = ordered_json::array();
};
}

// Parses for the errors alone and drops the result. No game is built, so an unknown skin, a
// missing bomb or a tap that finds nothing comes to light only in Run.
void ScenarioRunner::Check(const nlohmann::json& scenario) { Parse(scenario); }

nlohmann::ordered_json ScenarioRunner::Run(const nlohmann::json& scenario, bool withRecord)
{
    // Kept in a local that outlives the run below, which holds only a reference to it.
    const Scenario parsed = Parse(scenario);
    ::Run run(parsed, withRecord);
    return run.Play();
}

// Returns 0 when the scenario was played and MalformedExitCode when the file could not be read,
// parsed or carried out. The board is written only after the run has ended, so such a failure
// leaves out untouched. Exceptions of other kinds pass on to the caller.
int ScenarioRunner::RunFile(const std::string& path, std::ostream& out, std::ostream& err, bool withRecord)
{
    // A FIFO or a device named as the file is refused at once, not waited on or read without end.
    const BoundedFile::Result read = BoundedFile::Read(path, BoundedFile::ContentLimit);
    if (!read.bytes) {
        err << "quarrion: " << path << ": can not read the scenario file"
            << (read.problem.empty() ? std::string() : ": " + read.problem) << "\n";
        return MalformedExitCode;
    }
    json scenario;
    try {
        scenario = JsonText::Parse(*read.bytes);
    } catch (const JsonText::Error& error) {
        err << "quarrion: " << path << ": " << error.what() << "\n";
        return MalformedExitCode;
    }
    try {
        // One key a line, each value on its line: readable, and still one JSON document.
        const nlohmann::ordered_json board = Run(scenario, withRecord);
        out << "{";
        bool first = true;
        // An ordered_json keeps its keys in the order they were added, so the lines follow
        // BoardState and then Board.
        for (const auto& [key, value] : board.items()) {
            out << (first ? "\n  " : ",\n  ") << nlohmann::json(key).dump() << ": " << value.dump();
            first = false;
        }
        out << "\n}\n";
    } catch (const ScenarioError& error) {
        err << "quarrion: " << path << ": " << error.what() << "\n";
        return MalformedExitCode;
    } catch (const json::exception& error) {
        // A value the checks above let through but the reading could not use: still the file's fault.
        err << "quarrion: " << path << ": " << error.what() << "\n";
        return MalformedExitCode;
    }
    return 0;
}
