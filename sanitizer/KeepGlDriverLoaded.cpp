#include <dlfcn.h>
#include <limits.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

// Linked into the sanitizer build only. Mesa's GL driver keeps about 1 MB per context that it never frees,
// and unloads itself when the context goes; LeakSanitizer then sees the allocations as coming from an
// unknown module, and the suppression file can not name them. Keeping the driver's modules loaded lets
// scripts/lsan.supp suppress exactly those leaks by module and report every other one.
namespace {
struct KeepGlDriverLoaded {
    KeepGlDriverLoaded()
    {
        std::string origin;
        for (const char* module : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0"}) {
            void* handle = dlopen(module, RTLD_LAZY | RTLD_NODELETE);
            char folder[PATH_MAX] = {};
            if (handle && origin.empty() && dlinfo(handle, RTLD_DI_ORIGIN, folder) == 0)
                origin = folder;
        }
        // The driver lies where Mesa looks for it: LIBGL_DRIVERS_PATH, or dri/ beside Mesa's own libraries.
        const char* drivers = std::getenv("LIBGL_DRIVERS_PATH");
        const std::string folder = drivers && *drivers ? std::string(drivers) : origin + "/dri";
        dlopen((folder + "/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE);
    }
} keep;
}
