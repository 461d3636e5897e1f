#include "engine/core/Random.h"

#include <sstream>

namespace {
// Keeps the looks' stream apart from the game's for the same seed.
constexpr std::uint64_t LooksSalt = 0x9E3779B97F4A7C15ull;
}

std::uint64_t Random::_seed = 1;

RandomStream& Random::Game()
{
    static RandomStream stream(_seed);
    return stream;
}

RandomStream& Random::Looks()
{
    static RandomStream stream(_seed ^ LooksSalt);
    return stream;
}

void Random::Seed(std::uint64_t seed)
{
    _seed = seed;
    Game().Seed(seed);
    Looks().Seed(seed ^ LooksSalt);
}

std::uint64_t Random::CurrentSeed() { return _seed; }

std::uint64_t RandomStream::Below(std::uint64_t bound)
{
    // Rejection sampling: exact uniformity, no modulo bias.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t draw = _engine();
    while (draw >= limit)
        draw = _engine();
    return draw % bound;
}

float RandomStream::Value()
{
    // 2^24 + 1 equally likely steps, so both 0 and 1 can come out and every step is a float exactly.
    constexpr std::uint64_t steps = 1u << 24;
    return static_cast<float>(static_cast<double>(Below(steps + 1)) / static_cast<double>(steps));
}

int RandomStream::Range(int a, int b)
{
    if (b <= a)
        return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
}

float RandomStream::Range(float a, float b) { return a + (b - a) * Value(); }

std::string RandomStream::State() const
{
    // The standard fixes the engine's text form, so a state written by one build reads in any other.
    std::ostringstream text;
    text << _engine;
    return std::move(text).str();
}

bool RandomStream::SetState(const std::string& state)
{
    std::istringstream text(state);
    std::mt19937_64 engine;
    text >> engine;
    if (text.fail())
        return false;
    text >> std::ws;
    if (!text.eof())
        return false;
    _engine = engine;
    return true;
}
