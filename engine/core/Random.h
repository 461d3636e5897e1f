#pragma once
#include <cstdint>
#include <random>
#include <string>

// A uniform random source with our own mappings (not the standard distributions, whose results differ
// between standard libraries), so that a seed means the same on every platform.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 1) : _engine(seed) {}

    void Seed(std::uint64_t seed) { _engine.seed(seed); }
    // Float in [0, 1], both ends included.
    float Value();
    // Integer in [a, b), b excluded; returns a when b <= a.
    int Range(int a, int b);
    // Float in [a, b], both ends included.
    float Range(float a, float b);

    // The whole state as text, and back: a stream set to a state goes on exactly as the one it was taken from.
    std::string State() const;
    // False (and the stream unchanged) for text that is not such a state.
    bool SetState(const std::string& state);

private:
    std::uint64_t Below(std::uint64_t bound);
    std::mt19937_64 _engine;
};

// The one global uniform random source. Every random choice of the game goes through it, in order,
// so a seed replays a game exactly.
class Random {
public:
    // Seeds the game's stream and the looks' stream.
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();

    static float Value() { return Game().Value(); }
    static int Range(int a, int b) { return Game().Range(a, b); }
    static float Range(float a, float b) { return Game().Range(a, b); }

    // The stream of the game's choices (blocks, cells, figures, powers' effects): its state is part of
    // a saved game.
    static RandomStream& Game();
    // How things look and idle (a block's colour drift, a skin's idle motion, shakes) draws from a
    // stream of its own, seeded from the same seed: such draws depend on how long things have been on
    // screen, and must never shift what the board does next.
    static RandomStream& Looks();

private:
    static std::uint64_t _seed;
};
