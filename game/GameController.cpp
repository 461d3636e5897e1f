#include "game/GameController.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "board/Platform.h"
#include "board/Strategy.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Waits.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiGroup.h"
#include "feedback/SoundManager.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "progression/Experience.h"
#include "progression/Scores.h"
#include "progression/Settlement.h"
#include "screens/GameCanvas.h"
#include "screens/IntroCanvas.h"
#include "screens/MessageCanvas.h"

namespace {
constexpr float GameOverDelay = 2.0f;
constexpr float SecondChanceDelay = 2.0f;
constexpr float ScoreClearDuration = 1.0f;
constexpr float TutorialDelay = 1.0f;
constexpr float TotalScorePause = 1.0f;
constexpr float ConflictNoticeDelay = 3.0f;

Analytics& Events() { return Engine::Current().Service<Analytics>(); }

Advertising& Ads() { return Engine::Current().Service<Advertising>(); }

bool IsSwipe(GestureRecognizer::Gesture gesture)
{
    using Gesture = GestureRecognizer::Gesture;
    return gesture == Gesture::Up || gesture == Gesture::Down || gesture == Gesture::Left || gesture == Gesture::Right;
}
}

// DoStepsRoutine indexes this table with the numeric value of a swipe gesture, so its order has to
// match that of the swipe enumerators.
GameController::GameController()
    : _gestureToDirection{{Direction::Forward, Direction::Backward, Direction::Left, Direction::Right}}
{
}

// Has to be set before a game starts: the turn loop uses the voxel without a null test.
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


void GameController::Start()
{
    const Ref<GameController> self(*this);
    _quittingListener = Application::Quitting().Add(BindRef(self, &GameController::Application_Quitting));
    _startUpRoutine = StartRoutine(StartUpRoutine());
}

void GameController::OnDestroy()
{
    Application::Quitting().Remove(_quittingListener);
    // Ads() looks its service up through the current engine, which may already be gone at
    // teardown.
    if (Engine::HasCurrent()) {
        Ads().Completed().Remove(_completedListener);
        Ads().Skipped().Remove(_skippedListener);
    }
}

Routine GameController::StartUpRoutine()
{
    // Presses wait until the menu is ready.
    ShowBlockCanvas(true);
    IntroCanvas* intro = _intro.Get();
    const WaitHandle logos = intro ? intro->ShowLogos() : WaitHandle{};
    if (_writesPlayerFiles) {
        DataManager& data = DataManager::Instance();
        co_await data.SetupStrategy();
        co_await data.DownloadSavedGame();
    }

    GameCanvas* canvas = _gameCanvas.Get();
    if (_writesPlayerFiles) {
        _savedGame = _resumeFile.Read();
        if (_savedGame && _savedGame->ended) {
            const GameState ended = *std::exchange(_savedGame, std::nullopt);
            // Named before the wait: g++ 12 mishandles a temporary that lives across a co_await.
            const WaitHandle settled = StartRoutine(SettleEndedGameRoutine(ended));
            co_await settled;
        }
        if (canvas)
            canvas->SetContinueOffered(_savedGame.has_value());
    }
    Experience* experience = canvas ? canvas->Experience() : nullptr;
    if (experience)
        experience->SilientUpdateFromFile();
    if (canvas)
        canvas->StartFollowingPowerUIToVoxel();
    // Without an intro nothing is waited for here.
    if (intro)
        co_await logos;

    if (_writesPlayerFiles) {
        bool checked = false;
        Events().CheckAndFixDependencies([&checked](Analytics::DependencyStatus status) {
            if (status == Analytics::DependencyStatus::Available)
                Events().SetAnalyticsCollectionEnabled(true);
            else
                Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                           Analytics::StatusName(status));
            checked = true;
        });
        co_await Wait::Until([&checked] { return checked; });
    }

    Advertising& ads = Ads();
    ads.Initialize();

    if (_setSoundSelector)
        _setSoundSelector(SoundManager::Instance().GetSoundPlayType());
    if (_writesPlayerFiles && _updateSkinsState)
        co_await _updateSkinsState();

    if ((intro = _intro.Get())) {
        const WaitHandle hidden = intro->Hide();
        co_await hidden;
        if ((intro = _intro.Get()))
            GameObject::Destroy(&intro->gameObject());
    }

    if (experience) {
        experience->StartSwimming();
        const WaitHandle shown = experience->Show();
        // Without the player's files nobody looks at the menu: the soak runs start at once.
        if (_writesPlayerFiles)
            co_await shown;
    }

    if (!ads.HasConsent(AdvertisingNetwork))
        ads.GrantConsent(AdvertisingNetwork);
    const Ref<GameController> self(*this);
    _completedListener = ads.Completed().Add(BindRef(self, &GameController::Advertising_Completed));
    _skippedListener = ads.Skipped().Add(BindRef(self, &GameController::Advertising_Skipped));

    // A cloud conflict at start-up set a version aside: the player hears of it once, in the menu.
    if (_writesPlayerFiles)
        if (const std::optional<std::string> aside = DataManager::Instance().TakeConflictNotice())
            MessageCanvas::Instance().Show(MessageCanvas::MessageType::Regular, MessageCanvas::ColorScheme::LightBlue,
                                           ConflictNoticeDelay,
                                           LocalizationManager::Instance().GetText("cloud copy kept aside"));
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

