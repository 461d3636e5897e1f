#pragma once
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "engine/routine/Routine.h"

// Signed in with working cloud saved games: the cloud saved game named like the record file holds the
// record file's bytes. The download brings the local file in line with it (or seeds it), and every change
// uploads the whole file again. Diverging versions resolve to the one worth more: its crystal bank plus
// the catalogue prices of the skins it owns.
//
// Uploads run one at a time, each through the handle the one before it left, so two changes in one frame
// never write through one stale handle. Cloud bytes replace the local file only when they read as a sound
// record; damaged ones are kept aside and the cloud is seeded from the local record instead.
class SynchronizationStrategy final : public DataManager::Strategy {
public:
    static constexpr const char* BaseDataFilename = "baseData.json";
    static constexpr const char* RemoteDataFilename = "remoteData.json";

    explicit SynchronizationStrategy(DataManager& manager) : Strategy(manager) {}
    const char* Name() const override { return "SynchronizationStrategy"; }

    WaitHandle DownloadSavedGame() override;
    WaitHandle SaveScore(int score, bool saveAsBest) override;
    WaitHandle SaveSettlement(const PlayerRecord& settled, int score) override;
    WaitHandle BuySkin(const std::string& skin) override;
    WaitHandle SelectSkin(const std::string& name) override;
    WaitHandle WriteCollectedBlocks(int blocks) override;
    WaitHandle WriteLevel(int level) override;

    // Called by the game services during an open with manual resolution.
    static GameServices::ConflictChoice ConflictResolver(DataManager& manager, const GameServices::SavedGame& baseGame,
                                                         const std::string& baseData,
                                                         const GameServices::SavedGame& remoteGame,
                                                         const std::string& remoteData);
    // A version's worth; none when its bytes are not a sound record (it then loses to any sound one).
    static std::optional<long long> ReadTotalScore(DataManager& manager, const std::string& bytes,
                                                   const std::string& temporaryName);

    const GameServices::SavedGame& SavedGame() const { return _savedGame; }

private:
    Routine DownloadRoutine();
    Routine WaitActionAndSynchronizeRoutine(WaitHandle action, WaitHandle previous);
    WaitHandle Synchronize(WaitHandle action);
    void UploadFailed(const std::string& message);
    // Keeps the flag of changes not yet uploaded with the record (one write when it changes).
    void MarkUploaded(bool uploaded);

    GameServices::SavedGame _savedGame;
    WaitHandle _lastUpload;
    bool _uploadFailing = false;
};
