#pragma once

// SIGINT and SIGTERM as requests to stop. SDL's own handlers turn them into a quit event that only a
// window's event loop reads, so a headless run would go on; these replace them (install before SDL starts).
// A headless run has nothing to close and ends at once; a window finishes its frame, closes and exits.
// Either way the exit code is the shell's: 128 + the signal (130 for SIGINT, 143 for SIGTERM).
class StopSignal {
public:
    enum class Mode { ExitAtOnce, Request };

    static void Install(Mode mode);
    // The signal received since Install, 0 when none.
    static int Received();
    static int ExitCode(int signal) { return 128 + signal; }
};
