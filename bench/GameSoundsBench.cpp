#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "feedback/GameSounds.h"

namespace {
// What start-up pays once a run for the game's effects and menu tune.
void BM_GameSoundsBuild(benchmark::State& state)
{
    for (auto _ : state) {
        GameSounds::Clips clips = GameSounds::Build();
        benchmark::DoNotOptimize(clips.menuMusic->Samples().data());
    }
}
BENCHMARK(BM_GameSoundsBuild)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
