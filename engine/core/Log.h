#pragma once
#include <functional>
#include <string>
#include <string_view>

// Plain-text platform log. Lines go to standard error unless a sink is installed (tests capture them).
// A line longer than MaxLineLength bytes is cut there.
class Log {
public:
    static constexpr std::size_t MaxLineLength = 2000;
    enum class Level { Info, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view message);
    static void Error(std::string_view message);

    // Replaces the output; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // When quiet, info lines are dropped (headless runs that print JSON on standard output stay clean anyway).
    static void SetQuiet(bool quiet);

private:
    static void Write(Level level, std::string_view message);
};
