#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "devtools/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "input/GestureRecognizer.h"
#include "scene/GameScene.h"
#include "screens/GameCanvas.h"

// The built-in player's games on the fixed-step clock: the goal is at least 2,000 simulated seconds
// per wall second on one core (a frame of 1/60 s in under about 8 microseconds).
static void BM_AutoPlayFrames(benchmark::State& state)
{
    Log::SetQuiet(true);
    Random::Seed(1);
    Engine engine;
    engine.Service<UiSystem>();
    const GameScene::Objects scene = GameScene::Build();
    AutoPlayer player(scene, {1000000, 1, state.range(0) != 0, {}});
    for (auto _ : state) {
        player.BeforeFrame();
        engine.Frame();
        player.AfterFrame(0.0);
    }
    state.counters["sim_speed"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * engine.FixedStep(), benchmark::Counter::kIsRate);
    state.counters["games"] = player.GamesPlayed();
    Log::SetQuiet(false);
}
BENCHMARK(BM_AutoPlayFrames)->Arg(0)->Arg(1)->ArgName("invariants")->Iterations(200000);

// Headless frames with nothing moving: the menu at rest, and a game waiting for the player's gesture.
// What these cost is the floor under every frame of an autoplay run.
[[gnu::noinline]] static void RestingFrames(Engine& engine, benchmark::State& state)
{
    for (auto _ : state)
        engine.Frame();
}

static void BM_RestingFrame(benchmark::State& state)
{
    Log::SetQuiet(true);
    Random::Seed(1);
    Engine engine;
    engine.Service<UiSystem>();
    const GameScene::Objects scene = GameScene::Build();
    engine.RunUntil([&] { return scene.hud->IsPreparedToMenu(); }, 60.0f);
    if (state.range(0) != 0) {
        UiDriver::Click("StartButton");
        engine.RunUntil([&] { return scene.gestures->Recognizing(); }, 60.0f);
    }
    engine.Advance(5.0f);
    RestingFrames(engine, state);
    Log::SetQuiet(false);
}
BENCHMARK(BM_RestingFrame)->Arg(0)->Arg(1)->ArgName("playing");

int main(int argc, char** argv) { return RunBenchmarksWithGameData(argc, argv); }
