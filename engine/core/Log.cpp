#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/JsonText.h"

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

void Log::Write(Level level, std::string_view original)
{
    // A value from a file (a name of a megabyte) must not make a line of a megabyte.
    const std::string cut = original.size() > MaxLineLength ? JsonText::Clip(original, MaxLineLength) : std::string();
    const std::string_view message = cut.empty() ? original : std::string_view(cut);
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    if (level == Level::Info && quietInfo)
        return;
    // A closed or broken standard error (SIGPIPE is ignored) loses the line; the game goes on.
    std::fprintf(stderr, "%s %.*s\n", level == Level::Error ? "[error]" : "[info]", static_cast<int>(message.size()),
                 message.data());
}
