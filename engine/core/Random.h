#pragma once
#include <cstdint>
#include <random>

// The one global uniform random source. Every random choice of the game goes through it, in order,
// so a seed replays a game exactly. The mappings below are our own (not the standard distributions,
// whose results differ between standard libraries) so that a seed means the same on every platform.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();

    // Float in [0, 1], both ends included.
    static float Value();
    // Integer in [a, b), b excluded; returns a when b <= a.
    static int Range(int a, int b);
    // Float in [a, b], both ends included.
    static float Range(float a, float b);

private:
    static std::uint64_t Below(std::uint64_t bound);
    static std::mt19937_64& Engine();
    static std::uint64_t _seed;
};
