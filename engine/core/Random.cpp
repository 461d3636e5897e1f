#include "engine/core/Random.h"

std::uint64_t Random::_seed = 1;

std::mt19937_64& Random::Engine()
{
    static std::mt19937_64 engine(_seed);
    return engine;
}

void Random::Seed(std::uint64_t seed)
{
    _seed = seed;
    Engine().seed(seed);
}

std::uint64_t Random::CurrentSeed() { return _seed; }

std::uint64_t Random::Below(std::uint64_t bound)
{
    // Rejection sampling: exact uniformity, no modulo bias.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t draw = Engine()();
    while (draw >= limit)
        draw = Engine()();
    return draw % bound;
}

float Random::Value()
{
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come out and every step is a float exactly.
    constexpr std::uint64_t steps = 1u << 24;
    return static_cast<float>(static_cast<double>(Below(steps + 1)) / static_cast<double>(steps));
}

int Random::Range(int a, int b)
{
    if (b <= a)
        return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }
