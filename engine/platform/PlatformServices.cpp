/*
 * Chooses the game services provider on first use and keeps it until another is set. The cloud
 * folder, the services address and the saved-game magic are process-wide values read when the
 * provider is made, so changing them later leaves an existing provider as it is. The two functions
 * that read settings.json only return what they find and apply nothing.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/core/SaveData.h"
#include "engine/platform/LocalGameServices.h"
#ifndef __EMSCRIPTEN__
#include "engine/platform/RemoteGameServices.h"
#endif

namespace {
// Made on the first call, so a setter also works while other static objects are still being
// initialised.
std::filesystem::path& CloudFolderValue()
{
    static std::filesystem::path folder;
    return folder;
}

std::string& SavedGameMagicValue()
{
    static std::string magic;
    return magic;
}

std::string& ServicesUrlValue()
{
    static std::string url;
    return url;
}
}

GameServices& PlatformServices::Services()
{
    // On a web page a set address is only logged; _services stays null and the folder provider
    // below takes over.
    if (!_services && !ServicesUrlValue().empty()) {
#ifdef __EMSCRIPTEN__
        // The HTTP client needs sockets, which a page has not.
        Log::Error("The game services at " + ServicesUrlValue() + " can not be reached from a web page");
#else
        RemoteGameServices::Options options;
        options.url = ServicesUrlValue();
        _services = std::make_unique<RemoteGameServices>(options);
#endif
    }
    if (!_services)
        _services = std::make_unique<LocalGameServices>(CloudFolderValue(), SavedGameMagicValue());
    return *_services;
}

void PlatformServices::SetServices(std::unique_ptr<GameServices> services) { _services = std::move(services); }

void PlatformServices::SetCloudFolder(std::filesystem::path folder) { CloudFolderValue() = std::move(folder); }

std::filesystem::path PlatformServices::CloudFolder() { return CloudFolderValue(); }

void PlatformServices::SetSavedGameMagic(std::string magic) { SavedGameMagicValue() = std::move(magic); }

std::string PlatformServices::SavedGameMagic() { return SavedGameMagicValue(); }

void PlatformServices::OnInput()
{
    // Frames before the first provider exists have nothing to deliver, and do not create one.
    if (_services)
        _services->Update();
}

std::filesystem::path PlatformServices::CloudFolderSetting()
{
    const SaveData settings;
    if (!settings.Exists(SettingsFilename))
        return {};
    return settings.LoadString(SettingsFilename, "clouddir").value_or("");
}

void PlatformServices::SetServicesUrl(std::string url) { ServicesUrlValue() = std::move(url); }

std::string PlatformServices::ServicesUrl() { return ServicesUrlValue(); }

std::string PlatformServices::ServicesUrlSetting()
{
    const SaveData settings;
    if (!settings.Exists(SettingsFilename))
        return {};
    return settings.LoadString(SettingsFilename, "servicesurl").value_or("");
}
