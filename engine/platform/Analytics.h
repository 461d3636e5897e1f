#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

// The analytics service: named events with at most one parameter, appended as JSON lines to
// "analytics.jsonl" in the per-user folder, one object a line:
//   {"time": 1766626000, "event": "skin_used", "params": {"name": "voxel"}}
// Nothing is sent anywhere. The dependency check makes sure the folder takes the file; events logged
// before collection is enabled wait (a few of them) and are written once it is, and dropped when the
// check fails.
class Analytics final : public EngineService {
public:
    static constexpr const char* Filename = "analytics.jsonl";
    // The service's own level-start event and its parameter.
    static constexpr const char* LevelStartEventName = "level_start";
    static constexpr std::size_t MaxWaitingEvents = 64;

    enum class DependencyStatus { Available, UnavailableFolder };
    static const char* StatusName(DependencyStatus status);

    // The check runs in the next frame's input step and then calls done with its result.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    void SetAnalyticsCollectionEnabled(bool enabled);
    bool CollectionEnabled() const { return _enabled; }

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameter, long long value);
    void LogEvent(std::string_view name, std::string_view parameter, int value)
    {
        LogEvent(name, parameter, static_cast<long long>(value));
    }
    void LogEvent(std::string_view name, std::string_view parameter, double value);
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);

    std::filesystem::path FilePath() const;

    void OnInput() override;

private:
    void Log(nlohmann::json event);
    void Append(const nlohmann::json& event);

    std::function<void(DependencyStatus)> _checkDone;
    bool _checkPending = false;
    bool _checkFailed = false;
    bool _enabled = false;
    bool _writeFailing = false;
    std::vector<nlohmann::json> _waiting;
};
