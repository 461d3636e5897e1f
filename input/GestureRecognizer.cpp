#include "input/GestureRecognizer.h"

#include <optional>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "input/Measurement.h"

namespace {
// The table order decides between keys pressed in the same frame: Up with Left gives Gesture::Up.
std::optional<GestureRecognizer::Gesture> PressedSwipeKey()
{
    using Gesture = GestureRecognizer::Gesture;
    using Key = Input::Key;
    struct KeySwipe {
        Key key;
        Gesture gesture;
    };
    static constexpr KeySwipe keys[] = {
        {Key::Up, Gesture::Up},     {Key::W, Gesture::Up},   {Key::Down, Gesture::Down},   {Key::S, Gesture::Down},
        {Key::Left, Gesture::Left}, {Key::A, Gesture::Left}, {Key::Right, Gesture::Right}, {Key::D, Gesture::Right},
    };
    for (const KeySwipe& entry : keys)
        if (Input::KeyPressed(entry.key))
            return entry.gesture;
    return std::nullopt;
}

bool HeldLongEnough(double since)
{
    // Epsilon absorbs rounding in the subtraction, so a press that is 0.25 s old counts in this
    // frame and not one later.
    return Time::TimeAsDouble() - since + Time::Epsilon >= GestureRecognizer::HoldSeconds;
}
}

GestureRecognizer::GestureRecognizer()
    : _directions{{
          {glm::normalize(glm::vec2(-1.0f, 1.0f)), Gesture::Up},
          {glm::normalize(glm::vec2(1.0f, 1.0f)), Gesture::Right},
          {glm::normalize(glm::vec2(1.0f, -1.0f)), Gesture::Down},
          {glm::normalize(glm::vec2(-1.0f, -1.0f)), Gesture::Left},
      }}
{
}

WaitHandle GestureRecognizer::RecognizeGesture()
{
    // Tested before anything changes, so a refused call leaves the running wait and its result as
    // they were.
    if (Recognizing())
        throw std::logic_error("GestureRecognizer already in reconginition");
    // This must come before the routine starts: RecognizingRoutine ends on any value but None, so
    // a leftover gesture would answer the new request.
    _recognizedGesture = Gesture::None;
    _enabled = true;
    _recognizingRoutine = StartRoutine(RecognizingRoutine());
    return _recognizingRoutine;
}

void GestureRecognizer::StopRecognizing()
{
    if (!Recognizing())
        return;
    // The stored gesture is left alone; just the wait and the storing of new gestures end here.
    _recognizingRoutine.Stop();
    _recognizingRoutine = {};
    _enabled = false;
}

GestureRecognizer::Gesture GestureRecognizer::DetectGesture(const glm::vec2& swipe) const
{
    // Strictly greater: on a tie the entry earlier in the table wins.
    const auto* best = &_directions.front();
    // The directions have unit length, so the scores differ by angle alone. A swipe of (-2, 1)
    // scores about 2.12 for Up and 0.71 for Left, so Up wins; (-1, 0) ties these two and also
    // gives Up.
    float bestScore = glm::dot(swipe, best->first);
    for (const auto& entry : _directions) {
        const float score = glm::dot(swipe, entry.first);
        if (score > bestScore) {
            best = &entry;
            bestScore = score;
        }
    }
    return best->second;
}

void GestureRecognizer::Start()
{
    StartRoutine(PointerTrackingRoutine());
    StartRoutine(KeyboardRoutine());
}

Routine GestureRecognizer::PointerTrackingRoutine()
{
    for (;;) {
        // A press that landed on a button belongs to the UI, not to the board.
        co_await Wait::ForInput([] { return Input::PointerPressed() && !Input::PointerOverUi(); });
        const glm::vec2 pressedAt = Input::PointerPosition();
        const double pressedTime = Time::TimeAsDouble();
        co_await Wait::NextFrame();

        for (;;) {
            // A press released before the hold time and short of the swipe distance gives no
            // gesture.
            if (!Input::PointerHeld())
                break;
            // Time is tested before distance: a press that moves far only after the hold time is a hold.
            if (HeldLongEnough(pressedTime)) {
                InvokeGesture(Gesture::Hold);
                // The release is awaited in a routine of its own, so this loop can go back to
                // waiting for the next press.
                StartRoutine(HoldUpWatcherRoutine());
                break;
            }
            // In centimetres the threshold is the same finger travel on every screen: 1 cm is
            // about 157 pixels at 400 DPI.
            const glm::vec2 swipe = Measurement::PixelsToCentimeters(Input::PointerPosition() - pressedAt);
            if (glm::length(swipe) >= _swipeDistance) {
                InvokeGesture(DetectGesture(swipe));
                break;
            }
            co_await Wait::NextFrame();
        }
        // One press yields at most one gesture: the rest of it is ignored.
        co_await Wait::NextFrame();
    }
}

Routine GestureRecognizer::KeyboardRoutine()
{
    for (;;) {
        co_await Wait::ForInput([] { return PressedSwipeKey() || Input::KeyPressed(Input::Key::Space); });
        if (const auto swipe = PressedSwipeKey()) {
            InvokeGesture(*swipe);
            continue;
        }
        if (!Input::KeyPressed(Input::Key::Space))
            continue;
        const double pressedTime = Time::TimeAsDouble();
        co_await Wait::NextFrame();
        while (Input::KeyHeld(Input::Key::Space)) {
            if (HeldLongEnough(pressedTime)) {
                InvokeGesture(Gesture::Hold);
                co_await Wait::ForInput(
                    [] { return Input::KeyReleased(Input::Key::Space) || !Input::KeyHeld(Input::Key::Space); });
                InvokeGesture(Gesture::HoldUp);
                break;
            }
            co_await Wait::NextFrame();
        }
    }
}

Routine GestureRecognizer::HoldUpWatcherRoutine()
{
    co_await Wait::ForInput([] { return Input::PointerReleased() || !Input::PointerHeld(); });
    InvokeGesture(Gesture::HoldUp);
}

Routine GestureRecognizer::RecognizingRoutine()
{
    // Only the player's input makes a gesture: a game waiting for one lets the window sleep.
    co_await Wait::ForInput([this] { return _recognizedGesture != Gesture::None; });
    // Forget the handle before finishing, so the next request is allowed at once.
    _recognizingRoutine = {};
}

void GestureRecognizer::InvokeGesture(Gesture gesture)
{
    // The release of a hold ends a press the board already took: it is heard while the game asks,
    // whatever has come over the board since (the press blocker while the power runs).
    if (gesture == Gesture::HoldUp ? _enabled : Enabled())
        _recognizedGesture = gesture;
}
