/*
 * Checks how long the window loop may sleep between frames, without any real waiting. PacedScene
 * builds a small scene, and its loop feeds each wait the pacer returns back into the engine as the
 * length of the next frame, tallying frames, drawn frames and long sleeps. The tests set something
 * going, such as a tween, a routine or held input, and judge the pacer by those tallies. A run
 * ends when its time is used up or when the pacer asks to sleep until input, since the loop itself
 * supplies none.
 */
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

// The window loop on game time: a frame, then the wait the pacer asks for, which the real clock hands
// to the next frame as its delta. A block stands in front of the camera, so the renderer sees it move.
namespace {
constexpr double Period = 1.0 / 60.0;

class Waiter : public Component {
public:
    // The block is held by reference across the wait, so it must outlive the routine.
    Routine WaitThenMoveRoutine(float seconds, Transform& block)
    {
        co_await Wait::Seconds(seconds);
        movedAt = Time::TimeAsDouble();
        block.SetPosition(block.Position() + glm::vec3(0.5f, 0.0f, 0.0f));
    }
    Routine MoveOnPressRoutine(Transform& block)
    {
        // Waiting through ForInput lets the pacer sleep until input, whereas the NextFrame loop in
        // PollRoutine keeps it waking to poll.
        co_await Wait::ForInput([] { return Input::PointerPressed(); });
        movedAt = Time::TimeAsDouble();
        block.SetPosition(block.Position() + glm::vec3(0.5f, 0.0f, 0.0f));
    }
    Routine PollRoutine()
    {
        while (true)
            co_await Wait::NextFrame();
    }
    // Empty until a routine has moved the block, which tells "not resumed yet" from any real time.
    std::optional<double> movedAt;
};

struct PacedScene {
    PacedScene()
    {
        GameObject::Create("Camera").AddComponent<Camera>();
        block = &GameObject::Create("Block").transform();
        block->SetPosition({0, 0, 10});
        block->gameObject().AddComponent<MeshRenderer>(Mesh::BevelledCube(),
                                                       std::make_shared<Material>(Material::LitShader));
        waiter = &GameObject::Create("Waiter").AddComponent<Waiter>();
    }

    struct Run {
        int frames = 0;
        int drawn = 0;
        bool waitsForInput = false;  // the pacer asked to sleep until input
        std::vector<double> sleeps;  // the waits longer than a frame
    };
    // Advances game time by at most the given seconds. A wait of 1.5 s becomes a single frame with
    // a delta of 1.5 s, so a long sleep costs one turn of the loop.
    Run RunFor(double seconds)
    {
        Run run;
        const double end = Time::TimeAsDouble() + seconds;
        double wait = Period;
        // A frame runs only if it ends within the time asked for; the epsilon keeps accumulated
        // rounding from dropping the last one.
        while (Time::TimeAsDouble() + wait <= end + Time::Epsilon) {
            engine.Frame(static_cast<float>(wait));
            ++run.frames;
            run.drawn += renderer.DrewLastFrame() ? 1 : 0;
            wait = pacer.NextFrameIn(engine, Period);
            // Must be tested before the wait is used: Forever is a marker, not a length to record
            // as a sleep or pass on as a delta.
            if (wait == FramePacer::Forever) {
                run.waitsForInput = true;
                break;
            }
            if (wait > Period)
                run.sleeps.push_back(wait);
        }
        return run;
    }

    // The engine comes first because the renderer is fetched from it and the constructor's body
    // creates objects in it.
    Engine engine;
    Renderer& renderer = engine.Service<Renderer>();
    FramePacer pacer;
    Transform* block = nullptr;
    Waiter* waiter = nullptr;
};
}

TEST(FramePacer, AStillSceneSleepsUntilInputAfterAFewQuietFrames)
{
    PacedScene scene;
    // Ten seconds at full rate would be about 600 frames, so the run has to end early, by the
    // pacer's own request.
    const PacedScene::Run run = scene.RunFor(10.0);
    EXPECT_TRUE(run.waitsForInput);
    // The first frame is drawn, then come the quiet ones before the loop trusts that nothing moves.
    EXPECT_EQ(run.frames, 1 + FramePacer::QuietFramesBeforeSleep);
    EXPECT_EQ(run.drawn, 1);
}

