#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "feedback/SoundPlayType.h"
#include "game/GameState.h"
#include "game/ResumeFile.h"
#include "input/GestureRecognizer.h"
#include "pieces/Direction.h"
#include "progression/GameSession.h"
#include "store/BankCounter.h"

class GameObject;
class GameCanvas;
class SkinsData;
class Tutorial;
class IntroCanvas;
class Voxel;

// The owner of each game played. At start-up it brings up the player record, the experience panel,
// analytics and advertising in a fixed order. The start button runs the game as one long routine
// (generate, wait for a gesture, move the voxel or use its power, rebuild, again) until the voxel is
// locked in; the stop routine then offers a second chance through a rewarded advertisement, settles the
// score into the record, pours the destroyed blocks into the experience bar, clears the board and
// returns to the menu. It asks for one gesture at a time; whether the board hears it is the input stack's
// to say (no screen or dialog over the HUD). It also logs the game's analytics events.
//
// It owns the game session, the one value that holds the numbers of the game in progress (score,
// destroyed blocks, turns, second chance); the HUD's counters, the experience panel and the store's bank
// counter show them. A game's end is never lost: the game in progress stays in its file, marked as
// ended, until its settlement (one write of the whole record) is on the disk, and a game found ended at
// start-up is settled then, once (the record names the last game it settled).
class GameController : public SceneSingleton<GameController> {
public:
    GameController();

    void GameCanvas_StartClicked();
    // Continues the saved game in progress; the menu offers it only when there is a sound one.
    void GameCanvas_ContinueClicked();
    void GameCanvas_ShopClicked();
    void GameCanvas_SettingsClicked();
    void GameCanvas_StopConfirmed();
    void OptionsCanvas_SoundPlayTypeChanged(SoundPlayType soundPlayType);

    // Starts the guided tutorial's routine and keeps its handle.
    void StartTutorial();
    // The guided tutorial: it stages each lesson on the board and waits for the player's move, tap or
    // hold. The stop button ends it where it stands and puts the menu back.
    Routine TutorialRoutine();
    void TutorialStopButton_OnClicked();
    bool IsTutorialRunning() const { return _tutorialRoutine.IsRunning() || _stopTutorialRoutine.IsRunning(); }
    int TutorialProgress() const { return _tutorialProgress; }
    // What the tutorial waits for from the player now (the built-in player follows it).
    enum class TutorialAsk { Nothing, AnyMove, MoveTo, CollectShards, Hold, OpenHints, OpenSkin };
    TutorialAsk CurrentTutorialAsk() const { return _tutorialAsk; }
    glm::ivec2 TutorialTarget() const { return _tutorialTarget; }

    // Lets the player make that many voxel moves; holds and refused swipes are ignored. No rebuild, no
    // generation: the tutorial drives the board itself.
    Routine MakeMoves(int movesCount);

    // A game is running exactly while its routine is held.
    bool IsGameRunning() const { return _doStepsRoutine.IsRunning(); }
    bool IsStopping() const { return _stopGameRoutine.IsRunning(); }
    // The start-up routine has brought every service up, the intro has gone and the menu waits for the
    // start button.
    bool IsStarted() const { return _started; }
    bool SecondChanceUsed() const { return _session->SecondChanceUsed(); }
    GameSession& Session() const { return *_session; }
    const std::shared_ptr<GameSession>& SharedSession() const { return _session; }
    int Gameovers() const { return _gameovers; }
    int PlayedTimes() const { return _playedTimes; }
    int ForcedStopedGames() const { return _forcedStopedGames; }
    // A saved game in progress waits to be continued.
    bool CanContinue() const { return _savedGame.has_value(); }
    // Turns ended in the game in progress, counted from its start also when it was continued.
    int Turns() const { return _session->Turns(); }
    // The game in progress as it stands (between two turns it can be laid back from this).
    GameState SaveGameState() const;

    // Raised when a game has been cleared and the menu is back (the built-in player counts games by it).
    Event<> GameFinished;
    // Raised with each final score once the record has taken it into the bank.
    Event<int> ScoreSettled;
    // Raised with the turn's number at the end of every turn, after the game in progress was saved.
    Event<int> TurnEnded;
    // Raised with the turns already made when a saved game is continued.
    Event<int> GameContinued;

    // The advertisement service's answers.
    void Advertising_Completed();
    void Advertising_Skipped();
    // Logs the run's closing events (the engine's quit notification).
    void Application_Quitting();