void GameController::Advertising_Completed()
{
    _advertisingShowed = true;
    _advertisingCompleted = true;
}

void GameController::Advertising_Skipped()
{
    _advertisingShowed = true;
    _advertisingCompleted = false;
}

void GameController::Application_Quitting()
{
    Analytics& events = Events();
    events.LogEvent("played_time", "seconds", Time::TimeAsDouble());
    events.LogEvent(Analytics::LevelStartEventName, "count", _playedTimes);
    events.LogEvent("game_leaves", "count", _forcedStopedGames);
}

void GameController::GameCanvas_StartClicked()
{
    // Clicks that come before start-up ends, during a game or while one is being stopped are
    // ignored, so a second turn loop is not started over the first.
    if (!_started || IsGameRunning() || IsStopping())
        return;
    // A new game replaces the one left in progress.
    DiscardGameInProgress();
    StartGame();
}

void GameController::GameCanvas_ContinueClicked()
{
    if (!_started || IsGameRunning() || IsStopping() || !_savedGame)
        return;
    // Taking the state out leaves _savedGame empty, so a second click finds nothing to continue.
    // The file itself is not deleted here; SaveGameInProgress writes over it when the turn loop
    // first comes round.
    std::optional<GameState> saved = std::exchange(_savedGame, std::nullopt);
    if (GameCanvas* canvas = _gameCanvas.Get())
        canvas->SetContinueOffered(false);
    StartGame(std::move(saved));
}

void GameController::DiscardGameInProgress()
{
    // Memory, the menu's offer and the file are cleared together; leaving one behind would offer a
    // game that can no longer be continued, or bring an old one back at the next start.
    _savedGame.reset();
    if (GameCanvas* canvas = _gameCanvas.Get())
        canvas->SetContinueOffered(false);
    if (_writesPlayerFiles)
        _resumeFile.Delete();
}

GameState GameController::SaveGameState() const
{
    GameState state;
    const Platform& platform = Platform::Instance();
    state.board = platform.SaveState();
    state.score = _session->Score();
    state.skin = _voxel ? _voxel->CurrentSkinName() : std::string();
    state.turns = _session->Turns();
    state.secondChanceTaken = _advertisingCompleted;
    state.secondChanceUsed = _session->SecondChanceUsed();
    state.random = Random::Game().State();
    state.game = _gameName;
    return state;
}

void GameController::SaveGameInProgress()
{
    if (!_writesPlayerFiles)
        return;
    _lastSaved = SaveGameState();
    _resumeFile.Write(*_lastSaved);
}

void GameController::MarkGameEnded()
{
    if (!_writesPlayerFiles)
        return;
    // The board of the last whole turn (a stop may come in the middle of a move), with the final numbers.
    GameState ended = _lastSaved ? *_lastSaved : SaveGameState();
    ended.score = _session->Score();
    ended.board.destroyedBlocks = _session->DestroyedBlocks();
    ended.game = _gameName;
    ended.ended = true;
    _resumeFile.Write(ended);
}

std::string GameController::NewGameName()
{
    // Only a name: it never touches the game's random stream.
    std::random_device device;
    const auto now = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%08x", now, device());
    return name;
}

Routine GameController::SettleRoutine(GameResult result)
{
    DataManager& data = DataManager::Instance();
    const GameCanvas* canvas = _gameCanvas.Get();
    const Experience* experience = canvas ? canvas->Experience() : nullptr;
    const PlayerRecord settled = Settle(data.Record(), result, experience ? experience->LevelTable() : nullptr);
    const WaitHandle written = data.SaveSettlement(settled, result.score);
    co_await written;
    // The settlement is on the disk: the game is over for good.
    DiscardGameInProgress();
}

