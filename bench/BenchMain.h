#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameIdentity.h"

// The main of a benchmark program that needs the game's assets folder (fonts, texts, skins).
inline int RunBenchmarksWithGameData(int argc, char** argv)
{
    GameIdentity::Apply();
    // Benchmarks live one folder below the game, so the assets folder is the parent's.
    if (!std::getenv(GameIdentity::AssetsVariable))
        if (char* base = SDL_GetBasePath()) {
            const std::string data = (std::filesystem::path(base).parent_path().parent_path() / "assets").string();
            SDL_free(base);
            setenv(GameIdentity::AssetsVariable, data.c_str(), 0);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
