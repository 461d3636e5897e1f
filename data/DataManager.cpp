/*
 * Keeps the player's record in memory and on disk and settles its best score against a
 * leaderboard. SetupStrategy picks one strategy from how sign-in, opening a save and a trial write
 * turn out, and the later calls are forwarded to it. The base strategy's changes copy _record,
 * alter the copy and pass it to Commit, which writes it and makes it current. Routines that wait
 * on a service give its callback a copy of an answer slot and wait at most _serviceTimeout, so a
 * silent service cannot hold the game up.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <limits>

#include "data/EditorStrategy.h"
#include "data/LocalStrategy.h"
#include "data/RecordFile.h"
#include "data/ServiceAnswer.h"
#include "data/SynchronizationStrategy.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlatformServices.h"

namespace {
constexpr const char* TimedOut = "no answer in time";

// Stops at the ends of the 32-bit range instead of wrapping: a bank of 2147483600 plus 100 becomes
// 2147483647.
std::int32_t ClampToInt(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// "test" as UTF-16 little-endian without a byte-order mark.
std::string ProbeBytes()
{
    std::string bytes;
    // Adding a zero high byte is enough because each letter is ASCII; the four letters give eight
    // bytes.
    for (char c : std::string("test")) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

using OpenResult = std::pair<GameServices::SavedGame, std::string>;
}

DataManager::DataManager() = default;

// The listeners it leaves on the services hold only their own answer slots and references that turn null
// with it, so the services may outlive it (or go first) safely.
DataManager::~DataManager() = default;

GameServices& DataManager::Services() { return Engine::Current().Service<PlatformServices>().Services(); }

// The pointer given by SetServices is not owned, so its target must live as long as this manager
// uses it.
GameServices& DataManager::ServicesInUse() const { return _services ? *_services : Services(); }

// The result points into _skinsData, so it must not be kept across a SetSkinsData call, which
// replaces the list.
const DataManager::SkinPrice* DataManager::FindSkin(const std::string& name) const
{
    for (const SkinPrice& skin : _skinsData)
        if (skin.name == name)
            return &skin;
    return nullptr;
}

WaitHandle DataManager::SetupStrategy()
{
    // The editor's choice needs no service and is made at once. Calling again is harmless, since
    // SetStrategy keeps the first strategy.
    if (Device::IsEditor()) {
        SetStrategy(std::make_unique<EditorStrategy>(*this));
        return {};
    }
    // One strategy for the whole run.
    if (_setupStarted)
        return StartRoutine(WaitForStrategyRoutine());
    // Set before the routine starts, so a second call made during sign-in waits for the same
    // outcome instead of signing in again.
    _setupStarted = true;
    return StartRoutine(SetupStrategyRoutine());
}

Routine DataManager::WaitForStrategyRoutine()
{
    // This wait has no timeout of its own. It ends because each way out of SetupStrategyRoutine
    // sets a strategy; a new early return there must do so too.
    co_await Wait::Until([this] { return _strategy != nullptr; });
}

Routine DataManager::SetupStrategyRoutine()
{
    GameServices& services = ServicesInUse();
    const ServiceAnswer<bool> login;
    // Both listeners are added before Initialize, so an answer raised inside that call is not
    // missed.
    _loginFailedListener = services.LoginFailed.Add([login] { login.Set(false); });
    _loginSucceededListener = services.LoginSucceeded.Add([login] { login.Set(true); });
    services.Initialize();
    co_await login.Within(_serviceTimeout);
    // Removed as soon as the wait ends, so a later sign-in no longer reaches this slot.
    // OnLoginFailed removes them again, by then with both ids at 0.
    RemoveLoginListeners();
    if (!login.Arrived() || !login.Value()) {
        if (!login.Arrived())
            Log::Error("Sign-in gave no answer in time.");
        OnLoginFailed();
        co_return;
    }
    Log::Info("Login succeeded.");

    const ServiceAnswer<OpenResult> open;
    // The trial uses a save named "test" rather than the record's own filename, so it leaves the
    // player's data alone.
    services.OpenWithAutomaticConflictResolution("test",
                                                 [open](const GameServices::SavedGame& game, const std::string& error) {
                                                     open.Set({game, error});
                                                 });
    co_await open.Within(_serviceTimeout);
    // An empty error text means success. A missing answer is given the TimedOut text, so silence
    // and refusal take the same path below.
    const std::string openError = open.Arrived() ? open.Value().second : TimedOut;
    if (!openError.empty()) {
        Log::Info("Saved Games service not work.\nerror: " + openError);
        Log::Info("Using local strategy.");
        SetStrategy(std::make_unique<LocalStrategy>(*this));
        co_return;
    }
    Log::Info("Saved Games service awailable.");

    const ServiceAnswer<OpenResult> write;
    // The opened game is passed back to the service here, so this line depends on the check above:
    // open.Value() may be read only once the answer has arrived.
    services.CommitUpdate(open.Value().first, ProbeBytes(),
                          [write](const GameServices::SavedGame& game, const std::string& error) {
                              write.Set({game, error});
                          });
    co_await write.Within(_serviceTimeout);
    const std::string writeError = write.Arrived() ? write.Value().second : TimedOut;
    if (!writeError.empty()) {
        Log::Info("Writing test data to Saved Games service failed.\nerror: " + writeError);
        Log::Info("Using local strategy.");
        SetStrategy(std::make_unique<LocalStrategy>(*this));
        co_return;
    }
    Log::Info("Writing test data successful.");
    Log::Info("Using synchronization strategy.");
    SetStrategy(std::make_unique<SynchronizationStrategy>(*this));
}

void DataManager::OnLoginFailed()
{
    Log::Info("Login failed.");
    Log::Info("Using local strategy.");
    RemoveLoginListeners();
    SetStrategy(std::make_unique<LocalStrategy>(*this));
}

void DataManager::RemoveLoginListeners()
{
    GameServices& services = ServicesInUse();
    services.LoginFailed.Remove(_loginFailedListener);
    services.LoginSucceeded.Remove(_loginSucceededListener);
    _loginFailedListener = _loginSucceededListener = 0;
}

void DataManager::SetStrategy(std::unique_ptr<Strategy> strategy)
{
    // The first strategy stays for the manager's lifetime and a later one is simply dropped, so
    // references from Chosen remain valid.
    if (!_strategy)
        _strategy = std::move(strategy);
}

DataManager::Strategy& DataManager::Chosen() const
{
    // Reached by each forwarded call, so using the record's operations before the setup handle
    // completes throws instead of losing a change.
    if (!_strategy)
        throw std::logic_error("DataManager has no strategy: SetupStrategy must complete first");
    return *_strategy;
}

WaitHandle DataManager::DownloadSavedGame() { return Chosen().DownloadSavedGame(); }

WaitHandle DataManager::SaveScore(int score, bool saveAsBest) { return Chosen().SaveScore(score, saveAsBest); }

WaitHandle DataManager::BuySkin(const std::string& skin) { return Chosen().BuySkin(skin); }

WaitHandle DataManager::SelectSkin(const std::string& name) { return Chosen().SelectSkin(name); }

WaitHandle DataManager::WriteCollectedBlocks(int blocks) { return Chosen().WriteCollectedBlocks(blocks); }

WaitHandle DataManager::WriteLevel(int level) { return Chosen().WriteLevel(level); }

bool DataManager::Commit(const PlayerRecord& change)
{
    // The strategy edits this copy before it is written, so the file and _record both carry the
    // edit, such as LocalStrategy's notUploaded. With no strategy yet the change is written as it
    // came.
    PlayerRecord next = change;
    if (_strategy)
        _strategy->BeforeCommit(next);
    // Write is given the old record as well as the new one, so _record must not be replaced before
    // this call.
    const bool written = RecordFile(_saveData, filename).Write(_record, next);
    // Failed writes count too.
    ++_recordWrites;
    if (!written)
        Log::Error("The saved game could not be written; it is written whole at the next change");
    // Taken even when the write failed. Memory is then ahead of the disk, and since records are
    // written whole, the next Commit carries the lost change as well.
    _record = next;
    return written;
}

// Stores the value without comparing it to the present best, so a caller that must not lower the
// best has to check first.
void DataManager::SetBestScore(int value)
{
    PlayerRecord next = _record;
    next.bestScore = value;
    Commit(next);
}

WaitHandle DataManager::SaveSettlement(const PlayerRecord& settled, int score)
{
    return Chosen().SaveSettlement(settled, score);
}

// Brings both sides to the higher score. With a local best of 120, a leaderboard at 80 is sent
// 120, one at 200 makes 200 the local best and raises ScoreUpdated, and one at 120 changes
// nothing.
Routine DataManager::UpdateBestScoreWithCloudRoutine()
{
    GameServices& services = ServicesInUse();
    using Loaded = std::optional<GameServices::Score>;
    const ServiceAnswer<Loaded> loaded;
    services.LoadPlayerScore(
        LeaderboardName,
        [loaded](const std::string&, const std::optional<GameServices::Score>& score) { loaded.Set(score); });
    co_await loaded.Within(_serviceTimeout);
    if (!loaded.Arrived()) {
        Log::Error("Updating best score with cloud failed with error: " + std::string(TimedOut));
        co_return;
    }
    const Loaded& record = loaded.Value();
    // A player with no leaderboard entry counts as 0. An entry of 0 is posted first, and a failure
    // there is only logged, so a local best of 50 is still reported afterwards.
    const long long cloud = record ? record->value : 0;
    if (!record) {
        const ServiceAnswer<bool> reported;
        services.ReportScore(LeaderboardName, 0, [reported](bool success) { reported.Set(success); });
        co_await reported.Within(_serviceTimeout);
        if (!reported.Arrived() || !reported.Value())
            Log::Error("Default score (0) was not setted.");
    }
    // The local best is read after the waits, so a better score saved in the meantime is the one
    // compared.
    if (cloud < _record.bestScore) {
        // Nobody waits for this report. If it is lost, the leaderboard is still lower at the next
        // reconciliation and the score is sent again.
        services.ReportScore(LeaderboardName, _record.bestScore, {});
    } else if (cloud > _record.bestScore) {
        SetBestScore(ClampToInt(cloud));
        ScoreUpdated.Invoke(_record.bestScore);
    }
}

// CommitScore has already written score as the best when this starts. A leaderboard at 300 is sent
// a score of 500, while one at 700 causes a second write with 700. Each path, the timeout
// included, ends by raising ScoreUpdated.
Routine DataManager::SaveBestScoreRoutine(int score)
{
    GameServices& services = ServicesInUse();
    using Loaded = std::optional<GameServices::Score>;
    const ServiceAnswer<Loaded> loaded;
    services.LoadPlayerScore(
        LeaderboardName,
        [loaded](const std::string&, const std::optional<GameServices::Score>& board) { loaded.Set(board); });
    co_await loaded.Within(_serviceTimeout);
    if (!loaded.Arrived()) {
        // The score is the player's either way (it is written already); the leaderboard catches up at
        // the next reconciliation.
        Log::Error("Loading the leaderboard score failed with error: " + std::string(TimedOut));
        ScoreUpdated.Invoke(_record.bestScore);
        co_return;
    }
    const long long cloud = loaded.Value() ? loaded.Value()->value : 0;
    if (cloud < score)
        services.ReportScore(LeaderboardName, score, {});
    else if (cloud > score)
        // The leaderboard already holds a better score, so it is the best.
        SetBestScore(ClampToInt(cloud));
    ScoreUpdated.Invoke(_record.bestScore);
}

// next must carry the current best score, as both callers arrange, because the first branch
// commits it unchanged. The handle is empty or completed when there is nothing to wait for, and
// otherwise follows the leaderboard routine.
WaitHandle DataManager::Strategy::CommitScore(PlayerRecord next, int score, bool saveAsBest)
{
    DataManager& manager = Manager();
    // Read before Commit, which replaces the record. An equal score is not a new best: with 100
    // against 100 only the rest of next is written.
    const int best = manager._record.bestScore;
    if (best >= score || !saveAsBest) {
        manager.Commit(next);
        if (best >= score || Device::IsEditor() || !manager.ServicesInUse().IsInitialized())
            return {};
        return WaitHandle::Completed();
    }
    // The player's own best goes in with the bank, in the same write; a leaderboard that knows better
    // raises it afterwards.
    next.bestScore = score;
    manager.Commit(next);
    // Without a signed-in player there is no leaderboard to ask, so the score is final and
    // listeners hear of it before the caller gets its handle.
    if (Device::IsEditor() || !manager.ServicesInUse().IsInitialized()) {
        manager.ScoreUpdated.Invoke(score);
        return {};
    }
    return manager.StartRoutine(manager.SaveBestScoreRoutine(score));
}

WaitHandle DataManager::Strategy::SaveScore(int score, bool saveAsBest)
{
    DataManager& manager = Manager();
    PlayerRecord next = manager._record;
    // Widened before the addition, so the sum cannot overflow before it is clamped.
    next.totalScore = ClampToInt(static_cast<long long>(next.totalScore) + score);
    return CommitScore(std::move(next), score, saveAsBest);
}

WaitHandle DataManager::Strategy::SaveSettlement(const PlayerRecord& settled, int score)
{
    PlayerRecord next = settled;
    // The best score is settled here, with the leaderboard when signed in.
    next.bestScore = Manager()._record.bestScore;
    return CommitScore(std::move(next), score, true);
}

// A skin the catalogue does not list costs 0. Funds are the caller's concern: a bank of 30 and a
// price of 50 leave -20, which PlayerRecord::Read accepts.
WaitHandle DataManager::Strategy::BuySkin(const std::string& skin)
{
    DataManager& manager = Manager();
    int price = 0;
    if (!manager._hasSkinsData)
        Log::Error("DataManager has no skins catalogue: " + skin + " is recorded without a price");
    else if (const SkinPrice* data = manager.FindSkin(skin))
        price = data->cost;
    // The bank and the skins together: no kill leaves the crystals paid and the skin not owned.
    PlayerRecord next = manager._record;
    next.totalScore = ClampToInt(static_cast<long long>(next.totalScore) - price);
    next.skins.push_back(skin);
    manager.Commit(next);
    return {};
}

// The name is written as given, so the caller must pass an owned skin; at the next load
// PlayerRecord::Read replaces one not owned with the starting skin.
WaitHandle DataManager::Strategy::SelectSkin(const std::string& name)
{
    DataManager& manager = Manager();
    PlayerRecord next = manager._record;
    next.selectedSkin = name;
    manager.Commit(next);
    return {};
}

WaitHandle DataManager::Strategy::WriteCollectedBlocks(int blocks)
{
    DataManager& manager = Manager();
    PlayerRecord next = manager._record;
    // Replaces the count rather than adding to it, and does not turn blocks into levels.
    next.collectedBlocks = blocks;
    manager.Commit(next);
    return {};
}

WaitHandle DataManager::Strategy::WriteLevel(int level)
{
    DataManager& manager = Manager();
    PlayerRecord next = manager._record;
    // Leaves collectedBlocks as it is. Where both must change together, SaveSettlement does it in
    // one write.
    next.level = level;
    manager.Commit(next);
    return {};
}

void DataManager::Strategy::RestoreFromFile()
{
    DataManager& manager = Manager();
    const SaveData& storage = manager._saveData;
    storage.RemoveLeftovers(manager.filename);
    storage.RemoveLeftovers(manager.filename + RecordFile::BackupExtension);
    const RecordFile file(storage, manager.filename);
    // The level table is applied while reading, so SetLevelsCount or SetLevelNeeds has to be
    // called before DownloadSavedGame.
    RecordFile::Loaded loaded = file.Load(manager._levelsCount, manager._levelNeeds);
    if (!loaded.existed) {
        CreateSavedGameFile();
        return;
    }
    Log::Info("Using local saved game file.");
    const std::string path = storage.PathOf(manager.filename).string();
    // Problems are damage and are logged as errors; repairs are adjustments to readable values and
    // are logged as information.
    if (!loaded.problems.empty()) {
        std::string problems;
        for (const std::string& problem : loaded.problems)
            problems += (problems.empty() ? "" : "; ") + problem;
        Log::Error("The saved game file " + path + " was damaged (" + problems + ")" +
                   (loaded.aside ? "; it is kept as " + *loaded.aside : std::string()) +
                   (loaded.fromBackup
                        ? ", and the previous record " + file.BackupName() + " is used"
                        : ", and the values that could be read are written again with the backup's for the rest"));
    }
    for (const std::string& repair : loaded.repairs)
        Log::Info("The saved game file is brought in line: " + repair);
    if (loaded.Rewrite()) {
        if (!loaded.problems.empty() && !loaded.aside && storage.Exists(manager.filename) && !loaded.fromBackup) {
            // Without a copy aside, writing over it could lose what is left, so the file stays as it is.
            Log::Error("The saved game file " + path + " could not be kept aside; it is left untouched");
        } else if (!file.Create(loaded.record)) {
            Log::Error("The saved game file " + path + " could not be written again");
        }
    }
    // Taken whether or not the file could be written again, so the game goes on with the mended
    // values. This bypasses Commit: BeforeCommit is not run and RecordWrites does not rise.
    manager.TakeRecord(loaded.record);
}

void DataManager::Strategy::CreateSavedGameFile()
{
    DataManager& manager = Manager();
    Log::Info("Creating local saved game file.");
    // All keys in one write, so a run cut short here never leaves a file with keys missing.
    manager.TakeRecord(PlayerRecord{});
    if (!RecordFile(manager._saveData, manager.filename).Create(PlayerRecord{}))
        Log::Error("The saved game file could not be created; this run is not remembered");
    // Set even when the file could not be created.
    manager._isFirstRun = true;
}

void DataManager::Strategy::RestoreAndSubscribeToUserLoginSucceed()
{
    // The file comes first, because reconciliation compares the leaderboard with
    // _record.bestScore, which is not the player's until the record is loaded.
    RestoreFromFile();
    SubscribeToUserLoginSucceed();
}

void DataManager::Strategy::SubscribeToUserLoginSucceed()
{
    DataManager& manager = Manager();
    GameServices& services = manager.ServicesInUse();
    // A player already signed in is reconciled now instead of waiting for the next LoginSucceeded.
    if (services.IsInitialized())
        UpdateBestScoreWithCloud();
    // One listener per manager: a repeated call may reconcile again but does not subscribe twice.
    if (manager._reconcileListener != 0)
        return;
    // The listener holds this reference and not the strategy itself, since the services may raise
    // LoginSucceeded after the manager and its strategy are gone.
    const Ref<DataManager> owner(&manager);
    manager._reconcileListener = services.LoginSucceeded.Add([owner] {
        if (owner && owner->_strategy)
            owner->_strategy->UpdateBestScoreWithCloud();
    });
}

void DataManager::Strategy::UpdateBestScoreWithCloud()
{
    Log::Info("Updating best score with cloud ");
    DataManager& manager = Manager();
    // The handle is dropped, so callers do not wait; a changed best score reaches them through
    // ScoreUpdated.
    manager.StartRoutine(manager.UpdateBestScoreWithCloudRoutine());
}