Routine GameController::SettleEndedGameRoutine(GameState ended)
{
    DataManager& data = DataManager::Instance();
    if (!ended.game.empty() && data.Record().lastGame == ended.game) {
        Log::Info("The game that ended last run was settled already");
        DiscardGameInProgress();
        co_return;
    }
    Log::Info("The game that ended last run is settled now: " + std::to_string(ended.score) + " crystals, " +
              std::to_string(ended.board.destroyedBlocks) + " blocks");
    GameResult result{ended.score, ended.board.destroyedBlocks, ended.game};
    const WaitHandle settled = StartRoutine(SettleRoutine(std::move(result)));
    co_await settled;
}

// The store and the options take the input as they open: the board hears no gesture under them.
void GameController::GameCanvas_ShopClicked()
{
    if (_openShop)
        _openShop();
}

void GameController::GameCanvas_SettingsClicked()
{
    if (_openSettings)
        _openSettings();
}

void GameController::GameCanvas_StopConfirmed()
{
    // A stop already under way is left alone; a second one would settle the same score twice.
    if (IsGameRunning() && !IsStopping())
        _stopGameRoutine = StartRoutine(StopGameRoutine(false));
}

void GameController::OptionsCanvas_SoundPlayTypeChanged(SoundPlayType soundPlayType)
{
    SoundManager::Instance().SetSoundPlayType(soundPlayType);
}

void GameController::StartGame(std::optional<GameState> resumed)
{
    _doStepsRoutine = StartRoutine(DoStepsRoutine(std::move(resumed)));
}

Routine GameController::ContinueGameRoutine(GameState state, bool& laid)
{
    Platform& platform = Platform::Instance();
    if (const std::optional<std::string> problem = platform.RestoreState(state.board)) {
        _resumeFile.Refuse(*problem);
        laid = false;
        co_return;
    }
    laid = true;
    GameCanvas* canvas = _gameCanvas.Get();
    _session->Restore(state.score, state.board.destroyedBlocks, state.turns, state.secondChanceTaken,
                      state.secondChanceUsed);
    _advertisingCompleted = state.secondChanceTaken;
    _gameName = state.game.empty() ? NewGameName() : state.game;
    _continued = true;
    (void)canvas;
    // The skin worn then is worn again (the store may have put on another since).
    if (_voxel && _voxel->CurrentSkinName() != state.skin && _skinsData)
        if (const SkinData* skin = _skinsData->Find(state.skin); skin && skin->Template())
            co_await _voxel->ChangeSkin(*skin);
}

void GameController::ShowBlockCanvas(bool shown)
{
    if (GameObject* blockCanvas = _blockCanvas.Get())
        blockCanvas->SetActive(shown);
}

