#include "game/GameController.h"

#include <vector>

#include "board/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiGroup.h"
#include "feedback/SoundManager.h"
#include "engine/Waits.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Voxel.h"
#include "progression/Scores.h"
#include "screens/MessageCanvas.h"
#include "progression/Scores.h"
#include "screens/GameCanvas.h"
#include "screens/IntroCanvas.h"

namespace {
constexpr float GameOverDelay = 2.0f;
constexpr float ScoreClearDuration = 1.0f;
constexpr float TutorialDelay = 1.0f;

bool IsSwipe(GestureRecognizer::Gesture gesture)
{
    using Gesture = GestureRecognizer::Gesture;
    return gesture == Gesture::Up || gesture == Gesture::Down || gesture == Gesture::Left || gesture == Gesture::Right;
}
}

GameController::GameController()
    : _gestureToDirection{{Direction::Forward, Direction::Backward, Direction::Left, Direction::Right}}
{
}

void GameController::SetVoxel(Voxel* voxel) { _voxel = voxel; }

void GameController::SetBlockCanvas(GameObject* blockCanvas) { _blockCanvas = blockCanvas; }

void GameController::SetGameCanvas(GameCanvas* canvas) { _gameCanvas = canvas; }

GameObject* GameController::BlockCanvas() const { return _blockCanvas.Get(); }

void GameController::SetIntroCanvas(IntroCanvas* intro) { _intro = intro; }

void GameController::SetTutorial(std::function<bool()> isFirstRun, std::function<Routine()> tutorialRoutine)
{
    _isFirstRun = std::move(isFirstRun);
    _tutorial = std::move(tutorialRoutine);
}

void GameController::Start() { _startUpRoutine = StartRoutine(StartUpRoutine()); }

Routine GameController::StartUpRoutine()
{
    // Presses wait until the menu is ready.
    ShowBlockCanvas(true);
    IntroCanvas* intro = _intro.Get();
    const WaitHandle logos = intro ? intro->ShowLogos() : WaitHandle{};
    if (GameCanvas* canvas = _gameCanvas.Get())
        canvas->StartFollowingPowerUIToVoxel();
    // Without an intro nothing is waited for: the menu is there in the first frame.
    if (intro) {
        co_await logos;
        if ((intro = _intro.Get())) {
            co_await intro->Hide();
            GameObject::Destroy(&intro->gameObject());
        }
    }
    if (_isFirstRun && _tutorial && _isFirstRun()) {
        co_await Wait::Seconds(TutorialDelay);
        StartTutorial();
    }
    // The game now waits in the menu for the start button.
    ShowBlockCanvas(false);
    _started = true;
}

void GameController::StartTutorial()
{
    if (_tutorial)
        _tutorialRoutine = StartRoutine(_tutorial());
}

void GameController::GameCanvas_StartClicked()
{
    if (IsGameRunning() || IsStopping())
        return;
    StartGame();
}

void GameController::GameCanvas_StopClicked() { GestureRecognizer::Instance().SetEnabled(false); }

void GameController::GameCanvas_NoStopClicked() { GestureRecognizer::Instance().SetEnabled(true); }

void GameController::GameCanvas_StopConfirmed()
{
    if (IsGameRunning() && !IsStopping())
        _stopGameRoutine = StartRoutine(StopGameRoutine(false));
}

void GameController::OptionsCanvas_BackClicked(bool showingRatings)
{
    if (IsGameRunning() && !showingRatings)
        GestureRecognizer::Instance().SetEnabled(true);
}

void GameController::HelpCanvas_CloseClicked()
{
    if (IsGameRunning())
        GestureRecognizer::Instance().SetEnabled(true);
}

void GameController::OptionsCanvas_SoundPlayTypeChanged(SoundPlayType soundPlayType)
{
    SoundManager::Instance().SetSoundPlayType(soundPlayType);
}

void GameController::StartGame() { _doStepsRoutine = StartRoutine(DoStepsRoutine()); }

void GameController::ShowBlockCanvas(bool shown)
{
    if (GameObject* blockCanvas = _blockCanvas.Get())
        blockCanvas->SetActive(shown);
}

