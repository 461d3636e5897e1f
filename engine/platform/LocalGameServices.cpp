/*
 * Provides game services from a plain folder: JSON files hold the account, the profiles and the
 * leaderboards, and each saved game is a versioned header followed by its bytes. Calls that answer
 * through a callback or an event queue their work with Later, and Update runs it in a later frame,
 * after Initialize has signed the player in. Changes to stored JSON and saved games are made by
 * reading and writing under a folder lock, while plain loads take none. A commit from a stale
 * handle leaves a ".conflict" file, which the next manual open gives to its resolver.
 */
#include "engine/platform/LocalGameServices.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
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

#include "engine/core/BoundedFile.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/SaveData.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* AccountFile = "account.json";

// Holds an exclusive lock on a lock file of the folder; the lock goes with the process if it dies.
class FolderLock {
public:
    // The constructor does not throw; callers must look at Error before touching the folder's
    // files. The root, "leaderboards" and "saves" are each locked by a file of their own.
    explicit FolderLock(const fs::path& folder)
    {
        _descriptor = ::open((folder / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (_descriptor < 0) {
            _error = std::string("can not lock ") + folder.string() + ": " + std::strerror(errno);
            return;
        }
        // Without LOCK_NB the call waits for the other holder. A signal can interrupt that wait
        // with EINTR, which is no failure, so it is tried again.
        while (::flock(_descriptor, LOCK_EX) != 0) {
            if (errno != EINTR) {
                _error = std::string("can not lock ") + folder.string() + ": " + std::strerror(errno);
                return;
            }
        }
    }
    ~FolderLock()
    {
        // Closing releases the lock, and also cleans up a descriptor that was opened but could not
        // be locked.
        if (_descriptor >= 0)
            ::close(_descriptor);
    }
    // A copy would close the same descriptor twice.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    const std::string& Error() const { return _error; }

private:
    int _descriptor = -1;
    std::string _error;
};

// Callers take no bytes with an empty error as a missing file, and no bytes with an error as one
// that could not be read. The error is left untouched when there is no problem, so it must come in
// empty.
std::optional<std::string> ReadFile(const fs::path& path, std::string& error)
{
    BoundedFile::Result read = BoundedFile::Read(path, BoundedFile::ContentLimit);
    if (!read.problem.empty())
        error = read.problem;
    return std::move(read.bytes);
}

// JSON written into the shared folder: a name that is not UTF-8 gets replacement characters.
std::string Dump(const json& object) { return object.dump(2, ' ', false, json::error_handler_t::replace); }

// What a damaged file holds is kept beside it ("<file>.bad-N", never over an older one) before the file is
// made again, so a bad copy from one device neither stops every later write nor is lost.
std::string SetAside(const fs::path& path, const std::string& problem)
{
    // If "users.json.bad-1" exists, "users.json.bad-2" is tried, up to 9999. An empty result means
    // the file was moved; otherwise the text is the error to pass on.
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = path;
        aside += ".bad-" + std::to_string(n);
        std::error_code code;
        // The check is needed because rename replaces an existing file on POSIX. A name that can
        // not be checked is skipped as well.
        if (fs::exists(aside, code) || code)
            continue;
        fs::rename(path, aside, code);
        if (code)
            break;
        Log::Error("Game services: " + problem + "; it is kept as " + aside.filename().string() + " and made again");
        return {};
    }
    return problem + ", and it can not be kept aside";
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
    try {
        json object = JsonText::Parse(*bytes);
        // Valid JSON of another kind, such as an array, counts as damaged, since the callers look
        // entries up by key.
        if (object.is_object())
            return object;
        error = path.string() + " is damaged: it is not an object";
    } catch (const JsonText::Error& problem) {
        error = path.string() + " is damaged: " + problem.what();
    }
    return std::nullopt;
}

// The same for a file about to be written under the folder's lock: a damaged one is set aside and
// starts again empty.
std::optional<json> ReadObjectForWriting(const fs::path& path, std::string& error)
{
    std::string problem;
    if (std::optional<json> object = ReadObject(path, problem))
        return object;
    std::error_code code;
    // Only a regular file is moved aside. If the path is something else, such as a folder, or can
    // not be examined, the first problem is returned and nothing is touched.
    if (!fs::is_regular_file(path, code)) {
        error = problem;
        return std::nullopt;
    }
    // The reason for the damage goes into the log when the move succeeds, and into the error when
    // it does not.
    error = SetAside(path, problem);
    if (!error.empty())
        return std::nullopt;
    return json::object();
}

bool WriteFile(const fs::path& path, std::string_view bytes, std::string& error)
{
    return SaveData::WriteFileAtomically(path, bytes, &error);
}

bool MakeFolder(const fs::path& folder, std::string& error)
{
    std::error_code code;
    fs::create_directories(folder, code);
    // The error code decides, because create_directories also returns false for a folder that
    // already exists.
    if (code) {
        error = "can not make " + folder.string() + ": " + code.message();
        return false;
    }
    return true;
}

// The missing flag tells a game that has no file from a stored one whose version happens to be 0.
struct StoredGame {
    std::uint64_t version = 0;
    std::string data;
    bool missing = false;  // no file yet, or it went away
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
        // No file is not an error: a new game starts at version 0 with no data.
        return StoredGame{0, {}, true};
    }
    const std::size_t lineEnd = bytes->find('\n');
    const std::string header = bytes->substr(0, lineEnd);
    const std::string prefix = magic + " ";
    // With the magic "SAVE", the first line "SAVE 12" leaves "12". A file without a newline or
    // with another magic leaves no digits and is refused below.
    const std::string digits =
        lineEnd == std::string::npos || header.rfind(prefix, 0) != 0 ? std::string() : header.substr(prefix.size());
    StoredGame game;
    // from_chars accepts no sign or leading space for an unsigned number and reports a value too
    // large for 64 bits. The end check refuses trailing text such as "12x".
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), game.version);
    if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size()) {
        error = path.string() + " is damaged: its first line is not \"" + prefix + "<version>\"";
        return std::nullopt;
    }
    // The data is everything after the first newline, so it may itself contain newlines.
    game.data = bytes->substr(lineEnd + 1);
    return game;
}

