/*
 * Finds Mesa's box copy and Xlib's XGetGeometry at run time and uses them to show one part of the
 * back buffer. The constructor walks a chain of checks and gives up at the first that fails,
 * leaving _copy null, which makes Copy return false. Copy asks the X server for the size, compares
 * it with the drawn one and trims the box through Clamp before the call.
 */
#include "engine/app/SubBufferCopy.h"

#include <string_view>

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
using CopyFunction = void (*)(Display* display, XID drawable, int x, int y, int width, int height);
using GeometryFunction = int (*)(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                                 unsigned* height, unsigned* border, unsigned* depth);

// Compares whole names between spaces, so a longer name that merely starts with the wanted one
// does not match.
bool HasExtension(const char* extensions, std::string_view name)
{
    if (!extensions)
        return false;
    for (std::string_view rest = extensions; !rest.empty();) {
        const std::size_t end = rest.find(' ');
        if (rest.substr(0, end) == name)
            return true;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return false;
}
}
#endif

SubBufferCopy::SubBufferCopy(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, and the query fails when it is not
    // filled in.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // Looked up by name: a GLX function pointer exists for any name, so the extension string decides.
    using QueryExtensions = const char* (*)(Display*, int);
    const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!query ||
        !HasExtension(query(info.info.x11.display, DefaultScreen(info.info.x11.display)), "GLX_MESA_copy_sub_buffer"))
        return;
    void* xlib = SDL_LoadObject("libX11.so.6");
    _geometry = xlib ? reinterpret_cast<void (*)()>(SDL_LoadFunction(xlib, "XGetGeometry")) : nullptr;
    if (!_geometry)
        return;
    // Set after _geometry is known to be there, so a non-null _copy means Copy can call both.
    _copy = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    _display = info.info.x11.display;
    _drawable = info.info.x11.window;
#else
    (void)window;
#endif
}

glm::ivec4 SubBufferCopy::Clamp(glm::ivec4 box, glm::ivec2 size)
{
    const glm::ivec2 low = glm::clamp(glm::ivec2(box.x, box.y), glm::ivec2(0), glm::max(size, glm::ivec2(0)));
    // The far corner comes from the uncut box, so cutting the near side shortens the box: (-5, 10,
    // 20, 20) in a 100 by 25 window becomes (0, 10, 15, 15).
    const glm::ivec2 high = glm::clamp(glm::ivec2(box.x, box.y) + glm::max(glm::ivec2(box.z, box.w), glm::ivec2(0)),
                                       low, glm::max(size, glm::ivec2(0)));
    return {low, high - low};
}

bool SubBufferCopy::Copy(glm::ivec4 box, glm::ivec2 drawnSize) const
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!_copy)
        return false;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!reinterpret_cast<GeometryFunction>(_geometry)(static_cast<Display*>(_display), _drawable, &root, &x, &y,
                                                       &width, &height, &border, &depth))
        return false;
    const glm::ivec2 now(static_cast<int>(width), static_cast<int>(height));
    if (now != drawnSize)
        return false;
    const glm::ivec4 part = Clamp(box, now);
    if (part.z > 0 && part.w > 0)
        reinterpret_cast<CopyFunction>(_copy)(static_cast<Display*>(_display), _drawable, part.x, part.y, part.z,
                                              part.w);
    // True for an empty box too: nothing needed showing, so the caller need not swap.
    return true;
#else
    (void)box;
    (void)drawnSize;
    return false;
#endif
}
