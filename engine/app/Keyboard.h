#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keyboard as the window hears it: SDL's keys turned into the engine's. A real key and one a script
// presses by its SDL name take this same way.
class Keyboard {
public:
    // The SDL key of that name, as SDL names it ("Escape", "Up", "Space", "F11", "AC Back", "W"), among
    // the keys the game hears; none for any other name.
    static std::optional<std::int32_t> Named(std::string_view name);
    // The names of the keys the game hears, for a message.
    static std::vector<std::string> Names();
    // A key going down or up. F11 going down switches the window to full screen and back (when there is a
    // window to switch); the platform's back key is Escape; the others reach Input.
    static void Handle(std::int32_t key, bool down, const std::function<void()>& toggleFullScreen);
};