bool WriteStoredGame(const fs::path& path, const std::string& magic, const StoredGame& game, std::string& error)
{
    // This layout must stay in step with the header parsing in ReadStoredGame.
    return WriteFile(path, magic + " " + std::to_string(game.version) + "\n" + game.data, error);
}

// Under the saves folder's lock: a saved game whose header is damaged is set aside and reads as none, so
// the next write makes it again instead of every write failing.
std::optional<StoredGame> ReadStoredGameForWriting(const fs::path& path, const std::string& magic, std::string& error)
{
    std::string problem;
    if (std::optional<StoredGame> game = ReadStoredGame(path, magic, problem))
        return game;
    std::error_code code;
    if (!fs::is_regular_file(path, code)) {
        error = problem;
        return std::nullopt;
    }
    error = SetAside(path, problem);
    if (!error.empty())
        return std::nullopt;
    // Marked as missing, so CommitUpdate treats a damaged game like a deleted one.
    return StoredGame{0, {}, true};
}

// A cloud folder that was deleted (or a synced drive that is not there) is said as such; it is never
// made again behind the player's back.
std::string FolderGone(const fs::path& folder)
{
    // With an error code is_directory does not throw; a folder that can not be examined is
    // reported as gone too.
    std::error_code code;
    if (fs::is_directory(folder, code))
        return {};
    return "the cloud folder " + folder.string() + " is gone";
}

// Saved-game names come from the game, but a name must never lead outside the folder.
bool SafeName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // No slash can pass, so inner dots are harmless: "slot.1" is accepted and "a/b" is not. The
    // ranges are written out to keep the answer independent of the locale.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// A leaderboard's scores by user id, for a signed-in player.
