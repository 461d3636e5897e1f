#include "data/SynchronizationStrategy.h"

#include <set>

#include "data/PlayerRecord.h"
#include "data/RecordFile.h"
#include "data/ServiceAnswer.h"
#include "engine/core/Log.h"

namespace {
// Stands in for the service's error text, so that silence and failure take the same path.
constexpr const char* TimedOut = "no answer in time";
using OpenResult = std::pair<GameServices::SavedGame, std::string>;
using ReadResult = std::pair<std::string, std::string>;  // bytes, error

std::string WorthText(const std::optional<long long>& worth)
{
    return worth ? std::to_string(*worth) : std::string("unreadable");
}

// The callback takes its own copy of the answer, which shares the slot with the waiting routine.
// It can therefore be called after that routine has ended.
GameServices::OpenCallback OpenSetter(const ServiceAnswer<OpenResult>& answer)
{
    return [answer](const GameServices::SavedGame& game, const std::string& error) { answer.Set({game, error}); };
}

// An empty text means success. Ask only after the wait, because an answer still under way reads as
// timed out.
std::string ErrorOf(const ServiceAnswer<OpenResult>& answer)
{
    return answer.Arrived() ? answer.Value().second : TimedOut;
}
}

WaitHandle SynchronizationStrategy::DownloadSavedGame() { return Manager().StartRoutine(DownloadRoutine()); }

Routine SynchronizationStrategy::DownloadRoutine()
{
    DataManager& manager = Manager();
    GameServices& services = manager.ServicesInUse();
    const float timeout = manager.ServiceTimeout();
    const Ref<DataManager> owner(&manager);

    // Every way out of here leaves a loaded record: a failed cloud step falls back to the local file.
    bool restored = false;
    auto restoreLocal = [&] {
        if (!restored)
            RestoreAndSubscribeToUserLoginSucceed();
        restored = true;
    };

    const ServiceAnswer<OpenResult> open;
    services.OpenWithManualConflictResolution(
        manager.filename, true,
        [owner](const GameServices::SavedGame& baseGame, const std::string& baseData,
                const GameServices::SavedGame& remoteGame, const std::string& remoteData) {
            if (!owner)
                return GameServices::ConflictChoice::Base;
            return ConflictResolver(*owner, baseGame, baseData, remoteGame, remoteData);
        },
        OpenSetter(open));
    co_await open.Within(timeout);
    if (const std::string error = ErrorOf(open); !error.empty()) {
        Log::Error("Open saved game failed with error: " + error);
        restoreLocal();
        co_return;
    }

    const ServiceAnswer<ReadResult> read;
    services.ReadBinaryData(open.Value().first,
                            [read](const GameServices::SavedGame&, const std::string& data, const std::string& error) {
                                read.Set({data, error});
                            });
    co_await read.Within(timeout);
    const std::string readError = read.Arrived() ? read.Value().second : TimedOut;
    if (!readError.empty()) {
        Log::Error("Reading saved game failed with error: " + readError);
        restoreLocal();
        co_return;
    }

    const SaveData& storage = manager.Storage();
    const std::string& cloudBytes = read.Value().first;
    bool seed = cloudBytes.empty();
    // Changes made here while the cloud could not be written are weighed against the cloud copy, not
    // replaced by it.
    const std::optional<std::string> localBytes =
        storage.Exists(manager.filename) ? storage.ReadBytes(manager.filename) : std::nullopt;
    const bool localPending = localBytes && PlayerRecord::Read(*localBytes, manager.LevelsCount()).record.notUploaded;
    if (!seed && localPending) {
        const std::optional<long long> localWorth = ReadTotalScore(manager, *localBytes, BaseDataFilename);
        const std::optional<long long> cloudWorth = ReadTotalScore(manager, cloudBytes, RemoteDataFilename);
        Log::Info("Changes not uploaded before are weighed against the cloud copy (local: " + WorthText(localWorth) +
                  ", cloud: " + WorthText(cloudWorth) + ").");
        if (localWorth && (!cloudWorth || *cloudWorth <= *localWorth)) {
            seed = true;
        } else if (const std::optional<std::string> aside =
                       storage.StoreAside(manager.filename + ".conflict", *localBytes)) {
            Log::Info("The local version that lost is kept as " + *aside);
            manager._conflictNotice = *aside;
        }
    }
    if (!seed) {
        const PlayerRecord::ReadResult cloud = PlayerRecord::Read(cloudBytes, manager.LevelsCount());
        // A copy with damaged fields is repaired like a local record; only one that can not be read at
        // all is refused.
        const bool usable = !cloud.unparsable;
        // The local record it replaces stays beside it as the previous one.
        if (usable && localBytes)
            storage.StoreBytes(manager.filename + RecordFile::BackupExtension, *localBytes);
        if (usable && storage.StoreBytes(manager.filename, cloudBytes)) {
            Log::Info("Saved game restored.");
            restoreLocal();
            // The repaired record goes back up, so the cloud holds it too.
            const std::optional<std::string> repaired = storage.ReadBytes(manager.filename);
            if (repaired && *repaired != cloudBytes) {
                Log::Info("The cloud saved game is written back repaired");
                seed = true;
            }
        } else {
            // Damaged cloud bytes never replace the local record; the local record replaces them.
            const std::optional<std::string> aside = storage.StoreAside(manager.filename + ".cloud", cloudBytes);
            Log::Error("The cloud saved game was not restored (" +
                       (usable ? std::string("the local file could not be written") : cloud.Describe()) +
                       "); its bytes are kept as " + aside.value_or("nothing") + " and the local record is uploaded");
            seed = true;
        }
    }
    if (seed) {
        restoreLocal();
        PlayerRecord uploaded = manager.Record();
        uploaded.notUploaded = false;
        const ServiceAnswer<OpenResult> write;
        services.CommitUpdate(open.Value().first, uploaded.ToBytes(), OpenSetter(write));
        co_await write.Within(timeout);
        if (const std::string error = ErrorOf(write); !error.empty()) {
            Log::Error("Writing saved game failed with error: " + error);
            MarkUploaded(false);
            co_return;
        }
        MarkUploaded(true);
    }

    const ServiceAnswer<OpenResult> reopen;
    services.OpenWithAutomaticConflictResolution(manager.filename, OpenSetter(reopen));
    co_await reopen.Within(timeout);
    if (const std::string error = ErrorOf(reopen); !error.empty()) {
        Log::Error("Opening saved game failed with error: " + error);
        co_return;
    }
    _savedGame = reopen.Value().first;
}