TEST(FramePacer, ADelaySleepsUntilItsEndAndTheChangeIsDrawnThen)
{
    PacedScene scene;
    scene.waiter->StartRoutine(scene.waiter->WaitThenMoveRoutine(2.0f, *scene.block));
    const PacedScene::Run run = scene.RunFor(10.0);
    ASSERT_TRUE(scene.waiter->movedAt);
    EXPECT_NEAR(*scene.waiter->movedAt, 2.0, Period);
    EXPECT_EQ(run.drawn, 2) << "the first frame and the one that moved the block";
    // Leaves room for one stretch of quiet frames before the delay is slept through and another
    // after the move. Running every frame would take about 120 for the two seconds alone.
    EXPECT_LT(run.frames, 4 + 2 * FramePacer::QuietFramesBeforeSleep);
    EXPECT_TRUE(run.waitsForInput);
}

TEST(FramePacer, WhatMovesOnScreenRunsEveryFrameAndWhatWaitsIsWokenFor)
{
    struct Case {
        const char* name;
        std::function<void(PacedScene&)> start;
        int minDrawn;       // frames drawn while it moves (a second at the frame rate is 60)
        double firstSleep;  // the first long wait asked for; 0: none before the end
    };
    // The drawn minimums are the moving time at 60 frames a second, less one for rounding: 1 s
    // gives 59, 0.5 s gives 29, and two moves of 0.5 s give 59 again. The last row moves an object
    // without a renderer, so only the scene's first frame has to be drawn.
    const Case cases[] = {
        {"a tween moves the block for a second", [](PacedScene& s) { Tweens::MoveX(*s.block, 2.0f, 1.0f); }, 59, 0.0},
        {"a tween delayed by 1.5 s", [](PacedScene& s) { Tweens::MoveX(*s.block, 2.0f, 0.5f).SetDelay(1.5f); }, 29,
         1.5},
        {"a sequence pausing for a second between two moves",
         [](PacedScene& s) {
             Tweens::Sequence()
                 .Append(Tweens::MoveX(*s.block, 1.0f, 0.5f))
                 .AppendInterval(1.0f)
                 .Append(Tweens::MoveX(*s.block, 2.0f, 0.5f));
         },
         59, 1.0},
        {"a tween moving something that is not drawn",
         [](PacedScene& s) { Tweens::MoveX(s.waiter->transform(), 2.0f, 2.0f); }, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacedScene scene;
        c.start(scene);
        const PacedScene::Run run = scene.RunFor(4.0);
        EXPECT_GE(run.drawn, c.minDrawn);
        // Frames that draw nothing are limited to about three quiet stretches, enough for the
        // start, a pause and the end.
        EXPECT_LT(run.frames, run.drawn + 3 * FramePacer::QuietFramesBeforeSleep + 3) << "quiet frames are few";
        EXPECT_TRUE(run.waitsForInput) << "once it is over, only input wakes the scene";
        if (c.firstSleep > 0.0) {
            ASSERT_FALSE(run.sleeps.empty());
            // Measured from the last quiet frame, which comes a few frames after the start.
            EXPECT_NEAR(run.sleeps.front(), c.firstSleep - FramePacer::QuietFramesBeforeSleep * Period, 2 * Period);
        }
    }
}

TEST(FramePacer, AHeldPointerOrKeyAndPollingRoutinesKeepTheSceneAwake)
{
    {
        SCOPED_TRACE("a held pointer: a hold is timed");
        PacedScene scene;
        Input::InjectPointerDown({10, 10});
        // No release is injected until the run is over, so the pointer counts as held for the
        // whole second.
        const PacedScene::Run run = scene.RunFor(1.0);
        EXPECT_GE(run.frames, 59);
        EXPECT_TRUE(run.sleeps.empty());
        // Input is reached through static calls, not through the scene, so the hold is ended here
        // rather than left for the next block.
        Input::InjectPointerUp({10, 10});
    }
    {
        SCOPED_TRACE("a held key");
        PacedScene scene;
        Input::InjectKey(Input::Key::Space, true);
        EXPECT_GE(scene.RunFor(1.0).frames, 59);
        Input::InjectKey(Input::Key::Space, false);
    }
    {
        SCOPED_TRACE("a routine that tests something every frame runs a few times a second");
        PacedScene scene;
        scene.waiter->StartRoutine(scene.waiter->PollRoutine());
        const PacedScene::Run run = scene.RunFor(10.0);
        // The pacer cannot know when a polling routine will act, so it may neither wait for input
        // nor run at full rate, which would be about 600 frames here.
        EXPECT_FALSE(run.waitsForInput);
        ASSERT_FALSE(run.sleeps.empty());
        for (double sleep : run.sleeps)
            EXPECT_DOUBLE_EQ(sleep, FramePacer::PollInterval);
        EXPECT_LT(run.frames, 10.0 / FramePacer::PollInterval + 2 * FramePacer::QuietFramesBeforeSleep);
    }
}

TEST(FramePacer, ASnappingTweenIsDrawnStepByStepWithSleepsBetween)
{
    PacedScene scene;
    // Two units in two seconds, shown in eight steps of a quarter.
    Tweens::MoveX(*scene.block, 2.0f, 2.0f).SetEase(Ease::Linear).SetSnapping(0.25f);
    const PacedScene::Run run = scene.RunFor(4.0);
    EXPECT_FLOAT_EQ(scene.block->Position().x, 2.0f);
    // Eight steps and the scene's first frame make nine drawn frames; the limits allow one either
    // way.
    EXPECT_GE(run.drawn, 8);
    EXPECT_LE(run.drawn, 10) << "a step is drawn once";
    // With nothing else moving, each step costs only the frame that shows it.
    EXPECT_LE(run.frames, run.drawn + 3 * FramePacer::QuietFramesBeforeSleep) << "the start and the end only";
    ASSERT_FALSE(run.sleeps.empty());
    // At one unit a second, a quarter step falls due every 0.25 s, so a clearly longer sleep would
    // miss one. The extra period allows for steps landing between frames.
    for (double sleep : run.sleeps)
        EXPECT_LT(sleep, 0.25 + Period) << "no step is slept through";
    EXPECT_TRUE(run.waitsForInput);
}

TEST(FramePacer, ASmoothTweenThatShowsNothingAddsNoFramesToTheSteps)
{
    PacedScene scene;
    Tweens::MoveX(*scene.block, 2.0f, 2.0f).SetEase(Ease::Linear).SetSnapping(0.25f);
    // Moves something that is not drawn, smoothly, for longer.
    Tweens::MoveX(scene.waiter->transform(), 2.0f, 3.0f).SetEase(Ease::Linear);
    const PacedScene::Run run = scene.RunFor(4.0);
    EXPECT_GE(run.drawn, 8);
    EXPECT_LE(run.drawn, 10);
    // One quiet stretch more than with the snapping tween alone, because the smooth tween ends a
    // second later and so has an end of its own.
    EXPECT_LE(run.frames, run.drawn + 4 * FramePacer::QuietFramesBeforeSleep) << "starts and ends only";
    EXPECT_TRUE(run.waitsForInput);
}

TEST(FramePacer, TheEndOfATweenThatShowsNothingWakesWhatWaitsOnIt)
{
    PacedScene scene;
    std::optional<double> endedAt;
    // Moving the block from the callback makes the end visible twice: in the recorded time and in
    // the count of drawn frames.
    Tweens::MoveX(scene.waiter->transform(), 2.0f, 2.0f).OnComplete([&] {
        endedAt = Time::TimeAsDouble();
        scene.block->SetPosition(scene.block->Position() + glm::vec3(0.5f, 0.0f, 0.0f));
    });
    const PacedScene::Run run = scene.RunFor(4.0);
    ASSERT_TRUE(endedAt);
    EXPECT_NEAR(*endedAt, 2.0, 2 * Period);
    EXPECT_EQ(run.drawn, 2) << "the first frame and the one the end moved the block in";
    EXPECT_TRUE(run.waitsForInput);
}

TEST(FramePacer, ARoutineWaitingForInputLetsTheSceneSleepAndInputResumesIt)
{
    PacedScene scene;
    scene.waiter->StartRoutine(scene.waiter->MoveOnPressRoutine(*scene.block));
    EXPECT_TRUE(scene.RunFor(2.0).waitsForInput);
    EXPECT_FALSE(scene.waiter->movedAt);
    Input::InjectPointerDown({10, 10});
    // RunFor stopped at the request for input, so this frame is run by hand. It alone must see the
    // press, resume the routine and draw the moved block.
    scene.engine.Frame(static_cast<float>(Period));
    EXPECT_TRUE(scene.waiter->movedAt) << "resumed in the frame the press came in";
    EXPECT_TRUE(scene.renderer.DrewLastFrame());
    Input::InjectPointerUp({10, 10});
    scene.engine.Frame(static_cast<float>(Period));
}
