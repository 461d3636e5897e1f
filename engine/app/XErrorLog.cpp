/*
 * Replaces Xlib's error handler with one that counts each error, keeps its text and logs some of
 * them. Install fetches the Xlib functions through SDL, and LogError then updates the state that
 * Count and Last read.
 */
#include "engine/app/XErrorLog.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/core/Log.h"

namespace {
long errors = 0;
std::string last;

#if defined(SDL_VIDEO_DRIVER_X11)
// Logged in full at first, then now and then, so that a storm of errors does not flood the log.
bool Worth(long count) { return count <= 10 || count % 100 == 0; }

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using GetErrorText = int (*)(Display*, int, char*, int);
GetErrorText errorText = nullptr;

int LogError(Display* display, XErrorEvent* event)
{
    ++errors;
    char text[256] = "unknown error";
    if (errorText)
        errorText(display, event->error_code, text, sizeof text);
    // Kept before the logging choice, so Last is current even for an error that is not logged: 1
    // to 10 are, then 100, 200 and so on.
    last = std::string("X error: ") + text + " (request " + std::to_string(event->request_code) + "." +
           std::to_string(event->minor_code) + ", serial " + std::to_string(event->serial) + ")";
    if (Worth(errors))
        Log::Error(last + (errors > 10 ? ", " + std::to_string(errors) + " so far" : std::string()) +
                   "; the game goes on");
    return 0;
}
#endif
}

bool XErrorLog::Install()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11")
        return false;
    // Xlib as SDL loaded it: the game does not link it itself.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib)
        return false;
    const auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
    // Fetched before the handler goes in, so the first error can already use it; without it the
    // text stays "unknown error".
    errorText = reinterpret_cast<GetErrorText>(SDL_LoadFunction(xlib, "XGetErrorText"));
    if (!set)
        return false;
    set(LogError);
    return true;
#else
    return false;
#endif
}

long XErrorLog::Count() { return errors; }

std::string XErrorLog::Last() { return last; }