Routine GameController::DoStepsRoutine()
{
    Platform& platform = Platform::Instance();
    GestureRecognizer& recognizer = GestureRecognizer::Instance();
    using Gesture = GestureRecognizer::Gesture;

    ++_playedTimes;
    ShowBlockCanvas(true);
    GameCanvas* canvas = _gameCanvas.Get();
    if (canvas) {
        if (UiGroup* help = canvas->HelpGroup())
            help->SetInteractable(false);
        co_await canvas->PrepareToPlay();
        canvas->StartPowerUIShowing();
    }
    co_await (_boardWork = platform.GenerateBlocks());

    WaitHandle pendingMove;
    bool movePending = false;
    bool turnEnded = true;
    for (;;) {
        if (turnEnded) {
            turnEnded = false;
            if (canvas)
                canvas->ShowNextBlock();
            if (!platform.HasMoves()) {
                _stopGameRoutine = StartRoutine(StopGameRoutine(true));
                co_await _stopGameRoutine;
                // Only a granted second chance comes back here: the board was emptied, the game goes on.
                if (!(_advertisingShowed && _advertisingCompleted))
                    co_return;
            }
        }

        if (movePending) {
            co_await pendingMove;
            co_await (_boardWork = platform.Rebuild());
            movePending = false;
            pendingMove = {};
            co_await (_boardWork = platform.GenerateBlocks());
            turnEnded = true;
            continue;
        }

        ShowBlockCanvas(false);
        co_await recognizer.RecognizeGesture();
        ShowBlockCanvas(true);
        const Gesture gesture = recognizer.RecognizedGesture();

        if (IsSwipe(gesture)) {
            const Direction direction = _gestureToDirection[static_cast<std::size_t>(gesture)];
            const auto move = platform.TryMove(direction, *_voxel, false, false);
            if (move.allowed) {
                pendingMove = _boardWork = move.move;
                movePending = true;
            }
            continue;
        }
        if (gesture != Gesture::Hold)
            continue;

        Voxel& voxel = *_voxel;
        // A stop during the power lets it land first, like any other board work.
        const WaitHandle power = _boardWork = voxel.UseSuperPower();
        const WaitHandle holdUp = StartRoutine(WaitHoldUpRoutine());
        const std::vector<WaitHandle> either{power, holdUp};
        co_await WaitAny(*this, either);
        if (recognizer.RecognizedGesture() == Gesture::HoldUp) {
            recognizer.SetEnabled(false);
            if (voxel.SuperPowerCanBeCancled())
                co_await voxel.CancelSuperPowerUsing();
            else
                co_await Wait::Until([&voxel] { return voxel.SuperPowerCompleted(); });
        }
        holdUp.Stop();
        co_await (_boardWork = platform.Rebuild());
        // A super power does not end the turn: nothing is generated after it, but it may lock the voxel in.
        if (!platform.HasMoves())
            turnEnded = true;
    }
}

Routine GameController::WaitHoldUpRoutine()
{
    while (GestureRecognizer::Instance().RecognizedGesture() != GestureRecognizer::Gesture::HoldUp)
        co_await Wait::NextFrame();
}

Routine GameController::StopGameRoutine(bool gameOver)
{
    ShowBlockCanvas(true);
    GestureRecognizer::Instance().StopRecognizing();
    SoundManager::Instance().PlayGameOverSound();
    GameCanvas* canvas = _gameCanvas.Get();
    if (canvas) {
        canvas->HideNextGroup();
        canvas->StopPowerUIShowing();
    }
    _advertisingShowed = false;

    if (gameOver) {
        ++_gameovers;
        co_await MessageCanvas::Instance().Show(MessageCanvas::MessageType::GameOver, MessageCanvas::ColorScheme::Red,
                                                GameOverDelay, LocalizationManager::Instance().GetText("locked"));
        // The second chance through a rewarded advertisement is offered here once an advertising
        // service exists; until then no advertisement is ever ready and the game settles.
    } else {
        ++_forcedStopedGames;
    }

    _advertisingCompleted = false;
    _doStepsRoutine.Stop();
    _doStepsRoutine = {};
    // The score's settlement with the data store, the store's bank counter and the experience panel join
    // the end of a game here; the score itself is emptied now, so a new game's powers are paid from its own.
    // The handle is named before the wait: g++ 12 frees a conditional's temporary twice across a co_await.
    if (Scores& scores = canvas ? canvas->Scores() : Scores::Instance(); scores.Score() != 0) {
        WaitHandle cleared;
        if (canvas)
            cleared = canvas->ClearScore(ScoreClearDuration);
        else
            cleared = scores.ClearScore(ScoreClearDuration);
        co_await cleared;
    }

    // A stop in the middle of a move, a rebuild or a generation lets that work land first: blocks still
    // in the air, or links rewritten after the clear, would start the next game on a dirty board.
    if (_boardWork.IsRunning())
        co_await _boardWork;
    _boardWork = {};
    co_await Platform::Instance().Clear(true, true);
    if (canvas) {
        co_await canvas->PrepareToMenu();
        if (UiGroup* help = canvas->HelpGroup())
            help->SetInteractable(true);
    }
    ShowBlockCanvas(false);
    GameFinished.Invoke();
}

Routine GameController::MakeMoves(int movesCount)
{
    GestureRecognizer& recognizer = GestureRecognizer::Instance();
    for (int i = 0; i < movesCount; ++i) {
        for (;;) {
            ShowBlockCanvas(false);
            co_await recognizer.RecognizeGesture();
            ShowBlockCanvas(true);
            const auto gesture = recognizer.RecognizedGesture();
            if (!IsSwipe(gesture))
                continue;
            const Direction direction = _gestureToDirection[static_cast<std::size_t>(gesture)];
            const auto move = Platform::Instance().TryMove(direction, *_voxel, false, false);
            if (!move.allowed)
                continue;
            co_await move.move;
            break;
        }
    }
    co_await Wait::Seconds(1.0f);
    ShowBlockCanvas(false);
}
