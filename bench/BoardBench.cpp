#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "board/Platform.h"
#include "content/BoardLayout.h"
#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "screens/MessageCanvas.h"

namespace {
// Benchmarks live one folder below the game: read the game's assets folder.
void UseGameAssetsFolder()
{
    const std::filesystem::path below = Folders::AssetsFolder();
    if (!std::filesystem::exists(below / LocalizationManager::DefaultFilename))
        Folders::SetAssetsFolder(below.parent_path().parent_path() / "assets");
}

// A board in a headless scene: every cell but the voxel's and one lane filled, kinds mixed.
struct FullBoard {
    Engine engine;
    Platform* platform = nullptr;

    FullBoard()
    {
        Log::SetQuiet(true);
        UseGameAssetsFolder();
        Random::Seed(1);
        GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        GameObject::Create("MessageCanvas").AddComponent<MessageCanvas>();
        platform = &BoardLayout::Build();
        int kind = 0;
        for (Cell* cell : platform->Cells()) {
            const glm::ivec3 at = cell->Position();
            if (!cell->IsEmpty() || at.x == 1)
                continue;
            platform->SilientCreateBlock(static_cast<BlockType>(kind++ % 3), *cell);
        }
        engine.Frame();
    }
};

void WaitFor(Engine& engine, const WaitHandle& handle)
{
    while (handle.IsRunning())
        engine.Frame();
}
}

// The steady per-frame cost of a crowded board: shader values, colour points, bomb pulses, stone marks.
static void BM_FrameOnAFullBoard(benchmark::State& state)
{
    FullBoard board;
    for (auto _ : state)
        board.engine.Frame();
}
BENCHMARK(BM_FrameOnAFullBoard);

// What the game loop asks after every turn.
static void BM_HasMoves(benchmark::State& state)
{
    FullBoard board;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.platform->HasMoves());
}
BENCHMARK(BM_HasMoves);

// The prediction a super power makes for each of the four directions.
static void BM_CalculateBlockMovePops(benchmark::State& state)
{
    FullBoard board;
    Voxel& voxel = board.platform->GetVoxel();
    for (auto _ : state)
        for (const Direction direction : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right})
            benchmark::DoNotOptimize(board.platform->CalculateBlockMovePops(direction, voxel, false, false));
}
BENCHMARK(BM_CalculateBlockMovePops);

// A whole generation turn of the opening figure, from the call to its rebuild, frames included.
static void BM_FigureGeneration(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Log::SetQuiet(true);
        UseGameAssetsFolder();
        GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
        GameObject::Create("MessageCanvas").AddComponent<MessageCanvas>();
        Platform& platform = BoardLayout::Build();
        state.ResumeTiming();
        WaitFor(*engine, platform.GenerateFigure(12));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FigureGeneration)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
