/*
 * Turns SDL game controller events into key presses and releases on Input. HandleEvent finds the
 * pad by its joystick instance id, notes with Holds whether the key was down, updates the pad's
 * button flags or stick direction, and hands the earlier state to Changed. Changed calls
 * Input::InjectKey only when the key's state over all pads in _pads flips. Open comes first and
 * Close undoes it.
 */
#include "engine/input/Gamepads.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

bool Gamepads::Open()
{
    if (_open)
        return true;
    // SDL counts the starts of a subsystem, so the _open check keeps one start matched by the one
    // quit in Close.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("No gamepads: ") + SDL_GetError());
        return false;
    }
    _open = true;
    return true;
}

void Gamepads::Close()
{
    while (!_pads.empty()) {
        // Released while the pad is still open and listed, so Input hears the key-ups; otherwise a
        // key held at this moment would stay down.
        Release(_pads.back());
        SDL_GameControllerClose(_pads.back().controller);
        _pads.pop_back();
    }
    if (_open)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _open = false;
}

int Gamepads::Connected() { return static_cast<int>(_pads.size()); }

std::optional<Input::Key> Gamepads::KeyOf(SDL_GameControllerButton button)
{
    using Key = Input::Key;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_A: return Key::Space;
    case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START: return Key::Enter;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::Previous;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::Next;
    default: return std::nullopt;
    }
}

std::optional<Input::Key> Gamepads::StickDirection(int x, int y, std::optional<Input::Key> held)
{
    using Key = Input::Key;
    // The arguments are int, so the lowest axis value, -32768, has a positive counterpart here.
    const int ax = std::abs(x);
    const int ay = std::abs(y);
    const int strongest = std::max(ax, ay);
    // SDL's y grows downward.
    const Key pointed = ax > ay ? (x > 0 ? Key::Right : Key::Left) : (y > 0 ? Key::Down : Key::Up);
    // With Right held, a stick at (12000, 0) keeps Right, though the same reading would not start
    // it. At (10000, 12000) it points Down but is below PressAxis, so Right stays; at (10000,
    // 17000) it becomes Down.
    if (held && strongest >= ReleaseAxis) {
        // A held direction stays until the stick comes back or clearly points elsewhere.
        if (pointed == *held || strongest < PressAxis)
            return held;
    }
    if (strongest >= PressAxis)
        return pointed;
    return std::nullopt;
}

// The pointer leads into _pads, so adding or erasing a pad makes it invalid.
Gamepads::Pad* Gamepads::Find(SDL_JoystickID id)
{
    for (Pad& pad : _pads)
        if (pad.id == id)
            return &pad;
    return nullptr;
}

bool Gamepads::Holds(const Pad& pad, Input::Key key)
{
    return pad.buttons[static_cast<std::size_t>(key)] || pad.stick == key;
}

// Call it after the pad's state was updated, with wasHeld taken before. If the d-pad and the stick
// both hold Up and the d-pad lets go, Holds is still true and nothing is injected.
void Gamepads::Changed(Pad& pad, Input::Key key, bool wasHeld)
{
    const bool held = Holds(pad, key);
    if (held == wasHeld)
        return;
    // Another pad still holding the key keeps it down.
    for (const Pad& other : _pads)
        if (&other != &pad && Holds(other, key))
            return;
    Input::InjectKey(key, held);
}

void Gamepads::Release(Pad& pad)
{
    for (std::size_t index = 0; index < pad.buttons.size(); ++index) {
        const auto key = static_cast<Input::Key>(index);
        const bool was = Holds(pad, key);
        // Both sources are cleared before Changed looks, or a key held by button and stick would
        // still count as held.
        pad.buttons[index] = false;
        if (pad.stick == key)
            pad.stick.reset();
        Changed(pad, key, was);
    }
}

void Gamepads::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller) {
            Log::Error(std::string("Can not open the gamepad: ") + SDL_GetError());
            return;
        }
        // For an added device `which` is a device index, while the later events carry the instance
        // id, so the id is asked for here.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (Find(id)) {
            SDL_GameControllerClose(controller);  // announced twice (at start-up): keep one
            return;
        }
        Pad pad;
        pad.id = id;
        pad.controller = controller;
        _pads.push_back(pad);
        const char* name = SDL_GameControllerName(controller);
        Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = _pads.begin(); it != _pads.end(); ++it) {
            if (it->id != event.cdevice.which)
                continue;
            // Must come before the erase, since Changed walks _pads and needs this pad's entry.
            Release(*it);
            SDL_GameControllerClose(it->controller);
            _pads.erase(it);
            Log::Info("Gamepad disconnected");
            // The erase made the iterator invalid, so the loop has to end here.
            break;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = Find(event.cbutton.which))
            if (const auto key = KeyOf(static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
                const bool was = Holds(*pad, *key);
                pad->buttons[static_cast<std::size_t>(*key)] = event.type == SDL_CONTROLLERBUTTONDOWN;
                Changed(*pad, *key, was);
            }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = Find(event.caxis.which);
        if (!pad)
            break;
        // An event carries one axis only, so the pad remembers the other one. The right stick and
        // the triggers are ignored.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            pad->x = event.caxis.value;
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            pad->y = event.caxis.value;
        else
            break;
        const std::optional<Input::Key> direction = StickDirection(pad->x, pad->y, pad->stick);
        if (direction == pad->stick)
            break;
        // The stick and the d-pad share the arrow keys: a key stays down while either holds it.
        const std::optional<Input::Key> before = pad->stick;
        // Both states are read before the stick changes. Going from Right to Down then releases
        // Right and presses Down, unless the d-pad holds one of them.
        const bool beforeWas = before && Holds(*pad, *before);
        const bool directionWas = direction && Holds(*pad, *direction);
        pad->stick = direction;
        if (before)
            Changed(*pad, *before, beforeWas);
        if (direction)
            Changed(*pad, *direction, directionWas);
        break;
    }
    default: break;
    }
}

void Gamepads::PumpEvents()
{
    SDL_PumpEvents();
    SDL_Event event;
    // Takes only the controller events off the queue; events of other types stay there for whoever
    // reads them.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
        HandleEvent(event);
}
