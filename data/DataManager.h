#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/PlayerRecord.h"
#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/SaveData.h"
#include "engine/platform/GameServices.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"


// Everything the game remembers between runs: best score, crystal bank, skins owned and worn, level and
// blocks collected towards the next one, held as one PlayerRecord value. Every change (a settled game, a
// purchase with its bank and skins, a skin choice) is the whole record written at once, in one atomic
// replace of the record file, before the game goes on; the previous record stays beside it as a backup.
// How the record is mirrored beyond it is the strategy chosen once per run after the game services' sign-in.
//
// Calling order: SetupStrategy and wait on its handle, then DownloadSavedGame and wait on its handle;
// only then are the properties meaningful. An empty handle ("none") counts as complete. Every handle
// returned here completes, also when a game service fails or never answers (after the service timeout);
// the failure is logged and the game goes on with the local record.
class DataManager : public SceneSingleton<DataManager> {
public:
    class Strategy;
    // What the record needs of the skins catalogue: each skin's name and store price, in store order.
    struct SkinPrice {
        std::string name;
        int cost = 0;
    };
    static constexpr const char* SavedGameFilename = "quarrion_saved_game.json";
    static constexpr const char* LeaderboardName = "Scores";
    static constexpr float DefaultServiceTimeout = 10.0f;

    const std::string filename = SavedGameFilename;

    DataManager();
    ~DataManager() override;

    WaitHandle SetupStrategy();
    WaitHandle DownloadSavedGame();
    // Adds score to the bank; with saveAsBest a better score also becomes the best score, reconciled
    // with the leaderboard when signed in, and ScoreUpdated is raised with the settled best score.
    WaitHandle SaveScore(int score, bool saveAsBest);
    // A game's settlement: the record the settlement computed (bank, best score, level, blocks collected
    // and the game settled) in one write; then the best score is reconciled like SaveScore's.
    WaitHandle SaveSettlement(const PlayerRecord& settled, int score);
    WaitHandle BuySkin(const std::string& skin);
    WaitHandle SelectSkin(const std::string& name);
    WaitHandle WriteCollectedBlocks(int blocks);
    WaitHandle WriteLevel(int level);

    int BestScore() const { return _record.bestScore; }
    void SetBestScore(int value);
    int TotalScore() const { return _record.totalScore; }
    const std::vector<std::string>& BoughtSkins() const { return _record.skins; }
    int Level() const { return _record.level; }
    int CollectedBlocks() const { return _record.collectedBlocks; }
    const std::string& SelectedSkin() const { return _record.selectedSkin; }
    // The whole record as it was last written.
    const PlayerRecord& Record() const { return _record; }
    // Writes the record whole; false when it did not reach the disk (it is still the game's, and the next
    // change writes it again).
    bool Commit(const PlayerRecord& next);
    // Record writes this run (each one atomic replace of the record file).
    int RecordWrites() const { return _recordWrites; }
    bool IsFirstRun() const { return _isFirstRun; }
    // Null until SetupStrategy has chosen.
    const Strategy* CurrentStrategy() const { return _strategy.get(); }

    // Raised with the best score once it has been settled.
    Event<int> ScoreUpdated;
    // After a cloud conflict: the name under which the losing version was kept in the player's folder,
    // given once (the player is told once).
    std::optional<std::string> TakeConflictNotice() { return std::exchange(_conflictNotice, std::nullopt); }

