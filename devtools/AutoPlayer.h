#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "input/GestureRecognizer.h"
#include "scene/GameScene.h"

class BoardInvariants;

// The built-in player for soak runs and benchmarks. It plays the way a person does, through the real
// input path: it presses the start button and swipes (now and then holds) with synthesised pointer
// input that the UI and the GestureRecognizer read, and declines every advertisement offer. It prefers
// moves that pop lines and collect shards.
class AutoPlayer {
public:
    struct Options {
        int games = 1;
        std::uint64_t seed = 1;
        bool checkInvariants = false;
        // The skin the player wears; empty keeps the one the game put on. With a skin the player holds
        // whenever the power is affordable and its effect would help.
        std::string skin;
        // With a data folder every finished game settles into the player record there, as a player's
        // would (the advertisements declined); without one nothing reaches the player's folder.
        bool settlesIntoRecord = false;
        // Ends the run right after that turn of the game has been saved, as a window closed mid-game.
        std::optional<int> quitAfterTurns = std::nullopt;
        // The first game continues the one saved in the data folder instead of starting anew.
        bool continueSaved = false;
        // The player goes through the guided tutorial (the moves it asks for, its taps and its hold)
        // instead of playing games; the run ends with the tutorial. Without it a tutorial that starts by
        // itself (a new player's first run) is followed all the same, and the games are played after it.
        bool tutorial = false;
    };

    AutoPlayer(const GameScene::Objects& scene, const Options& options);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Injects this frame's pointer input; call it right before every engine frame.
    void BeforeFrame();
    // Checks the board after a frame (when asked to) and keeps the figures.
    void AfterFrame(double updateMicroseconds);
    bool Finished() const
    {
        return _options.tutorial ? _tutorialDone : _gamesPlayed >= _options.games || _nothingToContinue;
    }
    // The turn to quit after has been saved: the run ends with the game in progress.
    bool QuitRequested() const { return _quitRequested; }
    // Asked to continue, the menu offered no saved game.
    bool NothingToContinue() const { return _nothingToContinue; }
    bool TutorialCompleted() const { return _tutorialCompleted; }
    int GamesPlayed() const { return _gamesPlayed; }

    nlohmann::json Report(double wallSeconds, double simulatedSeconds) const;

    // Plays the games headless on the fixed-step clock as fast as it goes and writes the report
    // (`-` for standard output). Returns the exit code.
    static int RunHeadless(const Options& options, const std::string& reportPath);

    // Writes the report to the file, or to standard output for `-`; false when the file can not be written.
    static bool WriteReport(const nlohmann::json& report, const std::string& path);

    // The gesture the player would make now, or none when no move is left.
    std::optional<GestureRecognizer::Gesture> ChooseSwipe();
    // Whether the worn skin's power would do some good on the board as it stands.
    bool PowerHelps() const;

private:
    // Held by the player alone; its listeners on the scene's events look at it before they act.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
    enum class Phase { Idle, PressingStart, Swiping, Releasing, Holding };

    void Controller_GameFinished();
    // The player's own choices in a turn follow from the seed, the game and the turn alone, so a game
    // continued from a saved turn is played on exactly as it would have been without the break.
    void ReseedForTurn(int turn);
    void FollowTutorial();
    // Presses the object where a finger would, once it takes presses; false while it does not.
    bool Press(GameObject* object);
    glm::vec2 SwipeVector(GestureRecognizer::Gesture gesture) const;

    GameScene::Objects _scene;
    Options _options;
    WaitHandle _skinChange;
    std::mt19937_64 _random;
    std::unique_ptr<BoardInvariants> _invariants;
    std::string _powerClass;
    Phase _phase = Phase::Idle;
    GestureRecognizer::Gesture _gesture = GestureRecognizer::Gesture::None;
    glm::vec2 _pressedAt{0.0f};
    int _holdFrames = 0;

    bool _quitRequested = false;
    bool _nothingToContinue = false;
    bool _continuePressed = false;
    bool _tutorialStarted = false;
    bool _tutorialDone = false;
    bool _tutorialCompleted = false;
    int _hintsPressed = 0;

    int _gamesPlayed = 0;
    int _gameScore = 0;
    int _gameDestroyed = 0;
    std::vector<int> _scores;
    long long _totalScore = 0;
    int _bestFinalScore = 0;
    long long _turns = 0;
    long long _shards = 0;
    long long _destroyed = 0;
    long long _frames = 0;
    long long _violations = 0;
    long long _holds = 0;
    double _maxUpdateUs = 0.0;
    double _totalUpdateUs = 0.0;
};
