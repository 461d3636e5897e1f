/*
 * Turns a game in progress into JSON text and back, checking the values on the way in. Writing
 * goes from ToJson to the storage. Reading goes from the storage to Parse, which tests the
 * nesting, parses, then pulls the values through one Reader that remembers the first problem; a
 * state comes out only when none was recorded. What Parse rejects, Read hands to Refuse and
 * reports as no game. ToJson and Parse must agree on keys, names and ranges.
 */
#include "game/ResumeFile.h"

#include <array>
#include <limits>

#include "board/Platform.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
using json = nlohmann::json;
using TurnPhase = Platform::Strategy::TurnPhase;

constexpr int MaxNesting = 8;
constexpr int Cells = Platform::FieldSize * Platform::FieldSize;
constexpr int MaxShards = Cells * 1000;

// The position of a name is the numeric value of its enum entry: ToJson indexes with it and
// Reader::Name returns it for a cast. The order must follow BlockType and TurnPhase, and a changed
// word makes files already written unreadable.
constexpr std::array<const char*, 3> PieceNames{"simple", "bomb", "stone"};
constexpr std::array<const char*, 4> PhaseNames{"opening", "announcing", "announced", "dropped"};

// nlohmann's parser and destructor recurse: deeper nesting than any file of ours is refused unread.
bool NestingWithin(std::string_view bytes, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets inside a string do not count, so strings and their backslash escapes are tracked:
    // an escaped quote does not end the string, and a bracket after it is still skipped.
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// Reads the values one by one; the first problem is kept and every later read gives a default.
class Reader {
public:
    std::string problem;

    const json* Member(const json& object, const char* key)
    {
        if (!problem.empty())
            return nullptr;
        if (!object.is_object() || !object.contains(key)) {
            problem = std::string("no \"") + key + "\"";
            return nullptr;
        }
        return &object[key];
    }
    int Int(const json& object, const char* key, int low, int high)
    {
        const json* value = Member(object, key);
        if (!value)
            return low;
        // Compared as long long before narrowing, so 3000000000 is refused instead of wrapping
        // into an int.
        if (!value->is_number_integer() || value->get<long long>() < low || value->get<long long>() > high) {
            problem = std::string("\"") + key + "\" is not a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high);
            return low;
        }
        return static_cast<int>(value->get<long long>());
    }
    bool Bool(const json& object, const char* key)
    {
        const json* value = Member(object, key);
        if (value && !value->is_boolean())
            problem = std::string("\"") + key + "\" is not true or false";
        return value && value->is_boolean() && value->get<bool>();
    }
    std::string String(const json& object, const char* key)
    {
        const json* value = Member(object, key);
        if (value && !value->is_string())
            problem = std::string("\"") + key + "\" is not a text";
        return value && value->is_string() ? value->get<std::string>() : std::string();
    }
    // Hands back a valid reference in every case: after a failure it is the static empty list, so
    // callers can loop over the result without a check.
    const json& Array(const json& object, const char* key, std::size_t maxSize)
    {
        static const json empty = json::array();
        const json* value = Member(object, key);
        if (value && (!value->is_array() || value->size() > maxSize))
            problem = std::string("\"") + key + "\" is not a list of at most " + std::to_string(maxSize);
        return problem.empty() && value ? *value : empty;
    }
    template <std::size_t N>
    int Name(const json& object, const char* key, const std::array<const char*, N>& names)
    {
        const std::string text = String(object, key);
        for (std::size_t i = 0; i < N; ++i)
            if (text == names[i])
                return static_cast<int>(i);
        // A failed String gives an empty text that matches no name; its own problem must not be
        // replaced by this one.
        if (problem.empty())
            problem = std::string("\"") + key + "\" names nothing known: \"" + text + "\"";
        return 0;
    }
    glm::ivec2 Cell(const json& value)
    {
        if (!problem.empty())
            return {0, 0};
        const int x = Int(value, "x", -2, 2);
        const int z = Int(value, "z", -2, 2);
        return {x, z};
    }
};

json CellJson(const glm::ivec2& cell) { return json{{"x", cell.x}, {"z", cell.y}}; }

// Shifts coordinates from -2..2 to 0..4 and numbers the cells row by row: x -1, z 1 gives 3 *
// FieldSize + 1. The index is not checked here; Reader::Cell keeps the coordinates in that range.
std::size_t CellIndex(const glm::ivec2& cell)
{
    return static_cast<std::size_t>((cell.y + 2) * Platform::FieldSize + (cell.x + 2));
}
}

