/*
 * Turns game events and durations into pulse lengths in milliseconds and hands them to the Haptics
 * service. Every request passes through Vibrate, the one place where the player's switch is
 * tested.
 */
#include "feedback/VibrationManager.h"

#include "engine/Engine.h"
#include "engine/platform/Haptics.h"

void VibrationManager::VibrateSoft() { Vibrate(SoftMilliseconds); }

void VibrationManager::VibrateLight() { Vibrate(LightMilliseconds); }

void VibrationManager::VibrateHeavy() { Vibrate(HeavyMilliseconds); }

void VibrationManager::ContinuousVibrate(float duration) { Vibrate(static_cast<int>(duration * 1000.0f)); }

void VibrationManager::Voxel_Moved() { Vibrate(LightMilliseconds); }

void VibrationManager::Platform_BlocksGenerated() { Vibrate(SoftMilliseconds); }

void VibrationManager::Platform_WaveSpreaded() { Vibrate(LightMilliseconds); }

void VibrationManager::VibrationToggle_Toggled(bool state)
{
    // Stored before the pulse, so switching on answers with 25 ms and switching off stays still.
    _isActive = state;
    if (state)
        Vibrate(SoftMilliseconds);
}

void VibrationManager::Vibrate(int milliseconds)
{
    if (_isActive)
        Engine::Current().Service<Haptics>().Vibrate(milliseconds);
}
