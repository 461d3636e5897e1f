/*
 * Decides where the game reads its assets and where it writes the player's files. Two
 * function-local statics hold the state: one for overrides and found paths, which Reset clears,
 * and one for the application's identity, which Reset leaves alone. The answers follow an order of
 * precedence, with an explicit override first, then the installed layout, then the layout of a
 * build folder. The first request for the persistent folder of an installed game also moves in
 * what the preference path still holds, so the application and installation must be set before it.
 */
#include "engine/core/Folders.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SaveData.h"

namespace {
// An empty path means "not set" in each of these fields, so a default-constructed value is the
// state before any call.
struct FolderState {
    std::filesystem::path data;
    std::filesystem::path persistentOverride;
    std::filesystem::path persistent;  // kept once found
    std::filesystem::path executable;
};

// A function-local static is built on first use, so the order in which other files' statics are
// built does not matter.
FolderState& State()
{
    static FolderState state;
    return state;
}

// Kept apart from FolderState so that Reset can replace that one whole without losing who the game
// is.
struct Application {
    std::string name;
    std::string assetsVariable;
    std::filesystem::path installedAssets;
    std::string installedName;
    std::string recordFile;
};

Application& Owner()
{
    static Application owner;
    return owner;
}

// The path comes back even when it could not be made: the failure is only logged, and the caller
// meets it at its first write. A folder that exists already is no error.
std::filesystem::path MakeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        Log::Error("Can not make the folder " + folder.string() + ": " + error.message());
    return folder;
}

// An unset variable and an empty one read the same. The value is copied at once, since later
// changes to the environment may invalidate getenv's pointer.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// May be empty or relative, so callers test is_absolute before building on it.
std::filesystem::path Home() { return Variable("HOME"); }

// An XDG variable counts only when it names an absolute folder.
std::filesystem::path XdgHome(const char* variable, const char* underHome)
{
    // With XDG_DATA_HOME=data, which is relative, and HOME=/home/u, the result is
    // /home/u/.local/share; with no absolute HOME either, it is empty.
    const std::filesystem::path set = Variable(variable);
    if (set.is_absolute())
        return set;
    const std::filesystem::path home = Home();
    return home.is_absolute() ? home / underHome : std::filesystem::path();
}

std::filesystem::path ExecutableFolder()
{
    if (!State().executable.empty())
        return State().executable;
    // SDL hands over an allocated string, or null when it can not tell. The path copies it before
    // SDL_free; null falls through to the working folder.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path folder(base);
        SDL_free(base);
        return folder;
    }
    return std::filesystem::current_path();
}

bool IsFolder(const std::filesystem::path& folder)
{
    // The error_code form makes a missing or unreachable folder answer false instead of throwing.
    std::error_code ignored;
    return std::filesystem::is_directory(folder, ignored);
}

// Where SDL's preference path put the player's files, worked out without making it.
std::filesystem::path PreferencePath()
{
    // The name appears twice because PersistentFolder gives SDL_GetPrefPath the same name as
    // organisation and as application.
    const std::filesystem::path home = XdgHome("XDG_DATA_HOME", ".local/share");
    return home.empty() ? home : home / Owner().name / Owner().name;
}

// One entry moved by rename; across file systems copied (files durably) and the old one removed.
bool MoveEntry(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    // Only EXDEV, a rename between file systems, can be cured by copying; other errors end the
    // move with the old entry in place.
    if (errno != EXDEV) {
        Log::Error("Can not move " + from.string() + " to " + to.string() + ": " + std::strerror(errno));
        return false;
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(from, error)) {
        std::ifstream file(from, std::ios::binary);
        std::ostringstream bytes;
        // An empty file inserts nothing, which sets the fail bit on bytes and not on file, so it
        // still passes the test below and moves as an empty file.
        bytes << file.rdbuf();
        std::string why;
        if (!file || !SaveData::WriteFileAtomically(to, std::move(bytes).str(), &why)) {
            Log::Error("Can not move " + from.string() + " to " + to.string() + ": " +
                       (why.empty() ? "unreadable" : why));
            return false;
        }
    } else {
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
        if (error) {
            Log::Error("Can not move " + from.string() + " to " + to.string() + ": " + error.message());
            // A half-made copy has to go: MoveMissing skips names that exist in the target, so it
            // would hide the whole original at the next start.
            std::filesystem::remove_all(to, error);
            return false;
        }
    }
    // Comes last, once the new entry is in place. A failure here leaves both copies and still
    // counts as moved.
    std::filesystem::remove_all(from, error);
    return true;
}

