/*
 * Drives the recognizer with injected pointer and key events, an engine frame after each, and
 * checks which gesture it stores. A request is answered by one gesture and has to be made again
 * for the next. Distances are given in centimetres at a fixed DPI and times in frames of 1/60 s,
 * so 15 frames after a press make the quarter second of a hold.
 */
#include "input/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"

namespace {
using Gesture = GestureRecognizer::Gesture;

// 254 DPI: exactly 100 pixels to the centimetre.
constexpr float PixelsPerCm = 100.0f;
const glm::vec2 Origin{300.0f, 400.0f};

// Turns an offset in centimetres from Origin into a pointer position: Cm(0.5f, 0.0f) is (350,
// 400).
glm::vec2 Cm(float x, float y) { return Origin + glm::vec2(x, y) * PixelsPerCm; }

// The engine is a member, so it exists before the constructor body creates the object and still
// exists while the destructor body runs. The DPI query is set before the component is added, and
// reset afterwards because it would otherwise outlive the test.
class GestureRecognizerTest : public ::testing::Test {
protected:
    GestureRecognizerTest()
    {
        Device::SetDpiQuery([] { return 254.0f; });
        recognizer = &GameObject::Create("GestureRecognizer").AddComponent<GestureRecognizer>();
        engine.Frame();
    }
    ~GestureRecognizerTest() override { Device::Reset(); }

    // Like the other input helpers, this costs one frame, which the frame counts in the tests have
    // to include.
    void Press(glm::vec2 at)
    {
        Input::InjectPointerDown(at);
        engine.Frame();
    }
    void MoveTo(glm::vec2 at)
    {
        Input::InjectPointerMove(at);
        engine.Frame();
    }
    void Release(glm::vec2 at)
    {
        Input::InjectPointerUp(at);
        engine.Frame();
    }
    void Frames(int count) { engine.RunFrames(count); }
    void Key(Input::Key key, bool down)
    {
        Input::InjectKey(key, down);
        engine.Frame();
    }

    Engine engine;
    GestureRecognizer* recognizer = nullptr;
};

TEST_F(GestureRecognizerTest, ShortTapIsNoGesture)
{
    // From press to release the tap takes 7 frames, about 0.12 s, and travels 0.5 cm. That is
    // short of both the hold time and the swipe distance, so the request stays open.
    const WaitHandle handle = recognizer->RecognizeGesture();
    Press(Origin);
    MoveTo(Cm(0.3f, 0.0f));
    MoveTo(Cm(0.5f, 0.0f));
    Frames(3);
    Release(Cm(0.5f, 0.0f));
    Frames(30);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(GestureRecognizerTest, SwipeIsDecidedInTheFrameItReachesTheDistance)
{
    const WaitHandle handle = recognizer->RecognizeGesture();
    Press(Origin);
    // This point is 0.71 cm from the press. The next is 1.02 cm from it, measured straight and not
    // along the path.
    MoveTo(Cm(0.5f, 0.5f));
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
    // (-0.2, 1.0) cm is past 1 cm: up and a little left scores Up.
    MoveTo(Cm(-0.2f, 1.0f));
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::Up);
    // The gesture can be read in the frame that decides it; the handle is checked after one more.
    engine.Frame();
    EXPECT_TRUE(handle.IsComplete());
    EXPECT_FALSE(recognizer->Recognizing());

    // Holding on afterwards yields no hold: one press, one gesture.
    recognizer->RecognizeGesture();
    MoveTo(Cm(3.0f, 3.0f));
    Frames(40);
    Release(Cm(3.0f, 3.0f));
    Frames(2);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
}

TEST_F(GestureRecognizerTest, HoldAtAQuarterSecondThenHoldUpOnRelease)
{
    recognizer->RecognizeGesture();
    Press(Origin);
    // A drift of 0.45 cm does not spoil the hold.
    MoveTo(Cm(0.4f, 0.2f));
    Frames(13);  // 14 frames after the press: 0.233 s
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
    engine.Frame();  // 0.25 s
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::Hold);

    // The finger is still down, so this request takes up the running hold: a move of 3 cm is no
    // longer a swipe, and the release gives HoldUp.
    recognizer->RecognizeGesture();
    MoveTo(Cm(3.0f, 0.0f));
    Frames(5);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
    Release(Cm(3.0f, 0.0f));
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::HoldUp);
}

TEST_F(GestureRecognizerTest, TimeIsTestedBeforeDistance)
{
    recognizer->RecognizeGesture();
    Press(Origin);
    // The move that follows runs the 15th frame after the press, so 0.25 s and 2 cm are reached
    // together, and Hold has to win.
    Frames(14);
    MoveTo(Cm(2.0f, 0.0f));
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::Hold);
}