json ResumeFile::ToJson(const GameState& state)
{
    const BoardState& board = state.board;
    json blocks = json::array();
    for (const BoardState::Piece& piece : board.blocks) {
        json entry = CellJson(piece.cell);
        entry["type"] = PieceNames.at(static_cast<std::size_t>(piece.type));
        entry["damaged"] = piece.damaged;
        blocks.push_back(std::move(entry));
    }
    json shards = json::array();
    for (const glm::ivec2& shard : board.shards)
        shards.push_back(CellJson(shard));
    const auto& turn = board.turnState;
    // A generation step that is not set is written as -2, below the -1 that Parse accepts, so such
    // a file is refused on reading. A negative next block becomes the word none, which Parse turns
    // back into -1.
    return json{
        {"format", Format},
        {"version", Version},
        {"turns", state.turns},
        {"score", state.score},
        {"skin", state.skin},
        {"secondchancetaken", state.secondChanceTaken},
        {"secondchanceused", state.secondChanceUsed},
        {"random", state.random},
        {"game", state.game},
        {"ended", state.ended},
        {"board",
         {{"voxel", CellJson(board.voxel)},
          {"blocks", std::move(blocks)},
          {"shards", std::move(shards)},
          {"destroyed", board.destroyedBlocks},
          {"generationstep", board.generationStep.value_or(-2)},
          {"strategy", board.strategy},
          {"phase", PhaseNames.at(static_cast<std::size_t>(turn.phase))},
          {"skipturns", turn.skipTurns},
          {"nextblock",
           turn.nextBlock < 0 ? json("none") : json(PieceNames.at(static_cast<std::size_t>(turn.nextBlock)))}}},
    };
}