// The installed game's folder, with what an older build left in SDL's preference path brought in.
std::filesystem::path InstalledPersistentFolder()
{
    // Without an absolute home the result is empty, which PersistentFolder turns into its
    // working-folder fallback.
    const std::filesystem::path home = XdgHome("XDG_DATA_HOME", ".local/share");
    if (home.empty())
        return {};
    const std::filesystem::path folder = MakeFolder(home / Owner().installedName);
    if (const std::filesystem::path old = PreferencePath(); !old.empty() && IsFolder(old) && old != folder) {
        // The record goes first, so a move cut short keeps it.
        const std::vector<std::string> moved = Folders::MoveMissing(old, folder, Owner().recordFile);
        if (!moved.empty())
            Log::Info("Moved the player's files from " + old.string() + " to " + folder.string());
        // The preference path's parent, named after the game, goes too once nothing is left in it.
        std::error_code ignored;
        // remove refuses a folder that still has entries, and that refusal is the error ignored
        // here.
        std::filesystem::remove(old.parent_path(), ignored);
    }
    return folder;
}
}

std::filesystem::path Folders::AssetsFolder()
{
    // The first of these that is set wins: the override, the environment variable, the
    // installation, the folder beside the executable. The result is not checked for existence.
    if (!State().data.empty())
        return State().data;
    if (const std::string& variable = Owner().assetsVariable; !variable.empty())
        if (const char* folder = std::getenv(variable.c_str()); folder && *folder)
            return folder;
    if (Installed())
        return Owner().installedAssets;
    return ExecutableFolder() / "assets";
}

bool Folders::Installed()
{
    // Asked of the disk at each call, not kept. An assets folder beside the executable wins, so a
    // build folder uses its own assets even where the game is also installed.
    const Application& owner = Owner();
    return !owner.installedAssets.empty() && !IsFolder(ExecutableFolder() / "assets") &&
           IsFolder(owner.installedAssets);
}

// Call before the first PersistentFolder: a path already kept there is not worked out again for a
// new name.
void Folders::SetApplication(std::string name, std::string assetsVariable)
{
    Owner().name = std::move(name);
    Owner().assetsVariable = std::move(assetsVariable);
}

void Folders::SetInstallation(std::filesystem::path assets, std::string name, std::string recordFile)
{
    Owner().installedAssets = std::move(assets);
    Owner().installedName = std::move(name);
    Owner().recordFile = std::move(recordFile);
}

// Changes the answer of Installed at once, but a persistent folder already kept stays until Reset.
void Folders::SetExecutableFolder(std::filesystem::path folder) { State().executable = std::move(folder); }

void Folders::SetAssetsFolder(std::filesystem::path folder) { State().data = std::move(folder); }

std::optional<std::string> Folders::ReadAssetFile(const std::filesystem::path& relative, std::string* problem)
{
    BoundedFile::Result read = BoundedFile::Read(AssetsFolder() / relative, BoundedFile::ContentLimit);
    if (problem)
        *problem = read.missing ? (AssetsFolder() / relative).string() + " is missing" : read.problem;
    // A member is not moved by a plain return, so the move is spelled out to avoid copying the
    // whole file.
    return std::move(read.bytes);
}

std::filesystem::path Folders::PersistentFolder()
{
    FolderState& state = State();
    // The override is never stored in `persistent`, so clearing it brings back the default. It
    // also comes before the name check and the move of older files, and so needs neither.
    if (!state.persistentOverride.empty())
        return MakeFolder(state.persistentOverride);
    // Returning the kept path also keeps the move of older files to one run until Reset.
    if (!state.persistent.empty())
        return state.persistent;
    const std::string& name = Owner().name;
    if (name.empty())
        throw std::logic_error("The application has no name for its folders");
    if (Installed()) {
        state.persistent = InstalledPersistentFolder();
    } else if (char* pref = SDL_GetPrefPath(name.c_str(), name.c_str())) {
        state.persistent = pref;
        SDL_free(pref);
    }
    // Reached with an empty path when the installed game has no absolute home or SDL returned
    // null. The fallback is kept like a found folder, so its error is logged once.
    if (state.persistent.empty()) {
        state.persistent = std::filesystem::current_path() / name;
        Log::Error("No per-user folder (no home): saving in " + state.persistent.string());
    }
    return MakeFolder(state.persistent);
}

