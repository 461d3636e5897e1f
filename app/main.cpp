#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
void PrintUsage()
{
    std::cout << "Usage: quarrion [--headless] [--frames N] [--seed S]\n"
                 "  --headless   run the game loop with the fixed-step clock and no window\n"
                 "  --frames N   stop after N frames\n"
                 "  --seed S     seed the random source\n";
}
}

int main(int argc, char** argv)
{
    bool headless = false;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "quarrion: " << arg << " needs " << what << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames") {
            frames = std::strtol(next("a frame count").c_str(), nullptr, 10);
        } else if (arg == "--seed") {
            Random::Seed(std::strtoull(next("a seed").c_str(), nullptr, 10));
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::cerr << "quarrion: unknown option " << arg << "\n";
            PrintUsage();
            return 2;
        }
    }
    if (!headless) {
        std::cerr << "quarrion: the window needs a display; run `quarrion --headless --frames N` instead\n";
        return 1;
    }
    Engine engine;
    const long count = frames < 0 ? 600 : frames;
    for (long i = 0; i < count; ++i)
        engine.Frame();
    Log::Info("Ran " + std::to_string(count) + " frames");
    return 0;
}
