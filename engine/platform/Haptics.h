#pragma once
#include <SDL_haptic.h>
#include <map>

#include "engine/Engine.h"

// Haptic pulses. With a rumble device (opened by OpenDevice in the windowed game) a pulse is a rumble of
// that length; without one it is logged, once per distinct length so bursts of pulses do not flood the
// log. Every pulse is counted by its length either way; tests read the counts.
class Haptics final : public EngineService {
public:
    Haptics() = default;
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Opens the first haptic device that can rumble, if any. Never fails; a second call does nothing.
    void OpenDevice();
    bool HasDevice() const { return _haptic != nullptr; }

    // Pulses for that many milliseconds; zero or less is no pulse.
    void Vibrate(int milliseconds);

    int PulseCount(int milliseconds) const;
    int TotalPulses() const { return _total; }
    const std::map<int, int>& Pulses() const { return _pulses; }

private:
    SDL_Haptic* _haptic = nullptr;
    bool _opened = false;
    bool _subsystem = false;
    std::map<int, int> _pulses;  // milliseconds → pulses
    int _total = 0;
};
