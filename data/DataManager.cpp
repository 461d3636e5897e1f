/*
 * Holds the player's progress in memory, mirrors changes into a saved file and reconciles the best
 * score with an online leaderboard. SetupStrategy tries sign-in and then a test save to pick one
 * strategy, and the public operations forward to it, so they throw until that choice is made. The
 * strategies share this object's fields: the writers change a field and its file key together,
 * while TakeRecord fills the fields alone. Waits on the services are bounded by one timeout, so a
 * silent service leads to a fallback and not to a hang.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <limits>

#include "data/EditorStrategy.h"
#include "data/LocalStrategy.h"
#include "data/ServiceAnswer.h"
#include "data/SynchronizationStrategy.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlatformServices.h"

namespace {
constexpr const char* TimedOut = "no answer in time";

// Saturates where a plain cast would change the value: a total of 2147483000 plus 1000 becomes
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
    // The characters are ASCII, so each becomes its own byte followed by a zero byte, 8 bytes in
    // all.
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

// Services set on this object take precedence over the engine's.
GameServices& DataManager::ServicesInUse() const { return _services ? *_services : Services(); }

// Returns the first entry with that name, or null. The pointer leads into `_skinsData`, so it must
// not be kept across a change of that list.
const DataManager::SkinPrice* DataManager::FindSkin(const std::string& name) const
{
    for (const SkinPrice& skin : _skinsData)
        if (skin.name == name)
            return &skin;
    return nullptr;
}

WaitHandle DataManager::SetupStrategy()
{
    if (Device::IsEditor()) {
        SetStrategy(std::make_unique<EditorStrategy>(*this));
        return {};
    }
    // One strategy for the whole run.
    if (_setupStarted)
        return StartRoutine(WaitForStrategyRoutine());
    // Set before the routine starts, so a second call made while sign-in is still pending waits
    // for the same result and does not sign in again.
    _setupStarted = true;
    return StartRoutine(SetupStrategyRoutine());
}

Routine DataManager::WaitForStrategyRoutine()
{
    co_await Wait::Until([this] { return _strategy != nullptr; });
}

// Three gates in order: sign-in, opening a saved game, writing to it. Failing or timing out at one
// of them ends with the local strategy, and passing all three selects synchronization.
Routine DataManager::SetupStrategyRoutine()
{
    GameServices& services = ServicesInUse();
    const ServiceAnswer<bool> login;
    // Both listeners are attached before Initialize, so an answer raised during that call is
    // caught too. The lambdas hold copies of the answer slot, so a late answer still has somewhere
    // to go after the routine has moved on.
    _loginFailedListener = services.LoginFailed.Add([login] { login.Set(false); });
    _loginSucceededListener = services.LoginSucceeded.Add([login] { login.Set(true); });
    services.Initialize();
    co_await login.Within(_serviceTimeout);
    // Later sign-ins are not this routine's concern, so the listeners go whatever the outcome was.
    RemoveLoginListeners();
    if (!login.Arrived() || !login.Value()) {
        if (!login.Arrived())
            Log::Error("Sign-in gave no answer in time.");
        OnLoginFailed();
        co_return;
    }
    Log::Info("Login succeeded.");

    const ServiceAnswer<OpenResult> open;
    services.OpenWithAutomaticConflictResolution(
        "test", [open](const GameServices::SavedGame& game, const std::string& error) { open.Set({game, error}); });
    co_await open.Within(_serviceTimeout);
    // A timeout is turned into an error text, so the one check below covers both silence and a
    // reported failure. It also guarantees that `open` holds a value when the write step reads it.
    const std::string openError = open.Arrived() ? open.Value().second : TimedOut;
    if (!openError.empty()) {
        Log::Info("Saved Games service not work.\nerror: " + openError);
        Log::Info("Using local strategy.");
        SetStrategy(std::make_unique<LocalStrategy>(*this));
        co_return;
    }
    Log::Info("Saved Games service awailable.");

    // Opening alone does not prove that saving works, so a small write is tried before the cloud
    // is relied on.
    const ServiceAnswer<OpenResult> write;
    services.CommitUpdate(open.Value().first, ProbeBytes(),
                          [write](const GameServices::SavedGame& game, const std::string& error) { write.Set({game, error}); });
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
    // Zero stands for no listener, so the old ids are not kept after removal.
    _loginFailedListener = _loginSucceededListener = 0;
}

void DataManager::SetStrategy(std::unique_ptr<Strategy> strategy)
{
    // The first strategy stays for good and a later one is destroyed on return. References given
    // out by Chosen therefore stay valid as long as the manager does.
    if (!_strategy)
        _strategy = std::move(strategy);
}

DataManager::Strategy& DataManager::Chosen() const
{
    // Calling too early is a programming error, so it throws here before a null strategy can be
    // used.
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

// Updates memory and file but raises no event; callers invoke ScoreUpdated themselves once the
// value is settled.
void DataManager::SetBestScore(int value)
{
    _bestScore = value;
    _saveData.SaveInt(filename, PlayerRecord::BestScoreKey, value);
}

void DataManager::WriteTotalScore(int value)
{
    _totalScore = value;
    _saveData.SaveInt(filename, PlayerRecord::TotalScoreKey, value);
}

void DataManager::WriteSelectedSkin(const std::string& value)
{
    _selectedSkin = value;
    _saveData.SaveString(filename, PlayerRecord::SelectedSkinKey, value);
}

void DataManager::WriteLevelValue(int value)
{
    _level = value;
    _saveData.SaveInt(filename, PlayerRecord::LevelKey, value);
}

void DataManager::WriteCollectedBlocksValue(int value)
{
    _collectedBlocks = value;
    _saveData.SaveInt(filename, PlayerRecord::CollectedBlocksKey, value);
}

// Writes the whole list under one key, so `_boughtSkins` must be changed before the call.
void DataManager::WriteSkins() { _saveData.SaveStrings(filename, PlayerRecord::SkinsKey, _boughtSkins); }

PlayerRecord DataManager::Record() const
{
    PlayerRecord record;
    record.bestScore = _bestScore;
    record.totalScore = _totalScore;
    record.skins = _boughtSkins;
    record.selectedSkin = _selectedSkin;
    record.level = _level;
    record.collectedBlocks = _collectedBlocks;
    return record;
}

// Replaces the values in memory without touching the file or raising ScoreUpdated. A field added
// to the record has to be copied both here and in Record.
void DataManager::TakeRecord(const PlayerRecord& record)
{
    _bestScore = record.bestScore;
    _totalScore = record.totalScore;
    _boughtSkins = record.skins;
    _selectedSkin = record.selectedSkin;
    _level = record.level;
    _collectedBlocks = record.collectedBlocks;
}

// Brings the two best scores to the higher one. With 800 here and 500 on the leaderboard, 800 is
// reported; with 900 there, 900 is stored here and announced; equal scores change nothing.
Routine DataManager::UpdateBestScoreWithCloudRoutine()
{
    GameServices& services = ServicesInUse();
    using Loaded = std::optional<GameServices::Score>;
    const ServiceAnswer<Loaded> loaded;
    services.LoadPlayerScore(LeaderboardName,
                             [loaded](const std::string&, const std::optional<GameServices::Score>& score) { loaded.Set(score); });
    co_await loaded.Within(_serviceTimeout);
    if (!loaded.Arrived()) {
        Log::Error("Updating best score with cloud failed with error: " + std::string(TimedOut));
        co_return;
    }
    const Loaded& record = loaded.Value();
    const long long cloud = record ? record->value : 0;
    // A player without an entry counts as 0 and gets one with that score first. A failure is only
    // logged, and the comparison below still runs, so a local best of 50 is reported next.
    if (!record) {
        const ServiceAnswer<bool> reported;
        services.ReportScore(LeaderboardName, 0, [reported](bool success) { reported.Set(success); });
        co_await reported.Within(_serviceTimeout);
        if (!reported.Arrived() || !reported.Value())
            Log::Error("Default score (0) was not setted.");
    }
    // Reads `_bestScore` after the waits, so a score saved in the meantime is taken into account.
    if (cloud < _bestScore) {
        // No callback is passed and nothing waits for the result.
        services.ReportScore(LeaderboardName, _bestScore, {});
    } else if (cloud > _bestScore) {
        SetBestScore(ClampToInt(cloud));
        ScoreUpdated.Invoke(_bestScore);
    }
}

// Settles a new best against the leaderboard before storing it. SaveScore starts it once the score
// has beaten the local best, and each path through it stores a value and then raises ScoreUpdated.
Routine DataManager::SaveBestScoreRoutine(int score)
{
    GameServices& services = ServicesInUse();
    using Loaded = std::optional<GameServices::Score>;
    const ServiceAnswer<Loaded> loaded;
    services.LoadPlayerScore(LeaderboardName,
                             [loaded](const std::string&, const std::optional<GameServices::Score>& board) { loaded.Set(board); });
    co_await loaded.Within(_serviceTimeout);
    if (!loaded.Arrived()) {
        // The score is the player's either way; the leaderboard catches up at the next reconciliation.
        Log::Error("Loading the leaderboard score failed with error: " + std::string(TimedOut));
        SetBestScore(score);
        ScoreUpdated.Invoke(_bestScore);
        co_return;
    }
    // No entry counts as 0. For a score of 700 and a leaderboard value of 900 the stored best
    // becomes 900, and nothing is reported.
    const long long cloud = loaded.Value() ? loaded.Value()->value : 0;
    if (cloud < score) {
        SetBestScore(score);
        services.ReportScore(LeaderboardName, score, {});
    } else {
        // The leaderboard already holds this score or a better one, so it is the best (also when equal).
        SetBestScore(ClampToInt(cloud));
    }
    ScoreUpdated.Invoke(_bestScore);
}

WaitHandle DataManager::Strategy::SaveScore(int score, bool saveAsBest)
{
    DataManager& manager = Manager();
    // The total grows with every score, whether or not it is a best. The sum is made in 64 bits so
    // that it can be clamped before it overflows.
    manager.WriteTotalScore(ClampToInt(static_cast<long long>(manager._totalScore) + score));
    if (manager._bestScore >= score)
        return {};
    // With no leaderboard to ask, the score is stored directly, and only if the caller wants it
    // kept as best.
    if (Device::IsEditor() || !manager.ServicesInUse().IsInitialized()) {
        if (saveAsBest) {
            manager.SetBestScore(score);
            manager.ScoreUpdated.Invoke(score);
        }
        return {};
    }
    if (!saveAsBest)
        return WaitHandle::Completed();
    return manager.StartRoutine(manager.SaveBestScoreRoutine(score));
}

// Takes the price off the total and records the skin. Neither the balance nor an earlier purchase
// is checked here, so both are preconditions. A skin that is not in the catalogue costs 0.
WaitHandle DataManager::Strategy::BuySkin(const std::string& skin)
{
    DataManager& manager = Manager();
    int price = 0;
    if (!manager._hasSkinsData)
        Log::Error("DataManager has no skins catalogue: " + skin + " is recorded without a price");
    else if (const SkinPrice* data = manager.FindSkin(skin))
        price = data->cost;
    manager.WriteTotalScore(ClampToInt(static_cast<long long>(manager._totalScore) - price));
    manager._boughtSkins.push_back(skin);
    manager.WriteSkins();
    return {};
}

WaitHandle DataManager::Strategy::SelectSkin(const std::string& name)
{
    Manager().WriteSelectedSkin(name);
    return {};
}

WaitHandle DataManager::Strategy::WriteCollectedBlocks(int blocks)
{
    Manager().WriteCollectedBlocksValue(blocks);
    return {};
}

WaitHandle DataManager::Strategy::WriteLevel(int level)
{
    Manager().WriteLevelValue(level);
    return {};
}

// Loads the record at start: a missing file is created with defaults, a sound one is read as it
// is, and a damaged one is copied aside before being rewritten. In each case the manager ends up
// with a complete set of values in memory.
void DataManager::Strategy::RestoreFromFile()
{
    DataManager& manager = Manager();
    const SaveData& storage = manager._saveData;
    storage.RemoveLeftovers(manager.filename);
    if (!storage.Exists(manager.filename)) {
        CreateSavedGameFile();
        return;
    }
    Log::Info("Using local saved game file.");
    const std::optional<std::string> bytes = storage.ReadBytes(manager.filename);
    // An unreadable file is parsed as empty text, so there is still a record to continue with. The
    // real cause is then put at the front of the problems, ahead of those that follow from it.
    PlayerRecord::ReadResult read = PlayerRecord::Read(bytes.value_or(""), manager._levelsCount);
    if (!bytes)
        read.problems.insert(read.problems.begin(), "the file can not be read");
    if (!read.Sound()) {
        const std::optional<std::string> aside = storage.KeepAside(manager.filename);
        if (aside) {
            Log::Error("The saved game file " + storage.PathOf(manager.filename).string() + " was damaged (" +
                       read.Describe() + "); it is kept as " + *aside +
                       ", and the values that could be read are written again with new ones for the rest");
            // Runs only once a copy exists, because this write replaces the damaged content.
            storage.SaveAll(manager.filename, read.record.ToJson());
        } else {
            // Without a copy aside, writing over it could lose what is left, so the file stays as it is.
            Log::Error("The saved game file " + storage.PathOf(manager.filename).string() + " was damaged (" +
                       read.Describe() + ") and could not be kept aside; it is left untouched");
        }
    }
    // Also reached when the file was damaged and left alone, so the run plays on with what could
    // be read.
    manager.TakeRecord(read.record);
}

void DataManager::Strategy::CreateSavedGameFile()
{
    DataManager& manager = Manager();
    Log::Info("Creating local saved game file.");
    // All keys in one write, so a run cut short here never leaves a file with keys missing.
    manager.TakeRecord(PlayerRecord{});
    if (!manager._saveData.SaveAll(manager.filename, PlayerRecord{}.ToJson()))
        Log::Error("The saved game file could not be created; this run is not remembered");
    // Set even if the write failed, since the values in memory are new either way.
    manager._isFirstRun = true;
}

void DataManager::Strategy::RestoreAndSubscribeToUserLoginSucceed()
{
    RestoreFromFile();
    SubscribeToUserLoginSucceed();
}

void DataManager::Strategy::SubscribeToUserLoginSucceed()
{
    DataManager& manager = Manager();
    GameServices& services = manager.ServicesInUse();
    // If sign-in is already done, its event may have passed, so reconciling starts now. The
    // listener below covers later sign-ins.
    if (services.IsInitialized())
        UpdateBestScoreWithCloud();
    // A non-zero id means the listener is already in place; a second one would reconcile twice per
    // sign-in.
    if (manager._reconcileListener != 0)
        return;
    // The listener can outlive the manager, so it captures a reference that turns null with it and
    // tests that before use. The strategy is looked up when the event fires, not captured.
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
    // Started and not awaited, so the caller goes on at once; a changed best arrives later through
    // ScoreUpdated.
    manager.StartRoutine(manager.UpdateBestScoreWithCloudRoutine());
}
