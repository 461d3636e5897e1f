/*
 * Times single engine frames under routines, tweens or a mixed load, and reports how many heap
 * allocations happen inside them. The global new and delete are replaced so that allocations raise
 * one shared counter. Each benchmark creates its own Engine, fills it through the Start functions
 * and passes it to RunFrames, which runs a few untimed frames and then reads the counter on both
 * sides of each timed one. The loads are endless, so the work stays the same however many
 * iterations the library chooses.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

// Every heap allocation of this program goes through these, so a frame's allocations can be counted.
namespace {
std::atomic<std::size_t> allocationCount{0};

// Asks malloc for at least one byte, because malloc(0) may return null while operator new must
// return a real pointer or throw.
void* Allocate(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 40
// bytes aligned to 64 give (40 + 63) / 64 * 64 = 64. A size of 0 rounds to 0 and is replaced by
// one full alignment unit.
void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded ? rounded : align))
        return memory;
    throw std::bad_alloc();
}
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// Memory from both malloc and aligned_alloc goes back through free, so these forms can ignore the
// size and the alignment. They must stay paired with the operators above.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

struct Host : Component {};

// Something with per-frame work, as the game's pieces have.
struct Spinner : Component {
    float angle = 0.0f;
    void Update() override
    {
        angle += 1.0f;
        // Makes the compiler treat the angle as used, so the addition is not optimised away.
        benchmark::DoNotOptimize(angle);
    }
};

Routine EveryFrame()
{
    for (;;)
        co_await Wait::NextFrame();
}

Routine EveryDelay(float seconds)
{
    for (;;)
        co_await Wait::Seconds(seconds);
}

// Even indices resume each frame and odd ones sleep. For odd i the delay runs from 0.06 s (i = 1)
// to 0.54 s (i = 49) and then repeats, so the sleepers do not all wake in the same frame.
void StartRoutines(Host& host, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            host.StartRoutine(EveryFrame());
        else
            host.StartRoutine(EveryDelay(0.05f + 0.01f * static_cast<float>(i % 50)));
    }
}

void StartTweens(int count)
{
    // Each tween lasts a millisecond longer than the one before, 0.5 s to 1.499 s for a count of
    // 1000, which spreads their turning points over many frames.
    for (int i = 0; i < count; ++i) {
        GameObject& object = GameObject::Create("tweened");
        Tweens::LocalMoveY(object.transform(), 1.0f, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

// Endless sequences like the pieces' idle animations: a pulse, a callback, a pause.
void StartSequences(int count)
{
    for (int i = 0; i < count; ++i) {
        Transform& transform = GameObject::Create("pulsing").transform();
        Sequence sequence = Tweens::Sequence();
        // The callback's capture refers to the Transform itself, not to the loop's local name, so
        // it remains usable after the iteration for as long as the object lives.
        sequence.Append(Tweens::Scale(transform, 1.0f, 0.2f).SetEase(Ease::OutCirc).SetLoops(2, LoopType::Yoyo))
            .InsertCallback(0.0f, [&transform] { benchmark::DoNotOptimize(transform); })
            .AppendInterval(0.1f * static_cast<float>(i % 10))
            .SetLoops(-1);
    }
}

// Runs frames while timing them, and reports the heap allocations made inside the frames.
void RunFrames(benchmark::State& state, Engine& engine)
{
    engine.RunFrames(3);  // whatever was started has taken its first steps
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Read right beside the frame, so allocations made by the benchmark library between
        // iterations stay out of the sum.
        const std::size_t before = allocationCount.load(std::memory_order_relaxed);
        engine.Frame();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    // kAvgIterations divides the sum by the iterations: 50 allocations in 1,000 frames show as
    // 0.05.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Routines(benchmark::State& state)
{
    Engine engine;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    StartRoutines(host, static_cast<int>(state.range(0)));
    RunFrames(state, engine);
}
BENCHMARK(BM_Routines)->Arg(1000);

void BM_Tweens(benchmark::State& state)
{
    Engine engine;
    StartTweens(static_cast<int>(state.range(0)));
    RunFrames(state, engine);
}
BENCHMARK(BM_Tweens)->Arg(1000);

void BM_SteadyFrame(benchmark::State& state)
{
    Engine engine;
    for (int i = 0; i < 200; ++i)
        GameObject::Create("spinner").AddComponent<Spinner>();
    Host& host = GameObject::Create("host").AddComponent<Host>();
    StartRoutines(host, 1000);
    StartTweens(1000);
    StartSequences(100);
    RunFrames(state, engine);
}
// A steady scene: 200 components with Update, 1,000 routines, 1,000 tweens and 100 endless sequences,
// nothing starting or ending. The goal is zero heap allocations per frame.
BENCHMARK(BM_SteadyFrame);

}

BENCHMARK_MAIN();
