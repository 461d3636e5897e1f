#include "engine/platform/LocalGameServices.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SaveData.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* AccountFile = "account.json";

// Holds an exclusive lock on a lock file of the folder; the lock goes with the process if it dies.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
    {
        _descriptor = ::open((folder / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (_descriptor < 0) {
            _error = std::string("can not lock ") + folder.string() + ": " + std::strerror(errno);
            return;
        }
        while (::flock(_descriptor, LOCK_EX) != 0) {
            if (errno != EINTR) {
                _error = std::string("can not lock ") + folder.string() + ": " + std::strerror(errno);
                return;
            }
        }
    }
    ~FolderLock()
    {
        if (_descriptor >= 0)
            ::close(_descriptor);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    const std::string& Error() const { return _error; }

private:
    int _descriptor = -1;
    std::string _error;
};

std::optional<std::string> ReadFile(const fs::path& path, std::string& error)
{
    std::error_code code;
    if (!fs::exists(path, code)) {
        if (code)
            error = "can not reach " + path.string() + ": " + code.message();
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    if (file)
        contents << file.rdbuf();
    if (!file || file.bad()) {
        error = "can not read " + path.string();
        return std::nullopt;
    }
    return std::move(contents).str();
}

// A JSON object file; a missing one is empty, a damaged one is an error.
std::optional<json> ReadObject(const fs::path& path, std::string& error)
{
    std::string readError;
    const std::optional<std::string> bytes = ReadFile(path, readError);
    if (!bytes) {
        if (!readError.empty()) {
            error = readError;
            return std::nullopt;
        }
        return json::object();
    }
    json object = json::parse(*bytes, nullptr, false);
    if (!object.is_object()) {
        error = path.string() + " is damaged";
        return std::nullopt;
    }
    return object;
}

bool WriteFile(const fs::path& path, std::string_view bytes, std::string& error)
{
    return SaveData::WriteFileAtomically(path, bytes, &error);
}

bool MakeFolder(const fs::path& folder, std::string& error)
{
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) {
        error = "can not make " + folder.string() + ": " + code.message();
        return false;
    }
    return true;
}

struct StoredGame {
    std::uint64_t version = 0;
    std::string data;
};

// A saved game's first line is its header: the game's magic, a space and the version.
std::optional<StoredGame> ReadStoredGame(const fs::path& path, const std::string& magic, std::string& error)
{
    std::string readError;
    const std::optional<std::string> bytes = ReadFile(path, readError);
    if (!bytes) {
        if (!readError.empty()) {
            error = readError;
            return std::nullopt;
        }
        return StoredGame{};
    }
    const std::size_t lineEnd = bytes->find('\n');
    const std::string header = bytes->substr(0, lineEnd);
    const std::string prefix = magic + " ";
    if (lineEnd == std::string::npos || header.rfind(prefix, 0) != 0) {
        error = path.string() + " is damaged";
        return std::nullopt;
    }
    StoredGame game;
    try {
        game.version = std::stoull(header.substr(prefix.size()));
    } catch (const std::exception&) {
        error = path.string() + " is damaged";
        return std::nullopt;
    }
    game.data = bytes->substr(lineEnd + 1);
    return game;
}

bool WriteStoredGame(const fs::path& path, const std::string& magic, const StoredGame& game, std::string& error)
{
    return WriteFile(path, magic + " " + std::to_string(game.version) + "\n" + game.data, error);
}

// Saved-game names come from the game, but a name must never lead outside the folder.
bool SafeName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// A leaderboard's scores by user id, for a signed-in player.
std::optional<json> ReadBoard(bool signedIn, const fs::path& folder, const std::string& leaderboard, std::string& error)
{
    if (!signedIn)
        error = "not signed in";
    else if (!SafeName(leaderboard))
        error = "no leaderboard named " + leaderboard;
    else
        return ReadObject(folder / "leaderboards" / (leaderboard + ".json"), error);
    return std::nullopt;
}

std::string NewUserId()
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += "0123456789abcdef"[digit(device)];
    return id;
}
}

LocalGameServices::LocalGameServices(std::filesystem::path cloudFolder, std::string savedGameMagic)
    : _folder(std::move(cloudFolder)), _savedGameMagic(std::move(savedGameMagic))
{
    if (_savedGameMagic.empty() || _savedGameMagic.find_first_of(" \n") != std::string::npos)
        throw std::invalid_argument("A saved game's magic is one word");
}

void LocalGameServices::Later(std::function<void()> work) { _due.push_back(std::move(work)); }

void LocalGameServices::Update()
{
    // An empty deque still allocates: a frame with nothing due must cost nothing.
    if (_due.empty())
        return;
    // Answers queued while these run wait for the next frame.
    std::deque<std::function<void()>> due;
    due.swap(_due);
    for (auto& work : due)
        work();
}