std::optional<json> ReadBoard(bool signedIn, const fs::path& folder, const std::string& leaderboard, std::string& error)
{
    // Each refusal sets the error, so an empty optional comes with a reason to log. The name is
    // checked before it becomes part of a path.
    if (!signedIn)
        error = "not signed in";
    else if (!SafeName(leaderboard))
        error = "no leaderboard named " + leaderboard;
    else
        return ReadObject(folder / "leaderboards" / (leaderboard + ".json"), error);
    return std::nullopt;
}

// Sixteen hexadecimal digits of 4 bits each give a 64-bit random id, so separate folders get
// different players without any coordination.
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
    // The members are checked because the parameters have been moved from. A newline inside the
    // magic would end the header line early when the game is read back.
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
    // Work may call Later while it runs. Swapping first sends that to the emptied _due, instead of
    // changing the deque that is being walked.
    due.swap(_due);
    for (auto& work : due)
        work();
}

void LocalGameServices::Initialize()
{
    // A call made while a sign-in is waiting adds nothing; both callers share the one event.
    if (_signingIn)
        return;
    _signingIn = true;
    Later([this] {
        // Cleared before any event, so a handler of LoginFailed can call Initialize again.
        _signingIn = false;
        // A player already signed in gets the success event again without the files being read.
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
            // The lock covers both reading and making the account, so two processes signing in
            // together do not create two ids. It is released at the end of this block, before the
            // login event is raised.
            std::optional<json> account =
                lock.Error().empty() ? ReadObjectForWriting(_folder / AccountFile, error) : std::nullopt;
            // An account without a usable id (none, not a text, an empty one) is made again.
            if (account && !(account->contains("id") && (*account)["id"].is_string() &&
                             !(*account)["id"].get_ref<const std::string&>().empty())) {
                const char* user = std::getenv("USER");
                *account = {{"id", NewUserId()}, {"name", user && *user ? user : "Player"}};
                // If the new account can not be stored, error is set and the id is not adopted;
                // otherwise the next run would be another player.
                WriteFile(_folder / AccountFile, Dump(*account), error);
            }
            if (account && error.empty()) {
                _userId = (*account)["id"].get<std::string>();
                // Indexing a non-const object adds a null for a missing name instead of failing,
                // and a null is no string, so the player becomes "Player".
                const json& name = (*account)["name"];
                _userName = name.is_string() ? name.get<std::string>() : "Player";
                std::optional<json> users = ReadObjectForWriting(_folder / "users.json", error);
                // A missing or damaged profile of this player is written again.
                const auto profile = users ? users->find(_userId) : json::iterator();
                // users is tested first because without it profile is a default iterator, which
                // must not be compared or followed.
                if (users && (profile == users->end() || !profile->is_object() || !profile->contains("name") ||
                              !(*profile)["name"].is_string())) {
                    (*users)[_userId] = {{"name", _userName}};
                    WriteFile(_folder / "users.json", Dump(*users), error);
                }
                // A profile that can not be stored does not stop the sign-in: the error is logged
                // here and then cleared.
                if (!error.empty())
                    Log::Error("Game services: the user profile was not stored: " + error);
                error.clear();
            } else if (error.empty()) {
                // No account and no error means the lock was refused, as the file was then never
                // read.
                error = lock.Error();
            }
        }
        // The id is set only after the account was read and, if new, stored, so an empty one marks
        // every failure above.
        if (_userId.empty()) {
            Log::Error("Game services: sign-in failed: " + error);
            LoginFailed.Invoke();
            return;
        }
        // Set before the event, so handlers run with the player already signed in.
        _signedIn = true;
        LoginSucceeded.Invoke();
    });
}