Routine GameController::DoStepsRoutine(std::optional<GameState> resumed)
{
    Platform& platform = Platform::Instance();
    GestureRecognizer& recognizer = GestureRecognizer::Instance();
    using Gesture = GestureRecognizer::Gesture;

    ++_playedTimes;
    // A new game owes nothing to the last one: no second chance taken, no blocks offer pending.
    _advertisingCompleted = false;
    _session->Start();
    _gameName = NewGameName();
    _continued = false;
    _lastSaved.reset();
    ShowBlockCanvas(true);
    // A continued game is laid back at once, without the opening animation, and goes on from its last turn.
    std::string continuedRandom;
    if (resumed) {
        bool laid = false;
        co_await StartRoutine(ContinueGameRoutine(*resumed, laid));
        if (laid)
            continuedRandom = resumed->random;
        else
            resumed.reset();
    }
    Events().LogEvent("skin_used", "name", std::string_view(_voxel->CurrentSkinName()));
    GameCanvas* canvas = _gameCanvas.Get();
    if (canvas) {
        if (UiGroup* help = canvas->HelpGroup())
            help->SetInteractable(false);
        co_await canvas->PrepareToPlay();
        canvas->StartPowerUIShowing();
        if (resumed && platform.CurrentStrategy().AnnouncesBlocks())
            canvas->ShowNextGroup();
    }
    if (resumed) {
        // Last, so that nothing drawn while the board was laid back shifts the game's own choices.
        Random::Game().SetState(continuedRandom);
        GameContinued.Invoke(_session->Turns());
    } else {
        co_await (_boardWork = platform.GenerateBlocks());
    }

    WaitHandle pendingMove;
    bool movePending = false;
    bool turnEnded = true;
    bool turnMade = false;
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
            // The whole turn is saved before anything of the next one happens.
            SaveGameInProgress();
            if (std::exchange(turnMade, false))
                TurnEnded.Invoke(_session->Turns());
        }

        if (movePending) {
            co_await pendingMove;
            co_await (_boardWork = platform.Rebuild());
            movePending = false;
            pendingMove = {};
            co_await (_boardWork = platform.GenerateBlocks());
            _session->EndTurn();
            turnMade = true;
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
            } else {
                _voxel->Refuse(direction);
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

Routine GameController::ShowRewardedAd()
{
    SoundManager& sound = SoundManager::Instance();
    const SoundPlayType playType = sound.GetSoundPlayType();
    sound.SetSoundPlayType(SoundPlayType::Mute);
    _advertisingShowed = false;
    Advertising& ads = Ads();
    ads.Show();
    const float began = Time::time();
    const float timeout = _advertisingTimeout;
    co_await Wait::Until([this, began, timeout] { return _advertisingShowed || Time::time() - began >= timeout; });
    // An advertisement that never reports back must not hold the game's end with the sound off.
    if (!_advertisingShowed) {
        Log::Error("The rewarded advertisement did not report back within " +
                   std::to_string(static_cast<int>(timeout)) + " s; it counts as skipped");
        if (ads.IsShowing())
            ads.Skip();
        Advertising_Skipped();
    }
    sound.SetSoundPlayType(playType);
}

Routine GameController::OfferRewardedAdRoutine(bool forBlocks)
{
    // Needs a canvas. Both callers make sure of one, the second by way of the experience panel it
    // got from the canvas.
    GameCanvas& canvas = *_gameCanvas;
    co_await canvas.OpenAdDialog(forBlocks);
    // The dialog's buttons take presses while the player makes up their mind.
    ShowBlockCanvas(false);
    co_await canvas.WaitWhileAdDialogClosed();
    ShowBlockCanvas(true);
    // Callers have two things to read afterwards: LastAdSelectedResult for the player's answer,
    // and _advertisingCompleted for whether the advertisement was seen to its end.
    if (!canvas.LastAdSelectedResult())
        co_return;
    const WaitHandle shown = StartRoutine(ShowRewardedAd());
    co_await shown;
}

Routine GameController::StopGameRoutine(bool gameOver)
{
    ShowBlockCanvas(true);
    GestureRecognizer::Instance().StopRecognizing();
    SoundManager::Instance().PlayGameOverSound();
    GameCanvas* canvas = _gameCanvas.Get();
    if (canvas) {
        // Whatever the game had asked stays with the game: no dialog of it is left over the end.
        canvas->CloseDialogsAtOnce();
        canvas->HideNextGroup();
        canvas->StopPowerUIShowing();
    }
    _advertisingShowed = false;
    Platform& platform = Platform::Instance();
    Scores& scores = canvas ? canvas->Scores() : Scores::Instance();
    // Over or stopped, the game is no longer one to continue; it stays in its file, ended, until settled.
    _savedGame.reset();
    if (canvas)
        canvas->SetContinueOffered(false);
    MarkGameEnded();

    if (gameOver) {
        ++_gameovers;
        co_await MessageCanvas::Instance().Show(MessageCanvas::MessageType::GameOver, MessageCanvas::ColorScheme::Red,
                                                GameOverDelay, LocalizationManager::Instance().GetText("locked"));
        // Soak runs without a record make no offer: their player would decline it, and the game's timing
        // stays that of a plain game over.
        if (_writesPlayerFiles && !_advertisingCompleted && canvas && Ads().IsReady()) {
            const WaitHandle offered = StartRoutine(OfferRewardedAdRoutine(false));
            co_await offered;
            if (canvas->LastAdSelectedResult()) {
                if (_advertisingCompleted) {
                    scores.IncreaseScores(SecondChanceScore);
                    MessageCanvas::Instance().Show(MessageCanvas::MessageType::Regular,
                                                   MessageCanvas::ColorScheme::LightBlue, SecondChanceDelay,
                                                   LocalizationManager::Instance().GetText("second chance"));
                    co_await (_boardWork = platform.SilientPopAllBlocksAndDestroy(true, true));
                    _boardWork = {};
                    canvas->ShowNextGroup();
                    canvas->StartPowerUIShowing();
                    _session->SetSecondChance(true, true);
                    Events().LogEvent("advertising_1_reviewed");
                    co_return;
                }
                _session->SetSecondChance(_session->SecondChanceTaken(), false);
            }
        }
    } else {
        ++_forcedStopedGames;
    }

    _advertisingCompleted = false;
    _doStepsRoutine.Stop();
    _doStepsRoutine = {};
    const int score = _session->Score();
    Events().LogEvent("shards_collected", "count", score);
    Events().LogEvent("blocks_destroyed", "count", _session->DestroyedBlocks());
    if (_writesPlayerFiles) {
        GameResult result = _session->Result(_gameName);
        const WaitHandle settled = StartRoutine(SettleRoutine(std::move(result)));
        co_await settled;
        ScoreSettled.Invoke(score);
    }

    // The score empties into the bank; the store's counter shows the bank counting up when there is one.
    // The handles are named before the waits: g++ 12 frees a conditional's temporary twice across a co_await.
    if (score != 0) {
        BankCounter* bank = _bankCounter;
        if (bank)
            co_await bank->OpenTotalScore();
        WaitHandle cleared;
        if (canvas)
            cleared = canvas->ClearScore(ScoreClearDuration);
        else
            cleared = scores.ClearScore(ScoreClearDuration);
        if (bank) {
            const int total = _writesPlayerFiles ? DataManager::Instance().TotalScore() : 0;
            const std::vector<WaitHandle> both{cleared, bank->AnimateTotalScoreTo(total, ScoreClearDuration)};
            co_await WaitAll(*this, both);
            co_await Wait::Seconds(TotalScorePause);
            co_await bank->CloseTotalScore();
        } else {
            co_await cleared;
        }
    }

    // A stop in the middle of a move, a rebuild or a generation lets that work land first: blocks still
    // in the air, or links rewritten after the clear, would start the next game on a dirty board.
    if (_boardWork.IsRunning())
        co_await _boardWork;
    _boardWork = {};

    Experience* experience = canvas ? canvas->Experience() : nullptr;
    // The panel's own level: the settlement may just have reached the maximum with these blocks.
    if (_writesPlayerFiles && experience && _session->DestroyedBlocks() != 0 && !experience->ShowsMaxLevel()) {
        if (_session->SecondChanceUsed() && Ads().IsReady()) {
            const WaitHandle offered = StartRoutine(OfferRewardedAdRoutine(true));
            co_await offered;
            if (canvas->LastAdSelectedResult()) {
                if (_advertisingCompleted) {
                    const int count = _session->DestroyedBlocks();
                    co_await scores.IncreaseDestroyedBlocks(count);
                    platform.IncreaseDestroyedBlocksCount(count);
                    // The doubled blocks are a change of their own, in one write.
                    DataManager& data = DataManager::Instance();
                    PlayerRecord doubled = data.Record();
                    if (const Levels* levels = experience->LevelTable())
                        PourBlocks(doubled, count, *levels);
                    const WaitHandle written = data.SaveSettlement(doubled, 0);
                    co_await written;
                    Events().LogEvent("advertising_2_reviewed");
                }
            }
        }
        _advertisingCompleted = false;
        experience->StopSwimming();
        co_await experience->SwitchToDetails();
        co_await experience->Show();
        co_await experience->IncreaseBlocks(_session->DestroyedBlocks());
        co_await experience->Hide();
        co_await experience->SwitchToLevel();
        experience->StartSwimming();
    }
    // Whether or not the offer could be made: a later game without a second chance must not get it.
    _session->SetSecondChance(_session->SecondChanceTaken(), false);

    co_await platform.Clear(true, true);
    DiscardGameInProgress();
    // A continued game wore the skin it was saved with; the record's choice comes back after it.
    if (_continued && _writesPlayerFiles && _voxel && _skinsData) {
        const std::string& worn = DataManager::Instance().SelectedSkin();
        if (_voxel->CurrentSkinName() != worn)
            if (const SkinData* skin = _skinsData->Find(worn); skin && skin->Template())
                co_await _voxel->ChangeSkin(*skin);
    }
    _continued = false;
    if (canvas) {
        co_await canvas->PrepareToMenu();
        if (UiGroup* help = canvas->HelpGroup())
            help->SetInteractable(true);
    }
    ShowBlockCanvas(false);

    if (gameOver && _gameovers % StoreReviewEvery == 0 && _writesPlayerFiles)
        DataManager::Services().RequestReview();
    Events().LogEvent("powers_used", "count", _voxel->SuperpowerUsedTimes());
    GameFinished.Invoke();
}

// Waits for movesCount swipes, one routine each. Asked for 3 with the voxel boxed in after the
// second, it stops at 2 and still withdraws the request, pauses for 1 s and lets presses through.
Routine GameController::MakeMoves(int movesCount)
{
    AskInTutorial(TutorialAsk::AnyMove);
    for (int i = 0; i < movesCount; ++i) {
        // A boxed-in voxel has no swipe to wait for: the moves it can not make are skipped.
        if (!Platform::Instance().HasMoves())
            break;
        co_await StartRoutine(AwaitTutorialSwipeRoutine());
    }
    AskInTutorial(TutorialAsk::Nothing);
    co_await Wait::Seconds(1.0f);
    ShowBlockCanvas(false);
}
