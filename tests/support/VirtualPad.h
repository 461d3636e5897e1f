#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Gamepads.h"

// A gamepad plugged in for one test through SDL's virtual joystick, seen by the game as any pad: it
// arrives through SDL's game controller events, which Gamepads turns into keys. Each change is pumped
// at once, so the next engine frame sees it.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (!Gamepads::Open())
            ADD_FAILURE() << "no game controller subsystem: " << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            ADD_FAILURE() << "no virtual joystick: " << SDL_GetError();
            return;
        }
        _joystick = SDL_JoystickOpen(index);
        if (!_joystick)
            ADD_FAILURE() << "the virtual joystick does not open: " << SDL_GetError();
        Gamepads::PumpEvents();
    }
    // Unplugged; the subsystem stays open for the other pads (the test closes it: Gamepads::Close).
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
        Gamepads::PumpEvents();
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(_joystick, axis, value);
        Gamepads::PumpEvents();
    }
    void Unplug()
    {
        if (!_joystick)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(_joystick);
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == id)
                SDL_JoystickDetachVirtual(index);
        Gamepads::PumpEvents();
    }

private:
    SDL_Joystick* _joystick = nullptr;
};
