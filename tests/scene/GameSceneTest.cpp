#include "scene/GameScene.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "input/GestureRecognizer.h"
#include "screens/GameCanvas.h"
#include "tests/support/AllocationCounter.h"

namespace {
// The real loop headless: the game's scene, the UI and the renderer building its frames without GL.
struct GameSceneTest : ::testing::Test {
    GameSceneTest()
    {
        Random::Seed(3);
        UiSystem& ui = engine.Service<UiSystem>();
        engine.Service<Renderer>().SetUiSource([&ui] { return &ui.DrawList(); });
        scene = GameScene::Build();
    }
    // Frames in which no routine and no tween started; each must allocate nothing.
    void ExpectQuietFramesAllocateNothing(int frames)
    {
        auto& tweens = engine.Service<TweenManager>();
        int quiet = 0;
        for (int i = 0; i < frames; ++i) {
            const auto routines = engine.Routines().StartedCount();
            const auto made = tweens.AddedCount();
            AllocationCounter counter;
            engine.Frame();
            if (routines != engine.Routines().StartedCount() || made != tweens.AddedCount())
                continue;
            ++quiet;
            EXPECT_EQ(counter.Count(), 0) << "frame " << Time::FrameCount();
        }
        // Idle animations start things now and then, but most frames are quiet.
        EXPECT_GT(quiet, frames / 2);
    }
    Engine engine;
    GameScene::Objects scene;
};
}

TEST_F(GameSceneTest, FramesInWhichNothingStartsOrEndsAllocateNothing)
{
    ASSERT_TRUE(engine.RunUntil([this] { return scene.hud->IsPreparedToMenu(); }, 60.0f));
    engine.Advance(5.0f);
    {
        SCOPED_TRACE("in the menu");
        ExpectQuietFramesAllocateNothing(300);
    }

    ASSERT_TRUE(UiDriver::Click("StartButton"));
    ASSERT_TRUE(engine.RunUntil([this] { return scene.gestures->Recognizing(); }, 60.0f));
    engine.Advance(5.0f);
    SCOPED_TRACE("in a game waiting for a gesture");
    ExpectQuietFramesAllocateNothing(300);
}
