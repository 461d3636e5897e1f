#pragma once
#include <string>

// An error the X server reports about one request (a copy outside a buffer that was just resized, a
// window that went away) is logged and the game goes on; Xlib's own handler would end the process.
// Errors of the connection itself still end it. Does nothing off X11.
class XErrorLog {
public:
    // Installs the handler for the display SDL's video uses; true when one was installed.
    static bool Install();
    // Errors seen since the process started.
    static long Count();
    // The last error, as logged.
    static std::string Last();
};
