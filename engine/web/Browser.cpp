#include "engine/web/Browser.h"

#include <cstdlib>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UiDriver.h"

namespace {
// The page's JavaScript is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, PagePersist, (), { Module.persistPlayerFolder(); });
EM_JS(int, PageTakeBackPresses, (), {
    var presses = Module.backPresses;
    Module.backPresses = 0;
    return presses;
});
EM_JS(int, PageBackPresses, (), { return Module.backPresses; });
EM_JS(void, PageVibrate, (int milliseconds), {
    // Browsers refuse (and complain of) pulses before the player has touched the page.
    var active = navigator.userActivation === undefined || navigator.userActivation.hasBeenActive;
    if (typeof navigator !== 'undefined' && navigator.vibrate && active)
        navigator.vibrate(milliseconds);
});
EM_JS(char*, PageQuery, (), {
    var query = location.search.length > 0 ? location.search.substring(1) : "";
    var size = lengthBytesUTF8(query) + 1;
    var text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});
// clang-format on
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

// For a script driving the page as a player (the page's tests): where an object of that name (or path
// end) stands on screen, in device pixels from the bottom left, and whether a finger could press it
// now. Of several namesakes the first a finger could press is taken; a scene object's point is where
// the main camera shows its position. The answer is JSON, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_screen_point(const char* name)
{
    static std::string answer;
    nlohmann::json point = {{"found", false}};
    GameObject* chosen = nullptr;
    for (GameObject* object : UiDriver::FindAll(name ? name : "")) {
        if (!chosen)
            chosen = object;
        if (dynamic_cast<RectTransform*>(&object->transform()) && UiDriver::WhyNotPressable(*object).empty()) {
            chosen = object;
            break;
        }
    }
    if (chosen) {
        glm::vec2 at{0.0f};
        bool placed = false;
        if (auto* rect = dynamic_cast<RectTransform*>(&chosen->transform())) {
            at = UiDriver::ScreenCenter(*rect);
            placed = true;
            point["why_not_pressable"] = UiDriver::WhyNotPressable(*chosen);
        } else if (Camera* camera = Camera::Main()) {
            at = glm::vec2(camera->WorldToScreenPoint(chosen->transform().Position()));
            placed = true;
        }
        point["found"] = placed;
        point["active"] = chosen->ActiveInHierarchy();
        point["x"] = at.x;
        point["y"] = at.y;
    }
    answer = point.dump();
    return answer.c_str();
}