// The leaderboard is read when the work runs. A failed read and a player without a score both
// answer with no score; only the failure is logged.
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
        // The rank is 1 plus the number of strictly higher scores: among 90, 90 and 70, both 90s
        // rank 1 and 70 ranks 3.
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
        else if (error = FolderGone(_folder); error.empty()) {
            // Unlike the saves folder, this one is not made again here; if it was removed after
            // sign-in, its lock file can not be opened and the report fails.
            const fs::path folder = _folder / "leaderboards";
            FolderLock lock(folder);
            error = lock.Error();
            // The board is read under the lock, so scores other processes have stored are kept
            // when the whole file is written back.
            std::optional<json> board =
                error.empty() ? ReadObjectForWriting(folder / (leaderboard + ".json"), error) : std::nullopt;
            if (board) {
                // A leaderboard keeps each player's best.
                const auto mine = board->find(_userId);
                // A score equal to or below the stored one writes nothing and still reports
                // success. An entry that is not an integer is replaced.
                if (mine == board->end() || !mine->is_number_integer() || mine->get<std::int64_t>() < score) {
                    (*board)[_userId] = score;
                    WriteFile(folder / (leaderboard + ".json"), Dump(*board), error);
                }
            }
        }
        if (!error.empty())
            Log::Error("Game services: reporting the score failed: " + error);
        if (callback)
            callback(error.empty());
    });
}

// A board that can not be read answers with an empty list, the same as a board without scores, and
// the reason goes to the log.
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
        // The JSON object lists its keys in order, and the stable sort keeps that order among
        // equal scores.
        std::stable_sort(scores.begin(), scores.end(),
                         [](const Score& a, const Score& b) { return a.value > b.value; });
        // Equal scores share a rank and the next one skips ahead: 90, 90, 70 get 1, 1, 3.
        for (std::size_t i = 0; i < scores.size(); ++i)
            scores[i].rank =
                i > 0 && scores[i].value == scores[i - 1].value ? scores[i - 1].rank : static_cast<int>(i) + 1;
        callback(scores);
    });
}

void LocalGameServices::LoadScorePage(const std::string& leaderboard, int top, int around, ScorePageCallback callback)
{
    Later([this, leaderboard, top, around, callback = std::move(callback)] {
        std::string error;
        const std::optional<json> board = ReadBoard(_signedIn, _folder, leaderboard, error);
        if (!board) {
            Log::Error("Game services: loading the scores failed: " + error);
            callback({});
            return;
        }
        // Only the page is put in order, so a board of any size costs one pass and a few small sorts.
        // Ties keep the order of the ids, as in LoadScores.
        struct Entry {
            // Points at the key inside board, which saves copying every id; board must stay alive
            // and unchanged while entries is in use.
            const std::string* user;
            std::int64_t value;
        };
        std::vector<Entry> entries;
        entries.reserve(board->size());
        for (const auto& [user, value] : board->items())
            if (value.is_number_integer())
                entries.push_back({&user, value.get<std::int64_t>()});
        // Ids are unique keys, so no two entries compare equal and each has exactly one place in
        // the order.
        const auto before = [](const Entry& a, const Entry& b) {
            return a.value != b.value ? a.value > b.value : *a.user < *b.user;
        };
        // Counting the higher scores gives a rank without a sorted board, which the sorts below
        // never produce in full. The result is the same as in LoadScores.
        const auto rankOf = [&entries](std::int64_t value) {
            std::int64_t better = 0;
            for (const Entry& entry : entries)
                better += entry.value > value;
            return static_cast<int>(better + 1);
        };
        const auto score = [&](const Entry& entry, int rank) { return Score{*entry.user, entry.value, rank}; };
        const auto n = static_cast<std::ptrdiff_t>(entries.size());
        // A negative top becomes 0, and one larger than the board becomes n.
        const std::ptrdiff_t topCount = std::clamp<std::ptrdiff_t>(top, 0, n);
        // Only the first topCount places are sorted; the rest follow in no particular order.
        std::partial_sort(entries.begin(), entries.begin() + topCount, entries.end(), before);
        ScorePage page;
        page.total = n;
        for (std::ptrdiff_t i = 0; i < topCount; ++i) {
            const Entry& entry = entries[static_cast<std::size_t>(i)];
            const bool tied = i > 0 && entry.value == page.top.back().value;
            page.top.push_back(score(entry, tied ? page.top.back().rank : static_cast<int>(i) + 1));
        }
        // The search starts behind the top, so a player already shown there leaves around empty.
        const auto mine = std::find_if(entries.begin() + topCount, entries.end(),
                                       [this](const Entry& entry) { return *entry.user == _userId; });
        if (mine != entries.end()) {
            const Entry own = *mine;
            // This becomes the player's index in the full order: topCount plus the remaining
            // entries that come before. With a top of 3 and 4 better entries behind it, at is 7.
            std::ptrdiff_t at = topCount;
            for (auto it = entries.begin() + topCount; it != entries.end(); ++it)
                at += before(*it, own);
            // Continuing with at 7 and around 2, the window runs from 5 up to but not including
            // 10, or ends at n if that is smaller. It never starts inside the top.
            const std::ptrdiff_t from = std::max(topCount, at - std::max(around, 0));
            const std::ptrdiff_t to = std::min(n, at + std::max(around, 0) + 1);
            // This moves every entry that belongs before the window in front of it, so the partial
            // sort only has to order the window's own rows.
            std::nth_element(entries.begin() + topCount, entries.begin() + from, entries.end(), before);
            std::partial_sort(entries.begin() + from, entries.begin() + to, entries.end(), before);
            for (std::ptrdiff_t i = from; i < to; ++i) {
                const Entry& entry = entries[static_cast<std::size_t>(i)];
                const bool tied = !page.around.empty() && entry.value == page.around.back().value;
                // Only a new value needs the full count; a row tied with the one before it takes
                // that rank.
                page.around.push_back(score(entry, tied ? page.around.back().rank : rankOf(entry.value)));
            }
        }
        callback(page);
    });
}

