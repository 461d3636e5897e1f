#pragma once
#include "engine/SceneSingleton.h"

// Short haptic pulses for game events, and the player's vibration switch (on at every start).
class VibrationManager : public SceneSingleton<VibrationManager> {
public:
    static constexpr int SoftMilliseconds = 25;
    static constexpr int LightMilliseconds = 10;
    static constexpr int HeavyMilliseconds = 50;

    void VibrateSoft();
    void VibrateLight();
    void VibrateHeavy();
    // duration seconds, truncated to whole milliseconds.
    void ContinuousVibrate(float duration);

    void Voxel_Moved();
    void Platform_BlocksGenerated();
    void Platform_WaveSpreaded();
    void VibrationToggle_Toggled(bool state);

    bool IsActive() const { return _isActive; }

private:
    void Vibrate(int milliseconds);

    bool _isActive = true;
};