// The change itself is already under way when it arrives here. With changes A and B in one frame,
// B receives A's upload as its previous one and waits for it; the returned handle completes only
// when B's own upload is over.
WaitHandle SynchronizationStrategy::Synchronize(WaitHandle action)
{
    const WaitHandle previous = _lastUpload;
    _lastUpload = Manager().StartRoutine(WaitActionAndSynchronizeRoutine(std::move(action), previous));
    return _lastUpload;
}

Routine SynchronizationStrategy::WaitActionAndSynchronizeRoutine(WaitHandle action, WaitHandle previous)
{
    co_await action;
    // One upload at a time: this one writes through the handle the one before it left.
    if (previous.IsRunning())
        co_await previous;

    DataManager& manager = Manager();
    if (!_savedGame.IsOpen()) {
        UploadFailed("Writing failed with error: the saved game was never opened");
        co_return;
    }
    // The record as the game holds it (the file may have been deleted meanwhile), without the flag of
    // changes waiting: once up, they are not waiting any more.
    PlayerRecord uploaded = manager.Record();
    uploaded.notUploaded = false;
    GameServices& services = manager.ServicesInUse();
    const ServiceAnswer<OpenResult> write;
    services.CommitUpdate(_savedGame, uploaded.ToBytes(), OpenSetter(write));
    co_await write.Within(manager.ServiceTimeout());
    if (const std::string error = ErrorOf(write); !error.empty()) {
        UploadFailed("Writing failed with error: " + error);
        co_return;
    }
    // The written version's handle is good until the re-open replaces it, so a failed re-open does not
    // leave a stale handle behind.
    _savedGame = write.Value().first;
    MarkUploaded(true);

    const ServiceAnswer<OpenResult> reopen;
    services.OpenWithAutomaticConflictResolution(manager.filename, OpenSetter(reopen));
    co_await reopen.Within(manager.ServiceTimeout());
    if (const std::string error = ErrorOf(reopen); !error.empty()) {
        UploadFailed("Opening failed with error: " + error);
        co_return;
    }
    _savedGame = reopen.Value().first;
    _uploadFailing = false;
}