void LocalGameServices::Initialize()
{
    if (_signingIn)
        return;
    _signingIn = true;
    Later([this] {
        _signingIn = false;
        if (_signedIn) {
            LoginSucceeded.Invoke();
            return;
        }
        std::string error;
        if (_folder.empty())
            error = "no cloud folder";
        else if (MakeFolder(_folder / "saves", error) && MakeFolder(_folder / "leaderboards", error))
            WriteFile(_folder / ".probe", "probe", error);
        if (!error.empty()) {
            // Playing without a cloud folder is the ordinary offline case, not a fault.
            if (_folder.empty())
                Log::Info("Game services: sign-in failed: " + error);
            else
                Log::Error("Game services: sign-in failed: " + error);
            LoginFailed.Invoke();
            return;
        }
        {
            // The folder is the player's account: every install signed in to it is the same player.
            FolderLock lock(_folder);
            std::optional<json> account = lock.Error().empty() ? ReadObject(_folder / AccountFile, error) : std::nullopt;
            if (account && !(account->contains("id") && (*account)["id"].is_string())) {
                const char* user = std::getenv("USER");
                *account = {{"id", NewUserId()}, {"name", user && *user ? user : "Player"}};
                WriteFile(_folder / AccountFile, account->dump(2), error);
            }
            if (account && error.empty()) {
                _userId = (*account)["id"].get<std::string>();
                const json& name = (*account)["name"];
                _userName = name.is_string() ? name.get<std::string>() : "Player";
                std::optional<json> users = ReadObject(_folder / "users.json", error);
                if (users && !users->contains(_userId)) {
                    (*users)[_userId] = {{"name", _userName}};
                    WriteFile(_folder / "users.json", users->dump(2), error);
                }
                if (!error.empty())
                    Log::Error("Game services: the user profile was not stored: " + error);
                error.clear();
            } else if (error.empty()) {
                error = lock.Error();
            }
        }
        if (_userId.empty()) {
            Log::Error("Game services: sign-in failed: " + error);
            LoginFailed.Invoke();
            return;
        }
        _signedIn = true;
        LoginSucceeded.Invoke();
    });
}

void LocalGameServices::LoadPlayerScore(const std::string& leaderboard, ScoreCallback callback)
{
    Later([this, leaderboard, callback = std::move(callback)] {
        std::string error;
        const std::optional<json> board = ReadBoard(_signedIn, _folder, leaderboard, error);
        if (!board) {
            Log::Error("Game services: loading the score failed: " + error);
            callback(leaderboard, std::nullopt);
            return;
        }
        const auto mine = board->find(_userId);
        if (mine == board->end() || !mine->is_number_integer()) {
            callback(leaderboard, std::nullopt);
            return;
        }
        Score score{_userId, mine->get<std::int64_t>(), 1};
        for (const auto& [user, value] : board->items())
            if (value.is_number_integer() && value.get<std::int64_t>() > score.value)
                ++score.rank;
        callback(leaderboard, score);
    });
}

void LocalGameServices::ReportScore(const std::string& leaderboard, std::int64_t score, ReportCallback callback)
{
    Later([this, leaderboard, score, callback = std::move(callback)] {
        std::string error;
        if (!_signedIn)
            error = "not signed in";
        else if (!SafeName(leaderboard))
            error = "no leaderboard named " + leaderboard;
        else {
            const fs::path folder = _folder / "leaderboards";
            FolderLock lock(folder);
            error = lock.Error();
            std::optional<json> board = error.empty() ? ReadObject(folder / (leaderboard + ".json"), error) : std::nullopt;
            if (board) {
                // A leaderboard keeps each player's best.
                const auto mine = board->find(_userId);
                if (mine == board->end() || !mine->is_number_integer() || mine->get<std::int64_t>() < score) {
                    (*board)[_userId] = score;
                    WriteFile(folder / (leaderboard + ".json"), board->dump(2), error);
                }
            }
        }
        if (!error.empty())
            Log::Error("Game services: reporting the score failed: " + error);
        if (callback)
            callback(error.empty());
    });
}

void LocalGameServices::LoadScores(const std::string& leaderboard, ScoresCallback callback)
{
    Later([this, leaderboard, callback = std::move(callback)] {
        std::string error;
        const std::optional<json> board = ReadBoard(_signedIn, _folder, leaderboard, error);
        std::vector<Score> scores;
        if (!board)
            Log::Error("Game services: loading the scores failed: " + error);
        else
            for (const auto& [user, value] : board->items())
                if (value.is_number_integer())
                    scores.push_back({user, value.get<std::int64_t>(), 0});
        std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.value > b.value; });
        for (std::size_t i = 0; i < scores.size(); ++i)
            scores[i].rank = i > 0 && scores[i].value == scores[i - 1].value ? scores[i - 1].rank : static_cast<int>(i) + 1;
        callback(scores);
    });
}

