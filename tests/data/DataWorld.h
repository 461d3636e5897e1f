#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameIdentity.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TempFolder.h"

// The skins the record tests price: a conflict worth is the bank plus these costs.
inline std::vector<DataManager::SkinPrice> TestCatalogue() { return {{"voxel", 0}, {"ice", 30}, {"clock", 20}}; }

// Every log line of the test, so messages can be checked word for word.
class LogLines {
public:
    LogLines()
    {
        _previous = Log::SetSink([this](Log::Level level, std::string_view line) {
            (level == Log::Level::Error ? errors : infos).emplace_back(line);
        });
    }
    ~LogLines() { Log::SetSink(std::move(_previous)); }
    bool Has(const std::string& line) const { return Contains(infos, line) || Contains(errors, line); }
    bool HasError(const std::string& line) const { return Contains(errors, line); }
    bool AnyErrorStartingWith(const std::string& start) const
    {
        for (const std::string& error : errors)
            if (error.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> infos;
    std::vector<std::string> errors;

private:
    static bool Contains(const std::vector<std::string>& lines, const std::string& line)
    {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    Log::Sink _previous;
};

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A record as a JSON object, with some keys changed from the new-file values.
inline nlohmann::json RecordJson(int best, int total, std::vector<std::string> skins = {"voxel"}, int level = 0,
                                 int collected = 0, std::string selected = "voxel")
{
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& skin : skins)
        list.push_back(skin);
    return {{"bestscore", best}, {"totalscore", total},          {"skins", list},   {"selectedskin", selected},
            {"level", level},    {"collectedblocks", collected}, {"version", "1.0"}};
}

// One install of the game: its own data folder and, when given, a cloud folder it signs in to. The data
// manager lives in an engine of the install's own; several installs may share a cloud folder.
class Install {
public:
    Install(const std::filesystem::path& dataFolder, std::optional<std::filesystem::path> cloudFolder,
            float serviceTimeout = 2.0f)
        : services(std::make_unique<LocalGameServices>(cloudFolder.value_or(""), GameIdentity::SavedGameMagic)),
          folder(dataFolder)
    {
        GameObject& object = GameObject::Create("DataManager");
        manager = &object.AddComponent<DataManager>();
        manager->SetSaveData(SaveData(dataFolder));
        manager->SetSkinsData(TestCatalogue());
        manager->SetLevelsCount(10);
        manager->SetServiceTimeout(serviceTimeout);
        manager->SetServices(services.get());
    }

    std::unique_ptr<LocalGameServices> services;
    std::filesystem::path folder;
    DataManager* manager = nullptr;

    std::filesystem::path RecordPath() const { return folder / DataManager::SavedGameFilename; }
    nlohmann::json RecordOnDisk() const { return nlohmann::json::parse(ReadText(RecordPath())); }
    // The player's id on the leaderboard, known once signed in.
    std::string UserId() const { return services->UserId(); }
};

// An engine with installs in it; each frame delivers every install's game-service answers.
class DataWorld {
public:
    DataWorld() = default;

    Install& AddInstall(const std::filesystem::path& dataFolder, std::optional<std::filesystem::path> cloudFolder,
                        float serviceTimeout = 2.0f)
    {
        installs.push_back(std::make_unique<Install>(dataFolder, std::move(cloudFolder), serviceTimeout));
        return *installs.back();
    }

    void Frame()
    {
        for (const auto& install : installs)
            install->services->Update();
        engine.Frame();
    }

    // Frames until the handle completes; false when it has not after that much game time.
    bool Wait(const WaitHandle& handle, float limitSeconds = 30.0f)
    {
        for (float elapsed = 0.0f; elapsed <= limitSeconds; elapsed += engine.FixedStep()) {
            if (handle.IsComplete())
                return true;
            Frame();
        }
        return handle.IsComplete();
    }

    // Sets the strategy up and loads the record, as start-up does.
    bool Start(Install& install)
    {
        return Wait(install.manager->SetupStrategy()) && Wait(install.manager->DownloadSavedGame());
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Declared before the engine so the services outlive the managers that listen to them.
    std::vector<std::unique_ptr<Install>> installs;
    Engine engine;
};
