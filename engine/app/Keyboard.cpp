#include "engine/app/Keyboard.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace {
struct Heard {
    SDL_Keycode code;
    std::optional<Input::Key> key;  // none: the window's own (F11)
};

constexpr Heard Keys[] = {
    {SDLK_UP, Input::Key::Up},
    {SDLK_DOWN, Input::Key::Down},
    {SDLK_LEFT, Input::Key::Left},
    {SDLK_RIGHT, Input::Key::Right},
    {SDLK_w, Input::Key::W},
    {SDLK_a, Input::Key::A},
    {SDLK_s, Input::Key::S},
    {SDLK_d, Input::Key::D},
    {SDLK_SPACE, Input::Key::Space},
    {SDLK_ESCAPE, Input::Key::Escape},
    // The phone's back key goes back as Escape does.
    {SDLK_AC_BACK, Input::Key::Escape},
    {SDLK_p, Input::Key::P},
    {SDLK_RETURN, Input::Key::Enter},
    {SDLK_KP_ENTER, Input::Key::Enter},
    // The store's one-skin view turns its pages with these, as a gamepad's shoulders do.
    {SDLK_PAGEUP, Input::Key::Previous},
    {SDLK_PAGEDOWN, Input::Key::Next},
    {SDLK_F11, std::nullopt},
};
}

std::optional<std::int32_t> Keyboard::Named(std::string_view name)
{
    // SDL_GetKeyName needs no video subsystem, so a headless run names keys as the window does.
    for (const Heard& heard : Keys)
        if (name == SDL_GetKeyName(heard.code))
            return heard.code;
    return std::nullopt;
}

std::vector<std::string> Keyboard::Names()
{
    std::vector<std::string> names;
    for (const Heard& heard : Keys)
        names.emplace_back(SDL_GetKeyName(heard.code));
    return names;
}

void Keyboard::Handle(std::int32_t key, bool down, const std::function<void()>& toggleFullScreen)
{
    for (const Heard& heard : Keys) {
        if (heard.code != key)
            continue;
        if (heard.key)
            Input::InjectKey(*heard.key, down);
        else if (down && toggleFullScreen)
            toggleFullScreen();
        return;
    }
}