    // Scene settings.
    static constexpr const char* AdvertisingNetwork = "quarrion";
    // A rewarded advertisement that has not reported back after this long counts as skipped.
    static constexpr float DefaultAdvertisingTimeout = 60.0f;
    static constexpr int StoreReviewEvery = 5;
    static constexpr int SecondChanceScore = 50;
    void SetAdvertisingTimeout(float seconds) { _advertisingTimeout = seconds; }
    void SetBankCounter(BankCounter* counter) { _bankCounter = counter; }
    // The screens around the board, given by the scene: the store opened from the menu, which builds its
    // grid and dresses the voxel at start-up (the handle of the new skin), and the options screen, whose
    // sound selector is set to the sound mode at start-up.
    void SetShop(std::function<void()> open, std::function<WaitHandle()> updateSkinsState)
    {
        _openShop = std::move(open);
        _updateSkinsState = std::move(updateSkinsState);
    }
    void SetSettings(std::function<void()> open, std::function<void(SoundPlayType)> setSoundSelector)
    {
        _openSettings = std::move(open);
        _setSoundSelector = std::move(setSoundSelector);
    }
    // Off: nothing of the run reaches the player's folder (no record is read or settled, no analytics
    // written, no experience poured) and no advertisement is offered; the built-in player's soak runs
    // without a data folder play so, with the timing of the plain game.
    void SetWritesPlayerFiles(bool writes) { _writesPlayerFiles = writes; }
    void SetVoxel(Voxel* voxel);
    void SetBlockCanvas(GameObject* blockCanvas);
    void SetGameCanvas(GameCanvas* canvas);
    // The catalogue the saved game's skin is found in.
    void SetSkinsData(const SkinsData* skins) { _skinsData = skins; }
    // The intro the start-up plays and then removes; none: the menu comes at once.
    void SetIntroCanvas(IntroCanvas* intro);
    // The tutorial: whether this run made the player's record, and the routine to run one second after
    // start-up when it did.
    void SetTutorial(std::function<bool()> isFirstRun, std::function<Routine()> tutorialRoutine);
    GameObject* BlockCanvas() const;
    void SetTutorialOverlay(Tutorial* tutorial);
    void SetSkinsAsset(const SkinsData* skins) { _skinsAsset = skins; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartUpRoutine();
    void StartGame(std::optional<GameState> resumed = std::nullopt);
    // Lays the saved game back on the board; false (the file refused) when it can not be laid.
    Routine ContinueGameRoutine(GameState state, bool& laid);
    void SaveGameInProgress();
    void DiscardGameInProgress();
    // Keeps the game in its file as ended, with its final numbers, until it is settled.
    void MarkGameEnded();
    // The game's result into the record, in one write; then the game in progress is gone.
    Routine SettleRoutine(GameResult result);
    // A game that ended before a run was cut short, settled at start-up unless the record has it already.
    Routine SettleEndedGameRoutine(GameState ended);
    static std::string NewGameName();
    Routine ShowRewardedAd();
    // The offer (of a second chance, or to double the destroyed blocks) and, when taken, the advertisement:
    // the answer is the HUD's LastAdSelectedResult, the outcome _advertisingCompleted.
    Routine OfferRewardedAdRoutine(bool forBlocks);
    Routine DoStepsRoutine(std::optional<GameState> resumed);
    // With the game-over banner after a locked voxel; without it after the player's stop.
    Routine StopGameRoutine(bool gameOver);
    Routine WaitHoldUpRoutine();
    Routine StopTutorialRoutine();
    // Waits for one allowed swipe of the voxel, the stop button taking presses meanwhile.
    Routine AwaitTutorialSwipeRoutine();
    // Asks again until the swipe leaves the voxel on the target; then the board rebuilds.
    Routine GuidedMoveRoutine(glm::ivec2 target, glm::ivec2 home);
    Routine FadeHelpGroupRoutine(bool in);
    void SetTutorialStopTakesPresses(bool takes);
    void AskInTutorial(TutorialAsk ask);
    void ShowBlockCanvas(bool shown);

    Ref<Voxel> _voxel;
    Ref<GameObject> _blockCanvas;
    Ref<GameCanvas> _gameCanvas;
    Ref<IntroCanvas> _intro;
    std::function<bool()> _isFirstRun;
    std::function<Routine()> _tutorial;
    WaitHandle _tutorialRoutine;
    WaitHandle _stopTutorialRoutine;
    Ref<Tutorial> _tutorialOverlay;
    const SkinsData* _skinsAsset = nullptr;
    int _tutorialProgress = 0;
    TutorialAsk _tutorialAsk = TutorialAsk::Nothing;
    glm::ivec2 _tutorialTarget{0};
    // What a stop must put back: the skin worn before, the store's bank shown, the perks shown.
    std::string _tutorialStartSkin;
    bool _tutorialTotalShown = false;
    bool _tutorialDetailsShown = false;
    WaitHandle _doStepsRoutine;
    WaitHandle _stopGameRoutine;
    // The board's work the game routine waits on now (a move, a rebuild, a generation).
    WaitHandle _boardWork;
    std::array<Direction, 4> _gestureToDirection;
    WaitHandle _startUpRoutine;
    bool _started = false;
    bool _advertisingShowed = false;
    bool _advertisingCompleted = false;
    std::shared_ptr<GameSession> _session = std::make_shared<GameSession>();
    std::string _gameName;
    // The game was continued from its file: at its end the voxel puts the record's skin back on.
    bool _continued = false;
    // The game in progress as last written at a turn's end.
    std::optional<GameState> _lastSaved;
    float _advertisingTimeout = DefaultAdvertisingTimeout;
    BankCounter* _bankCounter = nullptr;
    std::function<void()> _openShop;
    std::function<WaitHandle()> _updateSkinsState;
    std::function<void()> _openSettings;
    std::function<void(SoundPlayType)> _setSoundSelector;
    bool _writesPlayerFiles = true;
    Event<>::Id _completedListener = 0;
    Event<>::Id _skippedListener = 0;
    Event<>::Id _quittingListener = 0;
    int _gameovers = 0;
    int _playedTimes = 0;
    int _forcedStopedGames = 0;
    const SkinsData* _skinsData = nullptr;
    ResumeFile _resumeFile;
    std::optional<GameState> _savedGame;
};
