#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The game's folders: the read-only data folder next to the executable (<exe dir>/data, or
// QUARRION_DATA_DIR) and the per-user writable folder (SDL's preference path for "Quarrion", or the
// `--data-dir` folder), made when first asked for.
class Folders {
public:
    static std::filesystem::path DataFolder();
    // Replaces the data folder for the run (tests); an empty path goes back to the default.
    static void SetDataFolder(std::filesystem::path folder);
    // The whole file at DataFolder()/relative, or nullopt when it can not be read.
    static std::optional<std::string> ReadDataFile(const std::filesystem::path& relative);

    // Made if missing. When SDL has no preference path (no home), a "Quarrion" folder in the working
    // folder is used and that is logged as an error.
    static std::filesystem::path PersistentFolder();
    // `--data-dir DIR`: the writable folder for the run, made if missing; empty goes back to the default.
    static void SetPersistentFolder(std::filesystem::path folder);

    // Forgets both overrides and the kept paths (tests).
    static void Reset();
};