TEST_F(GestureRecognizerTest, DiagonalsDecideTheSwipe)
{
    // Directions go by quadrant: (2, 1) is Right, (-2, 1) Up, (-1, -2) Left and (1, -1) Down. A
    // swipe along an axis lies between two of them, and the table fixes the winner: Up over Left
    // and Right, Right over Down, Down over Left.
    struct Case {
        glm::vec2 swipe;
        Gesture gesture;
    };
    const Case cases[] = {
        {{-3, 0}, Gesture::Up},    {{0, -3}, Gesture::Down}, {{2, 1}, Gesture::Right}, {{-2, 1}, Gesture::Up},
        {{-1, -2}, Gesture::Left}, {{0, 3}, Gesture::Up},    {{3, 0}, Gesture::Right}, {{1, -1}, Gesture::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.swipe.x << ", " << c.swipe.y << ")");
        EXPECT_EQ(recognizer->DetectGesture(c.swipe), c.gesture);
    }
}

TEST_F(GestureRecognizerTest, DisabledDropsGesturesAndKeepsTheRequestWaiting)
{
    const WaitHandle handle = recognizer->RecognizeGesture();
    recognizer->SetEnabled(false);
    Press(Origin);
    MoveTo(Cm(2.0f, 2.0f));
    Release(Cm(2.0f, 2.0f));
    // Held for 20 frames, 0.33 s, so the hold time passes while the gate is closed.
    Press(Origin);
    Frames(20);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);

    // The hold began while disabled; its release after enabling is stored without a Hold before it.
    recognizer->SetEnabled(true);
    Release(Origin);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::HoldUp);
    engine.Frame();
    EXPECT_TRUE(handle.IsComplete());
}

TEST_F(GestureRecognizerTest, SecondRequestFailsAndStopIsSafe)
{
    recognizer->RecognizeGesture();
    // Caught by hand so that the message can be compared; it has to match character for character.
    try {
        recognizer->RecognizeGesture();
        FAIL() << "a second request must throw";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "GestureRecognizer already in reconginition");
    }
    // Stopping a running request also switches the recognizer off, so it must be enabled again
    // before it can store anything.
    recognizer->StopRecognizing();
    EXPECT_FALSE(recognizer->Enabled());
    EXPECT_FALSE(recognizer->Recognizing());

    // Without a running request a stop leaves Enabled as it is.
    recognizer->SetEnabled(true);
    recognizer->StopRecognizing();
    EXPECT_TRUE(recognizer->Enabled());
    EXPECT_NO_THROW(recognizer->RecognizeGesture());
}

TEST_F(GestureRecognizerTest, PressOnTheUiIsNotTheBoards)
{
    recognizer->RecognizeGesture();
    Input::SetPointerOverUi(true);
    Press(Origin);
    MoveTo(Cm(2.0f, 2.0f));
    // The flag is cleared before the release, which still yields nothing: a press begun on the UI
    // stays the UI's to its end.
    Input::SetPointerOverUi(false);
    Release(Cm(2.0f, 2.0f));
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
}

TEST_F(GestureRecognizerTest, KeysAreSwipesAndSpaceIsAHold)
{
    struct Case {
        Input::Key key;
        Gesture gesture;
    };
    const Case cases[] = {
        {Input::Key::Up, Gesture::Up},       {Input::Key::W, Gesture::Up},      {Input::Key::Down, Gesture::Down},
        {Input::Key::S, Gesture::Down},      {Input::Key::Left, Gesture::Left}, {Input::Key::A, Gesture::Left},
        {Input::Key::Right, Gesture::Right}, {Input::Key::D, Gesture::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // Each gesture uses up its request, so every turn of the loop needs a new one. The frame
        // of the key's release is also the extra frame after which the handle is complete.
        const WaitHandle handle = recognizer->RecognizeGesture();
        Key(c.key, true);
        Key(c.key, false);
        EXPECT_EQ(recognizer->RecognizedGesture(), c.gesture);
        EXPECT_TRUE(handle.IsComplete());
    }

    recognizer->RecognizeGesture();
    Key(Input::Key::Space, true);
    // Space keeps the pointer's count: 14 frames after the key goes down is 0.233 s, and the next
    // frame reaches 0.25 s.
    Frames(14);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
    engine.Frame();
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::Hold);
    recognizer->RecognizeGesture();
    Frames(10);
    Key(Input::Key::Space, false);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::HoldUp);

    // Through the same Enabled gate as the pointer.
    recognizer->RecognizeGesture();
    recognizer->SetEnabled(false);
    Key(Input::Key::Right, true);
    Key(Input::Key::Right, false);
    EXPECT_EQ(recognizer->RecognizedGesture(), Gesture::None);
}
}