    // Scene settings.
    void SetSkinsData(std::vector<SkinPrice> skinsData)
    {
        _skinsData = std::move(skinsData);
        _hasSkinsData = true;
    }
    const std::vector<SkinPrice>& SkinsCatalogue() const { return _skinsData; }
    // The first skin of that name (names compare exactly), or null.
    const SkinPrice* FindSkin(const std::string& name) const;
    // The size of the level table: a stored level outside it is not trusted. 0: only negatives are refused.
    void SetLevelsCount(int levelsCount) { _levelsCount = levelsCount; }
    int LevelsCount() const { return _levelsCount; }
    // The blocks each level asks for (the last, the maximum level, unused): a record read with blocks at
    // or past their level's need has them settled into levels.
    void SetLevelNeeds(std::vector<int> needs)
    {
        _levelsCount = static_cast<int>(needs.size());
        _levelNeeds = std::move(needs);
    }
    const std::vector<int>& LevelNeeds() const { return _levelNeeds; }
    // Game time after which an unanswered game-service call counts as failed.
    void SetServiceTimeout(float seconds) { _serviceTimeout = seconds; }
    float ServiceTimeout() const { return _serviceTimeout; }
    // Where the record lives (default: the per-user folder).
    void SetSaveData(SaveData saveData) { _saveData = std::move(saveData); }
    const SaveData& Storage() const { return _saveData; }

    // The game services of the current engine.
    static GameServices& Services();
    // The ones the record uses: the engine's unless the scene gives others (a second install in a test).
    GameServices& ServicesInUse() const;
    void SetServices(GameServices* services) { _services = services; }

private:
    friend class Strategy;
    friend class EditorStrategy;
    friend class LocalStrategy;
    friend class SynchronizationStrategy;

    void SetStrategy(std::unique_ptr<Strategy> strategy);
    Strategy& Chosen() const;
    void OnLoginFailed();
    void RemoveLoginListeners();
    void TakeRecord(const PlayerRecord& record) { _record = record; }
    Routine SetupStrategyRoutine();
    Routine WaitForStrategyRoutine();
    Routine SaveBestScoreRoutine(int score);
    Routine UpdateBestScoreWithCloudRoutine();

    std::vector<SkinPrice> _skinsData;
    PlayerRecord _record;
    int _recordWrites = 0;
    std::unique_ptr<Strategy> _strategy;
    bool _isFirstRun = false;

    SaveData _saveData;
    GameServices* _services = nullptr;
    int _levelsCount = 0;
    std::vector<int> _levelNeeds;
    std::optional<std::string> _conflictNotice;
    float _serviceTimeout = DefaultServiceTimeout;
    Event<>::Id _loginFailedListener = 0;
    Event<>::Id _loginSucceededListener = 0;
    Event<>::Id _reconcileListener = 0;
    bool _setupStarted = false;
    bool _hasSkinsData = false;
};

// The base of the three record strategies. It has no state of its own and reaches the record only
// through the data manager.
class DataManager::Strategy {
public:
    virtual ~Strategy() = default;
    virtual const char* Name() const = 0;

    virtual WaitHandle DownloadSavedGame() = 0;
    virtual WaitHandle SaveScore(int score, bool saveAsBest);
    virtual WaitHandle SaveSettlement(const PlayerRecord& settled, int score);
    virtual WaitHandle BuySkin(const std::string& skin);
    virtual WaitHandle SelectSkin(const std::string& name);
    virtual WaitHandle WriteCollectedBlocks(int blocks);
    virtual WaitHandle WriteLevel(int level);
    // A last look at every record written.
    virtual void BeforeCommit(PlayerRecord&) {}

protected:
    friend class DataManager;
    explicit Strategy(DataManager& manager) : _manager(manager) {}
    DataManager& Manager() const { return _manager; }

    // Loads the record file, or creates it when there is none. A file that can not be read as a whole
    // is kept aside under a new name, logged with its problems and written again complete.
    void RestoreFromFile();
    void CreateSavedGameFile();
    void RestoreAndSubscribeToUserLoginSucceed();
    void SubscribeToUserLoginSucceed();
    void UpdateBestScoreWithCloud();
    // Writes next whole; when saveAsBest and score beats the best, the best is settled as SaveScore does.
    WaitHandle CommitScore(PlayerRecord next, int score, bool saveAsBest);

private:
    DataManager& _manager;
};
