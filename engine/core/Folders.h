#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The game's folders. Built from source, the read-only assets folder sits next to the executable
// (<exe dir>/assets, or the folder the game's assets variable names) and the per-user writable folder
// is SDL's preference path for the game's name. Installed (no assets folder beside the executable, the
// installed one present), it follows the XDG base directories: the assets from the installation's
// folder, the player's files in $XDG_DATA_HOME/<installed name>, the screenshots in the user's pictures
// folder; a record left in the preference path by an older build is moved there once. `--data-dir`
// wins over both. Folders are made when first asked for.
class Folders {
public:
    // Who the folders belong to, as the game names itself: the per-user folder's name and the
    // environment variable that may name the assets folder (none when empty). Reset keeps them.
    static void SetApplication(std::string name, std::string assetsVariable);
    // Where an installed copy keeps its assets, the name of its folders under the XDG homes, and the
    // game's record file, which goes first when an older build's files are moved there. Unset (empty),
    // the game always runs as built. Reset keeps them.
    static void SetInstallation(std::filesystem::path assets, std::string name, std::string recordFile);
    // Replaces the executable's folder (tests); empty goes back to SDL's base path.
    static void SetExecutableFolder(std::filesystem::path folder);

    // True when the game runs from its installation rather than from a build folder.
    static bool Installed();

    static std::filesystem::path AssetsFolder();
    // Replaces the assets folder for the run (tests); an empty path goes back to the default.
    static void SetAssetsFolder(std::filesystem::path folder);
    // The whole file at AssetsFolder()/relative, or nullopt when it is missing, can not be read, is not a
    // regular file (a FIFO, a link to a device) or is larger than the content limit; `problem` (when
    // given) then receives why, naming the file.
    static std::optional<std::string> ReadAssetFile(const std::filesystem::path& relative,
                                                    std::string* problem = nullptr);

    // Made if missing. When there is no home to put it in, a folder of the game's name in the working
    // folder is used and that is logged as an error. Fails with "The application has no name for its
    // folders" before SetApplication.
    static std::filesystem::path PersistentFolder();
    // `--data-dir DIR`: the writable folder for the run, made if missing; empty goes back to the default.
    static void SetPersistentFolder(std::filesystem::path folder);
    // Where the screenshot key saves its pictures, made if missing: the game's folder in the user's
    // pictures folder when installed, else "screenshots" in the persistent folder.
    static std::filesystem::path ScreenshotsFolder();

    // The XDG homes as the environment gives them now: $XDG_DATA_HOME when absolute, else
    // $HOME/.local/share (empty without either); the pictures folder from user-dirs.dirs in the config
    // home, else $HOME/Pictures.
    static std::filesystem::path DataHome();
    static std::filesystem::path PicturesHome();
    // The XDG_PICTURES_DIR line of a user-dirs.dirs file, "$HOME" replaced; nullopt when it has none
    // or names no absolute folder.
    static std::optional<std::filesystem::path> PicturesLine(const std::string& userDirs,
                                                             const std::filesystem::path& home);

    // Moves every entry of `from` that `to` lacks into `to`, the record first, each by one rename
    // (across file systems: an atomic, durable copy, then the old one removed), and removes `from` once
    // empty. Returns the names moved; what could not be moved stays where it was and is logged.
    static std::vector<std::string> MoveMissing(const std::filesystem::path& from, const std::filesystem::path& to,
                                                const std::string& first);

    // Forgets both overrides and the kept paths (tests).
    static void Reset();
};
