// The bounded JSON reader on the long lists a file from outside may hold (a leaderboard of many players,
// a record or a scenario grown by hand): its time must grow in proportion to the text. The per-item time
// ("per_item", in seconds) of 100,000 and 200,000 objects must stay alike; numbers are the yardstick.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/JsonText.h"

namespace {
std::string ListOf(long count, bool objects)
{
    std::string text = "[";
    for (long i = 0; i < count; ++i) {
        if (i > 0)
            text += ",";
        text += objects ? "{\"id\": " + std::to_string(i) + "}" : std::to_string(i);
    }
    return text + "]";
}

void Parse(benchmark::State& state, bool objects)
{
    const std::string text = ListOf(state.range(0), objects);
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonText::Parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Seconds per item: alike for every length when the reader is linear.
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_JsonArrayOfObjects(benchmark::State& state) { Parse(state, true); }
void BM_JsonArrayOfNumbers(benchmark::State& state) { Parse(state, false); }
}

BENCHMARK(BM_JsonArrayOfObjects)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonArrayOfNumbers)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