// Ids without a usable profile are left out, so the answer can be shorter than the request and
// must be matched by id, not by position. The order of the ids asked for is kept.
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
                if (found != users->end() && found->is_object() && found->contains("name") &&
                    (*found)["name"].is_string())
                    profiles.push_back({id, (*found)["name"].get<std::string>()});
            }
        callback(profiles);
    });
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboard)
{
    Log::Info("Game services: the leaderboard " + leaderboard + " is kept in " + (_folder / "leaderboards").string());
}

// Returns an error text, or an empty one with the handle written to game, which is untouched on
// failure. A null resolver opens the stored version and leaves any ".conflict" file for a later
// manual open.
std::string LocalGameServices::Open(const std::string& name, const ConflictResolver* resolver, SavedGame& game)
{
    if (!_signedIn)
        return "not signed in";
    if (!SafeName(name))
        return "no saved game can be named " + name;
    if (std::string gone = FolderGone(_folder); !gone.empty())
        return gone;
    const fs::path folder = _folder / "saves";
    std::string error;
    // Only the saves folder may be made again; a missing cloud folder was already refused above.
    if (!MakeFolder(folder, error))
        return error;
    // Held while the resolver runs, so no other process using this lock can change the two
    // versions between the choice and the write.
    FolderLock lock(folder);
    if (!lock.Error().empty())
        return lock.Error();
    std::optional<StoredGame> stored = ReadStoredGameForWriting(folder / (name + ".save"), _savedGameMagic, error);
    if (!stored)
        return error;
    if (resolver) {
        std::string conflictError;
        const std::optional<std::string> remote = ReadFile(folder / (name + ".conflict"), conflictError);
        if (!conflictError.empty())
            return conflictError;
        if (remote) {
            const SavedGame baseGame{name, stored->version};
            // The remote side is shown one version ahead: if the base is 5, it appears as 6.
            const SavedGame remoteGame{name, stored->version + 1};
            if ((*resolver)(baseGame, stored->data, remoteGame, *remote) == ConflictChoice::Remote) {
                // Storing the remote bytes as a new version makes handles still at the old one
                // stale. Choosing the base leaves the saved game as it is.
                stored = StoredGame{stored->version + 1, *remote};
                if (!WriteStoredGame(folder / (name + ".save"), _savedGameMagic, *stored, error))
                    return error;
            }
            std::error_code code;
            // Removed only after the chosen bytes are stored, so a failed write keeps the conflict
            // for another try.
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
        // Stays unnamed if Open fails, so IsOpen is false for the handle passed along with an
        // error.
        SavedGame game;
        const std::string error = Open(name, nullptr, game);
        callback(game, error);
    });
}