void Folders::SetPersistentFolder(std::filesystem::path folder)
{
    State().persistentOverride = std::move(folder);
    if (!State().persistentOverride.empty())
        MakeFolder(State().persistentOverride);
}

std::filesystem::path Folders::ScreenshotsFolder()
{
    // With a folder set for the run, the screenshots stay inside it even for an installed game.
    if (State().persistentOverride.empty() && Installed())
        if (const std::filesystem::path pictures = PicturesHome(); !pictures.empty())
            return MakeFolder(pictures / Owner().name);
    return MakeFolder(PersistentFolder() / "screenshots");
}

std::filesystem::path Folders::DataHome() { return XdgHome("XDG_DATA_HOME", ".local/share"); }

std::optional<std::filesystem::path> Folders::PicturesLine(const std::string& userDirs,
                                                           const std::filesystem::path& home)
{
    std::istringstream lines(userDirs);
    std::string line;
    // Overwritten by each usable line, so the last one wins; an unusable later line leaves the
    // earlier result.
    std::optional<std::filesystem::path> found;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        // 17 is the length of "XDG_PICTURES_DIR=". A commented line starts with "#" and so does
        // not match.
        if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0)
            continue;
        std::string value = line.substr(start + 17);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // The size test keeps a lone quote from serving as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        std::filesystem::path folder;
        // "$HOME" must end there or be followed by a slash, so "$HOMEWORK/a" is not taken for the
        // home.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (!home.is_absolute())
                continue;
            // Skips "$HOME/" with its slash, since joining "/Pictures" would replace the home. For
            // a bare "$HOME" min gives 5, the rest is empty and the path ends in a separator, the
            // form compared below.
            folder = home / value.substr(std::min<std::size_t>(value.size(), 6));
        } else {
            folder = value;
        }
        // A pictures folder that is the home itself means the user has none.
        if (folder.is_absolute() && folder.lexically_normal() != home.lexically_normal() / "")
            found = folder.lexically_normal();
    }
    return found;
}

std::filesystem::path Folders::PicturesHome()
{
    const std::filesystem::path home = Home();
    if (const std::filesystem::path config = XdgHome("XDG_CONFIG_HOME", ".config"); !config.empty()) {
        // A missing file leaves the text empty, PicturesLine finds nothing, and the default below
        // applies.
        std::ifstream file(config / "user-dirs.dirs");
        std::ostringstream text;
        text << file.rdbuf();
        if (std::optional<std::filesystem::path> pictures = PicturesLine(text.str(), home))
            return *pictures;
    }
    return home.is_absolute() ? home / "Pictures" : std::filesystem::path();
}

std::vector<std::string> Folders::MoveMissing(const std::filesystem::path& from, const std::filesystem::path& to,
                                              const std::string& first)
{
    // Names are gathered before anything moves, because whether a directory iterator sees changes
    // made during the walk is unspecified.
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(from, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Brings `first` to the front and keeps the rest sorted: a, b, r, z with r first becomes r, a,
    // b, z.
    if (auto record = std::find(names.begin(), names.end(), first); record != names.end())
        std::rotate(names.begin(), record, record + 1);
    std::vector<std::string> moved;
    MakeFolder(to);
    for (const std::string& name : names) {
        // What the target already holds wins and is never overwritten; the skipped entry stays,
        // and so does `from`.
        if (std::filesystem::exists(to / name, error))
            continue;
        if (MoveEntry(from / name, to / name))
            moved.push_back(name);
    }
    // Flushes the target's directory entries, so that completed renames last through a power cut.
    SaveData::SyncFolder(to);
    std::filesystem::remove(from, error);  // only when empty
    return moved;
}

void Folders::Reset() { State() = FolderState{}; }
