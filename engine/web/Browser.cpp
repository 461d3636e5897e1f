#include "engine/web/Browser.h"

#include <cstdlib>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {
EM_JS(void, PagePersist, (), { Module.quarrionPersist(); });
EM_JS(int, PageTakeBackPresses, (), {
    var presses = Module.quarrionBackPresses;
    Module.quarrionBackPresses = 0;
    return presses;
});
EM_JS(int, PageBackPresses, (), { return Module.quarrionBackPresses; });
EM_JS(void, PageVibrate, (int milliseconds), {
    if (typeof navigator !== 'undefined' && navigator.vibrate)
        navigator.vibrate(milliseconds);
});
EM_JS(char*, PageQuery, (), {
    var query = location.search.length > 0 ? location.search.substring(1) : '';
    var size = lengthBytesUTF8(query) + 1;
    var text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});
}

void Browser::PersistPlayerFolder() { PagePersist(); }

int Browser::TakeBackPresses() { return PageTakeBackPresses(); }

bool Browser::BackPressesWaiting() { return PageBackPresses() > 0; }

void Browser::Vibrate(int milliseconds)
{
    if (milliseconds > 0)
        PageVibrate(milliseconds);
}

double Browser::DevicePixelRatio() { return emscripten_get_device_pixel_ratio(); }

std::string Browser::Query()
{
    char* text = PageQuery();
    std::string query = text ? text : "";
    std::free(text);
    return query;
}