ResumeFile::Parsed ResumeFile::Parse(std::string_view bytes)
{
    if (!NestingWithin(bytes, MaxNesting))
        return {std::nullopt, "nested deeper than " + std::to_string(MaxNesting) + " levels"};
    json root;
    // A parse error leaves root null, so text cut short ends in the same refusal as valid JSON
    // that is no object.
    try {
        root = JsonText::Parse(bytes);
    } catch (const JsonText::Error&) {
    }
    if (!root.is_object())
        return {std::nullopt, "not a JSON object (damaged or cut short)"};
    Reader read;
    // Format and version come first because only the first problem is kept: a file of another kind
    // or version is named as such rather than by some missing key.
    if (read.String(root, "format") != Format && read.problem.empty())
        read.problem = "not a game in progress of this game";
    const int version = read.Int(root, "version", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (read.problem.empty() && version != Version)
        read.problem = "written by another version (" + std::to_string(version) + ")";

    constexpr int Max = std::numeric_limits<int>::max();
    GameState state;
    state.turns = read.Int(root, "turns", 0, Max);
    state.score = read.Int(root, "score", 0, Max);
    state.skin = read.String(root, "skin");
    state.secondChanceTaken = read.Bool(root, "secondchancetaken");
    state.secondChanceUsed = read.Bool(root, "secondchanceused");
    state.random = read.String(root, "random");
    // Files from before games had names and ends lack both.
    if (root.contains("game"))
        state.game = read.String(root, "game");
    if (root.contains("ended"))
        state.ended = read.Bool(root, "ended");
    if (read.problem.empty() && state.skin.empty())
        read.problem = "no skin";
    // Tried on a temporary stream, so the text is checked without disturbing the game's own
    // stream.
    if (read.problem.empty() && !RandomStream().SetState(state.random))
        read.problem = "the random source's state is damaged";

    // The voxel and the blocks share this table, so a block on the voxel's cell is refused like
    // two blocks on one cell. Shards are not entered and may share a cell with either.
    std::array<bool, Cells> taken{};
    const auto take = [&](const glm::ivec2& cell) {
        // After a problem, cells read as 0, 0 and would look like duplicates; returning here keeps
        // the first problem from being overwritten.
        if (!read.problem.empty())
            return;
        if (taken[CellIndex(cell)])
            read.problem = "two pieces on one cell";
        taken[CellIndex(cell)] = true;
    };
    // Without a board the reference falls back to root only to have something to bind to; the
    // problem is already set, so the reads below give defaults.
    const json* boardJson = read.Member(root, "board");
    const json& board = boardJson ? *boardJson : root;
    BoardState& out = state.board;
    if (const json* voxel = read.Member(board, "voxel"))
        out.voxel = read.Cell(*voxel);
    take(out.voxel);
    for (const json& entry : read.Array(board, "blocks", Cells - 1)) {
        BoardState::Piece piece;
        piece.cell = read.Cell(entry);
        piece.type = static_cast<BlockType>(read.Name(entry, "type", PieceNames));
        piece.damaged = read.Bool(entry, "damaged");
        if (read.problem.empty() && piece.damaged && piece.type != BlockType::Stone)
            read.problem = "a damaged piece that is no stone";
        take(piece.cell);
        out.blocks.push_back(piece);
    }
    // A cell listed again holds more than one shard.
    for (const json& entry : read.Array(board, "shards", MaxShards))
        out.shards.push_back(read.Cell(entry));
    out.destroyedBlocks = read.Int(board, "destroyed", 0, Max);
    out.generationStep = read.Int(board, "generationstep", -1, Max - 2);
    out.strategy = read.String(board, "strategy");
    // Int has just filled generationStep, so it can be dereferenced. The schedule is asked only
    // while no problem is recorded, which means with a step of at least -1.
    if (read.problem.empty() && out.strategy != Platform::StrategyNameAt(*out.generationStep))
        read.problem = "the strategy \"" + out.strategy + "\" is not the one the schedule puts at that generation";
    out.turnState.phase = static_cast<TurnPhase>(read.Name(board, "phase", PhaseNames));
    out.turnState.skipTurns = read.Int(board, "skipturns", 0, Max);
    const std::string next = read.String(board, "nextblock");
    // Name reads the key a second time to turn the word into its index. If the first read failed,
    // it returns 0 and leaves the problem unchanged.
    out.turnState.nextBlock = next == "none" ? -1 : read.Name(board, "nextblock", PieceNames);
    if (!read.problem.empty())
        return {std::nullopt, read.problem};
    return {std::move(state), {}};
}

bool ResumeFile::Write(const GameState& state) const { return _storage.StoreBytes(FileName, ToJson(state).dump()); }

std::optional<GameState> ResumeFile::Read() const
{
    _storage.RemoveLeftovers(FileName);
    if (!_storage.Exists(FileName))
        return std::nullopt;
    const std::optional<std::string> bytes = _storage.ReadBytes(FileName);
    Parsed parsed = bytes ? Parse(*bytes) : Parsed{std::nullopt, "it can not be read"};
    if (!parsed.state) {
        Refuse(parsed.problem);
        return std::nullopt;
    }
    // An ended game is returned too, so that it can be settled, but it is not announced as one to
    // continue.
    if (!parsed.state->ended)
        Log::Info("A game in progress can be continued (turn " + std::to_string(parsed.state->turns) + ")");
    return std::move(parsed.state);
}

void ResumeFile::Refuse(const std::string& problem) const
{
    // Keeping the file aside has to come before the deletion. If nothing was kept, the log line
    // just leaves out the name.
    const std::optional<std::string> aside = _storage.KeepAside(FileName);
    _storage.Delete(FileName);
    Log::Error(std::string("The game in progress in ") + FileName + " can not be continued: " + problem +
               (aside ? "; kept as " + *aside : std::string()));
}

void ResumeFile::Delete() const { _storage.Delete(FileName); }
