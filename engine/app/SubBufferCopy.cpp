#include "engine/app/SubBufferCopy.h"

#include <string_view>

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
using CopyFunction = void (*)(Display* display, XID drawable, int x, int y, int width, int height);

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
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // Looked up by name: a GLX function pointer exists for any name, so the extension string decides.
    using QueryExtensions = const char* (*)(Display*, int);
    const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!query || !HasExtension(query(info.info.x11.display, DefaultScreen(info.info.x11.display)), "GLX_MESA_copy_sub_buffer"))
        return;
    _copy = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    _display = info.info.x11.display;
    _drawable = info.info.x11.window;
#else
    (void)window;
#endif
}

void SubBufferCopy::Copy(glm::ivec4 box) const
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (_copy && box.z > 0 && box.w > 0)
        reinterpret_cast<CopyFunction>(_copy)(static_cast<Display*>(_display), _drawable, box.x, box.y, box.z, box.w);
#else
    (void)box;
#endif
}
