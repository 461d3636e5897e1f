#pragma once
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/platform/GameServices.h"

// The engine's hold on the platform's game services: the provider in force for this engine (a
// quarrion-services server when an address is set, else the local folder provider, unless a test or a
// port sets another), whose answers are delivered once a frame at input time. The cloud folder
// (`--cloud-dir DIR`) and the services address (`--services-url URL`) are process-wide, set before any
// engine exists.
class PlatformServices final : public EngineService {
public:
    PlatformServices() = default;

    GameServices& Services();
    void SetServices(std::unique_ptr<GameServices> services);

    // Empty: no cloud folder, so sign-in fails.
    static void SetCloudFolder(std::filesystem::path folder);
    static std::filesystem::path CloudFolder();
    // The "clouddir" value of "settings.json" in the per-user folder; empty when there is none.
    static std::filesystem::path CloudFolderSetting();
    static constexpr const char* SettingsFilename = "settings.json";
    // Empty: no server, the folder provider serves.
    static void SetServicesUrl(std::string url);
    static std::string ServicesUrl();
    // The "servicesurl" value of "settings.json"; empty when there is none.
    static std::string ServicesUrlSetting();

    void OnInput() override;

private:
    std::unique_ptr<GameServices> _services;
};
