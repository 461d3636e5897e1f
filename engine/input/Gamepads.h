#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/input/Input.h"

// Gamepads through SDL's game controllers, turned into the keys the keyboard gives: the d-pad and the
// left stick are the arrow keys, A is Space (held, a hold), B is Escape (back), Start is Enter and the
// shoulder buttons are Previous and Next. Pads come and go while the game runs: one is opened when SDL
// announces it and closed when it goes, releasing whatever it held. Several pads may play at once;
// a key is held while any pad holds it.
class Gamepads {
public:
    // Starts SDL's game controller subsystem (the pads already plugged in are announced as added).
    // False, logged, when SDL can not: the game then plays without pads.
    static bool Open();
    // Closes every pad and the subsystem.
    static void Close();

    // One of SDL's events; the controller events are acted on, the rest ignored. The window's event
    // loop calls it for every event.
    static void HandleEvent(const SDL_Event& event);
    // For loops without a window (tests): pumps SDL and handles the controller events only.
    static void PumpEvents();

    static int Connected();

    // The key a controller button gives, if any.
    static std::optional<Input::Key> KeyOf(SDL_GameControllerButton button);
    // The direction the left stick points to, with some hysteresis: it turns on past PressAxis, off
    // again under ReleaseAxis; the stronger axis wins. `held` is the direction held before.
    static std::optional<Input::Key> StickDirection(int x, int y, std::optional<Input::Key> held);
    static constexpr int PressAxis = 16000;
    static constexpr int ReleaseAxis = 9000;

private:
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        std::array<bool, static_cast<std::size_t>(Input::Key::Count)> buttons{};
        std::optional<Input::Key> stick;
        int x = 0;
        int y = 0;
    };
    static Pad* Find(SDL_JoystickID id);
    static bool Holds(const Pad& pad, Input::Key key);
    // Tells Input when what the pad holds of the key changed.
    static void Changed(Pad& pad, Input::Key key, bool wasHeld);
    static void Release(Pad& pad);

    static inline std::vector<Pad> _pads;
    static inline bool _open = false;
};
