/*
 * Sends each log line either to one process-wide sink or to standard error; Info and Error both
 * funnel into Write, which looks up the sink on every call.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace {
Log::Sink& CurrentSink()
{
    static Log::Sink sink;
    return sink;
}
bool quietInfo = false;
}

void Log::Info(std::string_view message) { Write(Level::Info, message); }

void Log::Error(std::string_view message) { Write(Level::Error, message); }

Log::Sink Log::SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetQuiet(bool quiet) { quietInfo = quiet; }

void Log::Write(Level level, std::string_view message)
{
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // Reached only without a sink: an installed sink gets info lines even when quiet.
    if (level == Level::Info && quietInfo)
        return;
    std::fprintf(stderr, "%s %.*s\n", level == Level::Error ? "[error]" : "[info]", static_cast<int>(message.size()),
                 message.data());
}
