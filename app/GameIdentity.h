#pragma once
#include "data/DataManager.h"
#include "engine/core/Folders.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlatformServices.h"

#ifndef QUARRION_INSTALLED_ASSETS
#define QUARRION_INSTALLED_ASSETS "/usr/share/games/quarrion"
#endif

// Who the game is to the engine and the system: the window's caption, the name of the player's folder
// (a saved game lives there; renaming it loses the player's record) and the environment variables a
// developer may set. An installed copy is told from a built one by where its assets are.
struct GameIdentity {
    static constexpr const char* Title = "Quarrion";
    static constexpr const char* FolderName = "Quarrion";
    static constexpr const char* AssetsVariable = "QUARRION_ASSETS_DIR";
    static constexpr const char* EditorVariable = "QUARRION_EDITOR";
    // Where the package puts the assets, and the name of the installed game's folders in the XDG homes.
    static constexpr const char* InstalledAssets = QUARRION_INSTALLED_ASSETS;
    static constexpr const char* InstalledName = "quarrion";
    // Heads every cloud saved game: changing it makes the saved games already in players' clouds unreadable.
    static constexpr const char* SavedGameMagic = "quarrion-saved-game";

    // Tells the engine's folders, device and game services, before anything asks them.
    static void Apply()
    {
        Folders::SetApplication(FolderName, AssetsVariable);
        Folders::SetInstallation(InstalledAssets, InstalledName, DataManager::SavedGameFilename);
        Device::SetEditorVariable(EditorVariable);
        PlatformServices::SetSavedGameMagic(SavedGameMagic);
    }
};