void LocalGameServices::LoadUsers(const std::vector<std::string>& userIds, UsersCallback callback)
{
    Later([this, userIds, callback = std::move(callback)] {
        std::string error;
        std::optional<json> users = _signedIn ? ReadObject(_folder / "users.json", error) : std::nullopt;
        std::vector<UserProfile> profiles;
        if (!users)
            Log::Error("Game services: loading the users failed: " + (_signedIn ? error : "not signed in"));
        else
            for (const std::string& id : userIds) {
                const auto found = users->find(id);
                if (found != users->end() && found->is_object() && found->contains("name") && (*found)["name"].is_string())
                    profiles.push_back({id, (*found)["name"].get<std::string>()});
            }
        callback(profiles);
    });
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboard)
{
    Log::Info("Game services: the leaderboard " + leaderboard + " is kept in " + (_folder / "leaderboards").string());
}

std::string LocalGameServices::Open(const std::string& name, const ConflictResolver* resolver, SavedGame& game)
{
    if (!_signedIn)
        return "not signed in";
    if (!SafeName(name))
        return "no saved game can be named " + name;
    const fs::path folder = _folder / "saves";
    std::string error;
    if (!MakeFolder(folder, error))
        return error;
    FolderLock lock(folder);
    if (!lock.Error().empty())
        return lock.Error();
    std::optional<StoredGame> stored = ReadStoredGame(folder / (name + ".save"), _savedGameMagic, error);
    if (!stored)
        return error;
    if (resolver) {
        std::string conflictError;
        const std::optional<std::string> remote = ReadFile(folder / (name + ".conflict"), conflictError);
        if (!conflictError.empty())
            return conflictError;
        if (remote) {
            const SavedGame baseGame{name, stored->version};
            const SavedGame remoteGame{name, stored->version + 1};
            if ((*resolver)(baseGame, stored->data, remoteGame, *remote) == ConflictChoice::Remote) {
                stored = StoredGame{stored->version + 1, *remote};
                if (!WriteStoredGame(folder / (name + ".save"), _savedGameMagic, *stored, error))
                    return error;
            }
            std::error_code code;
            fs::remove(folder / (name + ".conflict"), code);
            if (code)
                return "can not settle the conflict: " + code.message();
        }
    }
    game = SavedGame{name, stored->version};
    return {};
}

void LocalGameServices::OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback callback)
{
    Later([this, name, callback = std::move(callback)] {
        SavedGame game;
        const std::string error = Open(name, nullptr, game);
        callback(game, error);
    });
}

void LocalGameServices::OpenWithManualConflictResolution(const std::string& name, bool, ConflictResolver resolver,
                                                         OpenCallback callback)
{
    Later([this, name, resolver = std::move(resolver), callback = std::move(callback)] {
        SavedGame game;
        const std::string error = Open(name, &resolver, game);
        callback(game, error);
    });
}

void LocalGameServices::ReadBinaryData(const SavedGame& game, ReadCallback callback)
{
    Later([this, game, callback = std::move(callback)] {
        std::string error;
        std::optional<StoredGame> stored;
        if (!_signedIn)
            error = "not signed in";
        else if (!game.IsOpen() || !SafeName(game.name))
            error = "the saved game is not open";
        else if (std::error_code code; !fs::is_directory(_folder / "saves", code))
            error = "the cloud folder " + _folder.string() + " can not be reached";
        else
            stored = ReadStoredGame(_folder / "saves" / (game.name + ".save"), _savedGameMagic, error);
        callback(game, stored ? stored->data : std::string(), stored ? std::string() : error);
    });
}

void LocalGameServices::CommitUpdate(const SavedGame& game, const std::string& data, WriteCallback callback)
{
    Later([this, game, data, callback = std::move(callback)] {
        if (!_signedIn || !game.IsOpen() || !SafeName(game.name)) {
            callback(game, _signedIn ? "the saved game is not open" : "not signed in");
            return;
        }
        const fs::path folder = _folder / "saves";
        std::string error;
        if (!MakeFolder(folder, error)) {
            callback(game, error);
            return;
        }
        FolderLock lock(folder);
        if (!lock.Error().empty()) {
            callback(game, lock.Error());
            return;
        }
        std::optional<StoredGame> stored = ReadStoredGame(folder / (game.name + ".save"), _savedGameMagic, error);
        if (!stored) {
            callback(game, error);
            return;
        }
        if (stored->version != game.version) {
            // Another device wrote first: keep these bytes for the next manual open to weigh.
            if (!WriteFile(folder / (game.name + ".conflict"), data, error)) {
                callback(game, error);
                return;
            }
            callback(game, ConflictError);
            return;
        }
        const StoredGame written{stored->version + 1, data};
        if (!WriteStoredGame(folder / (game.name + ".save"), _savedGameMagic, written, error)) {
            callback(game, error);
            return;
        }
        callback(SavedGame{game.name, written.version}, {});
    });
}

std::string LocalGameServices::ChoiceName(ConflictChoice choice) const
{
    return choice == ConflictChoice::Base ? "base" : "remote";
}

void LocalGameServices::RequestReview() { Log::Info("Store review requested: the store's rating prompt would open now."); }
