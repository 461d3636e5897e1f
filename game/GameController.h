#pragma once
#include <array>
#include <functional>
#include <optional>

#include "pieces/Direction.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "feedback/SoundPlayType.h"
#include "engine/SceneSingleton.h"
#include "input/GestureRecognizer.h"

class GameObject;
class GameCanvas;
class IntroCanvas;
class Voxel;

// The owner of each game played: the start button runs the game as one long routine (generate, wait for
// a gesture, move the voxel or use its power, rebuild, again) until the voxel is locked in; the stop
// routine then clears the board and returns to the menu. It also turns gesture recognition on and off
// around dialogs.
class GameController : public SceneSingleton<GameController> {
public:
    GameController();

    void GameCanvas_StartClicked();
    void GameCanvas_StopClicked();
    void GameCanvas_NoStopClicked();
    void GameCanvas_StopConfirmed();
    void OptionsCanvas_BackClicked(bool showingRatings);
    void HelpCanvas_CloseClicked();
    void OptionsCanvas_SoundPlayTypeChanged(SoundPlayType soundPlayType);

    // Starts the guided tutorial's routine and keeps its handle.
    void StartTutorial();

    // Lets the player make that many voxel moves; holds and refused swipes are ignored. No rebuild, no
    // generation: the tutorial drives the board itself.
    Routine MakeMoves(int movesCount);

    // The start-up has brought the menu up: the intro is gone and presses reach the buttons.
    bool IsStarted() const { return _started; }
    // A game is running exactly while its routine is held.
    bool IsGameRunning() const { return _doStepsRoutine.IsRunning(); }
    bool IsStopping() const { return _stopGameRoutine.IsRunning(); }
    int Gameovers() const { return _gameovers; }
    int PlayedTimes() const { return _playedTimes; }
    int ForcedStopedGames() const { return _forcedStopedGames; }

    // Raised when a game has been cleared and the menu is back (the built-in player counts games by it).
    Event<> GameFinished;

    // Scene settings.
    void SetVoxel(Voxel* voxel);
    void SetBlockCanvas(GameObject* blockCanvas);
    void SetGameCanvas(GameCanvas* canvas);
    // The intro the start-up plays and then removes; none: the menu comes at once.
    void SetIntroCanvas(IntroCanvas* intro);
    // The tutorial: whether this run made the player's record, and the routine to run one second after
    // start-up when it did.
    void SetTutorial(std::function<bool()> isFirstRun, std::function<Routine()> tutorialRoutine);
    GameObject* BlockCanvas() const;

protected:
    void Start() override;

private:
    Routine StartUpRoutine();
    void StartGame();
    Routine DoStepsRoutine();
    // With the game-over banner after a locked voxel; without it after the player's stop.
    Routine StopGameRoutine(bool gameOver);
    Routine WaitHoldUpRoutine();
    void ShowBlockCanvas(bool shown);

    Ref<Voxel> _voxel;
    Ref<GameObject> _blockCanvas;
    Ref<GameCanvas> _gameCanvas;
    Ref<IntroCanvas> _intro;
    std::function<bool()> _isFirstRun;
    std::function<Routine()> _tutorial;
    WaitHandle _startUpRoutine;
    WaitHandle _tutorialRoutine;
    bool _started = false;
    WaitHandle _doStepsRoutine;
    WaitHandle _stopGameRoutine;
    // The board's work the game routine waits on now (a move, a rebuild, a generation).
    WaitHandle _boardWork;
    std::array<Direction, 4> _gestureToDirection;
    bool _advertisingShowed = false;
    bool _advertisingCompleted = false;
    int _gameovers = 0;
    int _playedTimes = 0;
    int _forcedStopedGames = 0;
};
