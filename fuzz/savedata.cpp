#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SaveData.h"

// The save-data library's keyed writes, as the settings and the record make them, over whatever file the
// player's folder holds: every save succeeds (a file that can not be read is kept aside and made again),
// reads back what it wrote, and never makes a file far larger than the one it found.
namespace {
const char* const Keys[] = {"soundplaytype", "vibration",    "clouddir", "developerpage",   "bestscore", "totalscore",
                            "skins",         "selectedskin", "level",    "collectedblocks", "version"};

bool Utf8(const std::string& text)
{
    try {
        nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A memory-backed folder: each write is flushed, and a disk would make every run a wait.
    static const std::filesystem::path folder =
        std::filesystem::path("/dev/shm") / ("quarrion-fuzz-savedata-" + std::to_string(::getpid()));
    static const bool quiet = (Log::SetSink([](Log::Level, std::string_view) {}), true);
    (void)quiet;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeBool() ? "settings.json" : "quarrion_saved_game.json";
    const std::string found = input.ConsumeRandomLengthString(size);
    std::ofstream(folder / name, std::ios::binary) << found;
    const SaveData save(folder);
    for (int writes = 0; writes < 8 && input.remaining_bytes() > 0; ++writes) {
        const std::string key =
            input.ConsumeBool() ? std::string(Keys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Keys) - 1)])
                                : input.ConsumeRandomLengthString(64);
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const std::int32_t value = input.ConsumeIntegral<std::int32_t>();
            if (!save.SaveInt(name, key, value))
                __builtin_trap();
            if (Utf8(key) && save.LoadInt(name, key) != value)
                __builtin_trap();
            break;
        }
        case 1: {
            const std::string value = input.ConsumeRandomLengthString(256);
            if (!save.SaveString(name, key, value))
                __builtin_trap();
            if (Utf8(key) && Utf8(value) && save.LoadString(name, key) != value)
                __builtin_trap();
            break;
        }
        default: {
            std::vector<std::string> value(input.ConsumeIntegralInRange(0, 4));
            bool sound = Utf8(key);
            for (std::string& element : value) {
                element = input.ConsumeRandomLengthString(32);
                sound = sound && Utf8(element);
            }
            if (!save.SaveStrings(name, key, value))
                __builtin_trap();
            if (sound && save.LoadStrings(name, key) != value)
                __builtin_trap();
        }
        }
        // What was found is indented at most 32 levels deep when written again, plus the keys written.
        if (std::filesystem::file_size(folder / name) > 70 * found.size() + 8192)
            __builtin_trap();
    }
    return 0;
}
