#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <utility>

#include "engine/SceneSingleton.h"

// Turns the primary pointer into one of six gestures: four diagonal swipes, a hold and its release.
// It watches the pointer all the time but stores a gesture only while Enabled. On a desktop the arrow
// keys and W A S D are the four swipes and holding the space bar is a hold, through the same path.
// Enabled is the game's asking (a wait for a move, or for the release of a hold) and the board's
// owning the input (the scene tells whether the play screen is the topmost screen that takes input,
// with no dialog over it): a gesture is stored only while both hold.
class GestureRecognizer : public SceneSingleton<GestureRecognizer> {
public:
    enum class Gesture : std::int32_t { None = -1, Up = 0, Down = 1, Left = 2, Right = 3, Hold = 4, HoldUp = 5 };

    static constexpr float HoldSeconds = 0.25f;

    GestureRecognizer();

    // Starts waiting for one gesture and enables recognition; the handle completes once one is stored.
    // Throws std::logic_error "GestureRecognizer already in reconginition" while one is running.
    WaitHandle RecognizeGesture();
    void StopRecognizing();
    bool Recognizing() const { return _recognizingRoutine.IsRunning(); }

    Gesture RecognizedGesture() const { return _recognizedGesture; }
    bool Enabled() const { return _enabled && BoardHasInput(); }
    // The game asks for gestures (RecognizeGesture does) or no longer does.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Asked() const { return _enabled; }
    // Whether the board owns the input now; without a source it always does.
    void SetBoardInputSource(std::function<bool()> boardHasInput) { _boardHasInput = std::move(boardHasInput); }
    bool BoardHasInput() const { return !_boardHasInput || _boardHasInput(); }

    // The swipe a displacement in centimetres gives: the best-scoring diagonal, the first on a tie.
    Gesture DetectGesture(const glm::vec2& swipe) const;

    // Scene settings.
    void SetSwipeDistance(float centimeters) { _swipeDistance = centimeters; }
    float SwipeDistance() const { return _swipeDistance; }

protected:
    void Start() override;

private:
    Routine PointerTrackingRoutine();
    Routine KeyboardRoutine();
    Routine HoldUpWatcherRoutine();
    Routine RecognizingRoutine();
    void InvokeGesture(Gesture gesture);

    float _swipeDistance = 1.0f;
    std::array<std::pair<glm::vec2, Gesture>, 4> _directions;
    Gesture _recognizedGesture = Gesture::None;
    WaitHandle _recognizingRoutine;
    bool _enabled = false;
    std::function<bool()> _boardHasInput;
};