void SynchronizationStrategy::UploadFailed(const std::string& message)
{
    // One line for a streak of failures, not one for every change while the cloud is away.
    if (!_uploadFailing)
        Log::Error(message);
    _uploadFailing = true;
    MarkUploaded(false);
}

void SynchronizationStrategy::MarkUploaded(bool uploaded)
{
    DataManager& manager = Manager();
    if (manager.Record().notUploaded != uploaded)
        return;
    PlayerRecord next = manager.Record();
    next.notUploaded = !uploaded;
    manager.Commit(next);
}

// The base strategy changes the local record and its handle becomes the action to wait for. The
// four writers below follow the same pattern.
WaitHandle SynchronizationStrategy::SaveScore(int score, bool saveAsBest)
{
    return Synchronize(Strategy::SaveScore(score, saveAsBest));
}

WaitHandle SynchronizationStrategy::SaveSettlement(const PlayerRecord& settled, int score)
{
    return Synchronize(Strategy::SaveSettlement(settled, score));
}

WaitHandle SynchronizationStrategy::BuySkin(const std::string& skin) { return Synchronize(Strategy::BuySkin(skin)); }

WaitHandle SynchronizationStrategy::SelectSkin(const std::string& name)
{
    return Synchronize(Strategy::SelectSkin(name));
}

WaitHandle SynchronizationStrategy::WriteCollectedBlocks(int blocks)
{
    return Synchronize(Strategy::WriteCollectedBlocks(blocks));
}

WaitHandle SynchronizationStrategy::WriteLevel(int level) { return Synchronize(Strategy::WriteLevel(level)); }

GameServices::ConflictChoice SynchronizationStrategy::ConflictResolver(DataManager& manager,
                                                                       const GameServices::SavedGame&,
                                                                       const std::string& baseData,
                                                                       const GameServices::SavedGame&,
                                                                       const std::string& remoteData)
{
    const std::optional<long long> baseTotal = ReadTotalScore(manager, baseData, BaseDataFilename);
    const std::optional<long long> remoteTotal = ReadTotalScore(manager, remoteData, RemoteDataFilename);
    // An unreadable version loses to a readable one; on a tie the base is kept.
    const bool remote = remoteTotal && (!baseTotal || *baseTotal < *remoteTotal);
    const GameServices::ConflictChoice choice =
        remote ? GameServices::ConflictChoice::Remote : GameServices::ConflictChoice::Base;
    Log::Info("Conflict resolved by " + manager.ServicesInUse().ChoiceName(choice) +
              " version (baseTotal: " + WorthText(baseTotal) + ", remoteTotal: " + WorthText(remoteTotal) + ").");
    // The version that lost is somebody's progress too: it stays in the player's folder.
    const std::string& lost = remote ? baseData : remoteData;
    if (const std::optional<std::string> aside = manager.Storage().StoreAside(manager.filename + ".conflict", lost)) {
        Log::Info("The version that lost the conflict is kept as " + *aside);
        manager._conflictNotice = *aside;
    }
    return choice;
}

// Counting skins at their price keeps a purchase neutral: a bank of 500 is worth 500, and after
// buying a skin for 200 it is 300 plus 200. Skins that are not in the catalogue add nothing.
std::optional<long long> SynchronizationStrategy::ReadTotalScore(DataManager& manager, const std::string& bytes,
                                                                 const std::string& temporaryName)
{
    const SaveData& storage = manager.Storage();
    // The bytes take a round trip through a temporary file, which is deleted before they are
    // judged. If they can not be read back, the bytes given are used directly.
    storage.StoreBytes(temporaryName, bytes);
    const std::optional<std::string> stored = storage.ReadBytes(temporaryName);
    storage.Delete(temporaryName);
    const PlayerRecord::ReadResult read = PlayerRecord::Read(stored.value_or(bytes), manager.LevelsCount());
    // One bad key is enough to refuse the version, for example a level outside the level table,
    // even when its bank is readable.
    if (!read.Sound()) {
        Log::Error("A version of the cloud saved game can not be read: " + read.Describe());
        return std::nullopt;
    }
    // Wider than the stored bank, so that prices added to a bank near 2147483647 do not overflow.
    long long worth = read.record.totalScore;
    // Each catalogue skin counts once, however often the list names it.
    const std::set<std::string> owned(read.record.skins.begin(), read.record.skins.end());
    for (const DataManager::SkinPrice& skin : manager.SkinsCatalogue())
        if (owned.contains(skin.name))
            worth += skin.cost;
    return worth;
}