// The unnamed flag has no effect: the resolver receives both versions' bytes either way, as they
// are read from local files.
void LocalGameServices::OpenWithManualConflictResolution(const std::string& name, bool, ConflictResolver resolver,
                                                         OpenCallback callback)
{
    Later([this, name, resolver = std::move(resolver), callback = std::move(callback)] {
        SavedGame game;
        const std::string error = Open(name, &resolver, game);
        callback(game, error);
    });
}

// The handle's version is not compared with the file's, so an older handle reads the bytes stored
// now.
void LocalGameServices::ReadBinaryData(const SavedGame& game, ReadCallback callback)
{
    Later([this, game, callback = std::move(callback)] {
        std::string error;
        std::optional<StoredGame> stored;
        if (!_signedIn)
            error = "not signed in";
        else if (!game.IsOpen() || !SafeName(game.name))
            error = "the saved game is not open";
        else
            error = FolderGone(_folder);
        if (error.empty()) {
            if (std::error_code code; !fs::is_directory(_folder / "saves", code))
                error = "the cloud folder " + _folder.string() + " has no saves folder";
            else
                stored = ReadStoredGame(_folder / "saves" / (game.name + ".save"), _savedGameMagic, error);
        }
        // A game that was opened but never written has no file and answers with empty data and no
        // error.
        callback(game, stored ? stored->data : std::string(), stored ? std::string() : error);
    });
}

// The write succeeds only if the stored version still equals the handle's; the lock makes that
// check and the write one step for other processes using it.
void LocalGameServices::CommitUpdate(const SavedGame& game, const std::string& data, WriteCallback callback)
{
    Later([this, game, data, callback = std::move(callback)] {
        if (!_signedIn || !game.IsOpen() || !SafeName(game.name)) {
            callback(game, _signedIn ? "the saved game is not open" : "not signed in");
            return;
        }
        const fs::path folder = _folder / "saves";
        std::string error = FolderGone(_folder);
        if (!error.empty() || !MakeFolder(folder, error)) {
            callback(game, error);
            return;
        }
        FolderLock lock(folder);
        if (!lock.Error().empty()) {
            callback(game, lock.Error());
            return;
        }
        // Read again here because the file may have changed since the handle was opened.
        std::optional<StoredGame> stored =
            ReadStoredGameForWriting(folder / (game.name + ".save"), _savedGameMagic, error);
        if (!stored) {
            callback(game, error);
            return;
        }
        // With no saved game left (deleted, or set aside as damaged) there is nothing to conflict with:
        // this write makes it again.
        if (stored->missing && game.version > 0) {
            Log::Info("Game services: the saved game " + game.name + " was not in " + folder.string() +
                      "; it is written again");
            // Taking over the handle's version lets the check below pass: a handle at 4 writes the
            // game again as 5. A new game's handle is at 0 and matches without this.
            stored->version = game.version;
        }
        // If the handle is at 4 and another commit has stored 5, these bytes must not replace it.
        if (stored->version != game.version) {
            // Another device wrote first: keep these bytes for the next manual open to weigh.
            if (!WriteFile(folder / (game.name + ".conflict"), data, error)) {
                callback(game, error);
                return;
            }
            // The caller is told of the conflict even though its bytes were kept, because the
            // saved game itself did not change.
            callback(game, ConflictError);
            return;
        }
        const StoredGame written{stored->version + 1, data};
        if (!WriteStoredGame(folder / (game.name + ".save"), _savedGameMagic, written, error)) {
            callback(game, error);
            return;
        }
        // The next commit must use this handle: after a write from 4 to 5, the old one would run
        // into a conflict.
        callback(SavedGame{game.name, written.version}, {});
    });
}

std::string LocalGameServices::ChoiceName(ConflictChoice choice) const
{
    return choice == ConflictChoice::Base ? "base" : "remote";
}

void LocalGameServices::RequestReview()
{
    // There is no store behind this provider, so the request ends in the log.
    Log::Info("Store review requested: the store's rating prompt would open now.");
}
