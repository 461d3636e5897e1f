#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The game's folders: the read-only assets folder next to the executable (<exe dir>/assets, or the
// folder the game's assets variable names) and the per-user writable folder (SDL's preference path for
// the game's name, or the `--data-dir` folder), made when first asked for.
class Folders {
public:
    // Who the folders belong to, as the game names itself: the per-user folder's name and the
    // environment variable that may name the assets folder (none when empty). Reset keeps them.
    static void SetApplication(std::string name, std::string assetsVariable);

    static std::filesystem::path AssetsFolder();
    // Replaces the assets folder for the run (tests); an empty path goes back to the default.
    static void SetAssetsFolder(std::filesystem::path folder);
    // The whole file at AssetsFolder()/relative, or nullopt when it is missing, can not be read, is not a
    // regular file (a FIFO, a link to a device) or is larger than the content limit; `problem` (when
    // given) then receives why, naming the file.
    static std::optional<std::string> ReadAssetFile(const std::filesystem::path& relative, std::string* problem = nullptr);

    // Made if missing. When SDL has no preference path (no home), a folder of the game's name in the
    // working folder is used and that is logged as an error. Fails with "The application has no name
    // for its folders" before SetApplication.
    static std::filesystem::path PersistentFolder();
    // `--data-dir DIR`: the writable folder for the run, made if missing; empty goes back to the default.
    static void SetPersistentFolder(std::filesystem::path folder);

    // Forgets both overrides and the kept paths (tests).
    static void Reset();
};
