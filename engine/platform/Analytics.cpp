#include "engine/platform/Analytics.h"

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Folders.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/Browser.h"
#endif

const char* Analytics::StatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableFolder: return "UnavailableFolder";
    }
    return "Unknown";
}

void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done)
{
    _checkDone = std::move(done);
    _checkPending = true;
}

void Analytics::OnInput()
{
    if (!_checkPending)
        return;
    _checkPending = false;
    std::ofstream file(FilePath(), std::ios::app);
    const DependencyStatus status = file ? DependencyStatus::Available : DependencyStatus::UnavailableFolder;
    _checkFailed = status != DependencyStatus::Available;
    if (_checkFailed)
        _waiting.clear();
    if (auto done = std::move(_checkDone))
        done(status);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled)
{
    _enabled = enabled && !_checkFailed;
    if (!_enabled)
        return;
    std::vector<nlohmann::json> waiting = std::move(_waiting);
    _waiting.clear();
    for (const nlohmann::json& event : waiting)
        Append(event);
}

std::filesystem::path Analytics::FilePath() const { return Folders::PersistentFolder() / Filename; }

void Analytics::LogEvent(std::string_view name) { Log({{"event", std::string(name)}}); }

void Analytics::LogEvent(std::string_view name, std::string_view parameter, long long value)
{
    Log({{"event", std::string(name)}, {"params", {{std::string(parameter), value}}}});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameter, double value)
{
    Log({{"event", std::string(name)}, {"params", {{std::string(parameter), value}}}});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameter, std::string_view value)
{
    Log({{"event", std::string(name)}, {"params", {{std::string(parameter), std::string(value)}}}});
}

void Analytics::Log(nlohmann::json event)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    event["time"] = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    if (_enabled) {
        Append(event);
        return;
    }
    // Before the check has passed the events wait; a failed check keeps collection off for good.
    if (!_checkFailed && _waiting.size() < MaxWaitingEvents)
        _waiting.push_back(std::move(event));
}

void Analytics::Append(const nlohmann::json& event)
{
    std::ofstream file(FilePath(), std::ios::app);
    if (!(file << event.dump() << '\n'))
        ::Log::Error("Can not write the analytics event " + event.value("event", std::string()) + " to " +
                     FilePath().string());
#ifdef __EMSCRIPTEN__
    else
        Browser::PersistPlayerFolder();
#endif
}
