/*
 * Finds the assets folder and the per-user folder, and reads files from the first. An override
 * comes first in both cases; then assets use the environment variable and the executable's folder,
 * while the per-user folder uses SDL's preference path and is kept once found. SetApplication must
 * come before PersistentFolder unless an override is set.
 */
#include "engine/platform/Folders.h"

#include <SDL.h>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BoundedFile.h"

namespace {
struct FolderState {
    std::filesystem::path data;
    std::filesystem::path persistentOverride;
    std::filesystem::path persistent;  // kept once found
};

FolderState& State()
{
    static FolderState state;
    return state;
}

struct Application {
    std::string name;
    std::string assetsVariable;
};

// Kept apart from FolderState so that Reset, which replaces that state, leaves the names alone.
Application& Owner()
{
    static Application owner;
    return owner;
}

// A failure is only logged and the path is returned all the same, so a caller learns of it when it
// uses the folder.
std::filesystem::path MakeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        Log::Error("Can not make the folder " + folder.string() + ": " + error.message());
    return folder;
}
}

std::filesystem::path Folders::AssetsFolder()
{
    if (!State().data.empty())
        return State().data;
    // An unset or empty variable is passed over, and the executable's folder is tried next.
    if (const std::string& variable = Owner().assetsVariable; !variable.empty())
        if (const char* folder = std::getenv(variable.c_str()); folder && *folder)
            return folder;
    // SDL may have no base path; the working folder then stands in for it.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path folder = std::filesystem::path(base) / "assets";
        SDL_free(base);
        return folder;
    }
    return std::filesystem::current_path() / "assets";
}

void Folders::SetApplication(std::string name, std::string assetsVariable)
{
    Owner() = {std::move(name), std::move(assetsVariable)};
}

void Folders::SetAssetsFolder(std::filesystem::path folder) { State().data = std::move(folder); }

std::optional<std::string> Folders::ReadAssetFile(const std::filesystem::path& relative, std::string* problem)
{
    BoundedFile::Result read = BoundedFile::Read(AssetsFolder() / relative, BoundedFile::ContentLimit);
    if (problem)
        *problem = read.missing ? (AssetsFolder() / relative).string() + " is missing" : read.problem;
    return std::move(read.bytes);
}

std::filesystem::path Folders::PersistentFolder()
{
    FolderState& state = State();
    // The override is checked before the name, so a run with its own folder needs no application
    // name.
    if (!state.persistentOverride.empty())
        return MakeFolder(state.persistentOverride);
    if (!state.persistent.empty())
        return state.persistent;
    const std::string& name = Owner().name;
    if (name.empty())
        throw std::logic_error("The application has no name for its folders");
    // The name is given as both organisation and application. SDL allocates the returned string,
    // so it is freed after the copy.
    if (char* pref = SDL_GetPrefPath(name.c_str(), name.c_str())) {
        state.persistent = pref;
        SDL_free(pref);
    } else {
        state.persistent = std::filesystem::current_path() / name;
        Log::Error(std::string("No per-user folder (") + SDL_GetError() + "): saving in " + state.persistent.string());
    }
    return MakeFolder(state.persistent);
}

void Folders::SetPersistentFolder(std::filesystem::path folder)
{
    State().persistentOverride = std::move(folder);
    if (!State().persistentOverride.empty())
        MakeFolder(State().persistentOverride);
}

// The next PersistentFolder call looks the path up again.
void Folders::Reset() { State() = FolderState{}; }
