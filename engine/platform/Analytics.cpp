/*
 * Builds analytics events as JSON objects and appends them to a file, one line each. The LogEvent
 * overloads pass their object to Log, which stamps the time and either writes it through Append or
 * keeps it in _waiting while collection is off. CheckAndFixDependencies only records a request,
 * which OnInput carries out; SetAnalyticsCollectionEnabled then writes what waited.
 */
#include "engine/platform/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "engine/core/Folders.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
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

// A second call before the next OnInput replaces the first callback, and only the later one is
// called.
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
    // Append mode creates a missing file and leaves existing lines untouched, so the check itself
    // writes no event.
    std::ofstream file(FilePath(), std::ios::app);
    const DependencyStatus status = file ? DependencyStatus::Available : DependencyStatus::UnavailableFolder;
    // Stored before the callback runs, so a callback that enables collection already meets the
    // result.
    _checkFailed = status != DependencyStatus::Available;
    if (_checkFailed)
        _waiting.clear();
    // The callback is moved to a local first, so it may request another check without overwriting
    // the function being run.
    if (auto done = std::move(_checkDone))
        done(status);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled)
{
    // After a failed check, a request to enable leaves collection off.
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
    // The stamp is taken when the event is logged, so an event that waited keeps its own time and
    // not that of the write.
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
    // No indent keeps the event on one line, as line breaks inside strings are escaped. The
    // replace handler substitutes invalid UTF-8, where the default would throw.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path path = FilePath();
    // One write of the whole line, checked, so a full disk is noticed (a buffered stream would fail only
    // when closed, unseen).
    std::string problem;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (descriptor < 0) {
        problem = std::strerror(errno);
    } else {
        // A write may take only part of the line: if 20 of 60 bytes go out, the loop continues
        // with the other 40.
        std::string_view rest = line;
        while (!rest.empty()) {
            const ssize_t written = ::write(descriptor, rest.data(), rest.size());
            if (written < 0 && errno == EINTR)
                continue;
            // Zero bytes written also ends the loop, which could otherwise spin forever.
            if (written <= 0) {
                problem = written < 0 ? std::strerror(errno) : "nothing was written";
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        // Closing can report a late write error; an earlier problem is kept, as it came first.
        if (::close(descriptor) != 0 && problem.empty())
            problem = std::strerror(errno);
    }
    if (problem.empty()) {
        // The leading :: is needed because plain Log names the member function here.
        if (_writeFailing)
            ::Log::Info("Analytics events are written to " + path.string() + " again");
        _writeFailing = false;
#ifdef __EMSCRIPTEN__
        // In a page the folder is in memory until it is copied to IndexedDB.
        Browser::PersistPlayerFolder();
#endif
        return;
    }
    // Said once: a full disk would otherwise fill the log with one line an event.
    if (!_writeFailing)
        ::Log::Error("Can not write the analytics event " + JsonText::Clip(event.value("event", std::string())) +
                     " to " + path.string() + ": " + problem + "; later events are lost until a write succeeds");
    // Set after the message, so repeated failures stay quiet until a success clears it.
    _writeFailing = true;
}
