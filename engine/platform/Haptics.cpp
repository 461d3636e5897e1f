/*
 * Plays pulses on a rumble device or in the browser, and logs them when neither takes them.
 * OpenDevice picks the output once; Vibrate counts the pulse first and then plays or logs it.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/Browser.h"
#endif

Haptics::~Haptics()
{
    // The device is closed before the subsystem it belongs to is shut down.
    if (_haptic)
        SDL_HapticClose(_haptic);
    if (_subsystem)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Haptics::OpenDevice()
{
    if (_opened)
        return;
    // Set before the attempt, so a failed search is not repeated.
    _opened = true;
#ifdef __EMSCRIPTEN__
    // A page's pulses go to the browser's Vibration API.
    Log::Info("Pulses go to the browser's vibration");
    return;
#endif
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info(std::string("No haptic device (") + SDL_GetError() + "): pulses are logged");
        return;
    }
    // Remembers that this object started the subsystem, so the destructor balances only a
    // successful start.
    _subsystem = true;
    const int count = SDL_NumHaptics();
    for (int index = 0; index < count && !_haptic; ++index) {
        SDL_Haptic* haptic = SDL_HapticOpen(index);
        if (!haptic)
            continue;
        // A device must both support rumble and initialise it; one that fails is closed and the
        // next is tried.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            _haptic = haptic;
        else
            SDL_HapticClose(haptic);
    }
    if (_haptic)
        Log::Info(std::string("Haptic device: ") +
                  (SDL_HapticName(SDL_HapticIndex(_haptic)) ? SDL_HapticName(SDL_HapticIndex(_haptic)) : "rumble"));
    else
        Log::Info("No haptic device: pulses are logged");
}

void Haptics::Vibrate(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // The map creates a missing length with 0, so the comparison is true for its first pulse only.
    const bool firstOfLength = _pulses[milliseconds]++ == 0;
    ++_total;
#ifdef __EMSCRIPTEN__
    if (_opened) {
        Browser::Vibrate(milliseconds);
        return;
    }
#endif
    // A pulse the device refuses falls through to the log.
    if (_haptic && SDL_HapticRumblePlay(_haptic, 1.0f, static_cast<Uint32>(milliseconds)) == 0)
        return;
    // Pops and waves pulse several times a second; one line per length says what the game asks for.
    if (firstOfLength)
        Log::Info("Vibrate " + std::to_string(milliseconds) + " ms");
}

int Haptics::PulseCount(int milliseconds) const
{
    // Uses find because indexing would add an entry for a length never pulsed.
    const auto it = _pulses.find(milliseconds);
    return it == _pulses.end() ? 0 : it->second;
}
