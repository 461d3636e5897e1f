/*
 * Calls the vibration manager and reads back from the haptics service which pulses were asked for,
 * by length in milliseconds. One table of calls serves both tests: the first expects the listed
 * pulse from each row, the second expects none from the same rows while vibration is switched off.
 * The first test makes a new engine for each row, so counts do not add up from row to row.
 */
#include "feedback/VibrationManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"

namespace {
struct PulseCase {
    const char* name;
    std::function<void(VibrationManager&)> call;
    int milliseconds;
};

// Seconds become whole milliseconds with the fraction dropped: 3.0 s gives 3000, while 0.0015 s is
// 1.5 ms and gives 1.
const PulseCase pulseCases[] = {
    {"soft", [](VibrationManager& m) { m.VibrateSoft(); }, 25},
    {"light", [](VibrationManager& m) { m.VibrateLight(); }, 10},
    {"heavy", [](VibrationManager& m) { m.VibrateHeavy(); }, 50},
    {"continuous 3 s", [](VibrationManager& m) { m.ContinuousVibrate(3.0f); }, 3000},
    {"continuous truncated", [](VibrationManager& m) { m.ContinuousVibrate(0.0015f); }, 1},
    {"voxel moved", [](VibrationManager& m) { m.Voxel_Moved(); }, 10},
    {"blocks generated", [](VibrationManager& m) { m.Platform_BlocksGenerated(); }, 25},
    {"wave spreaded", [](VibrationManager& m) { m.Platform_WaveSpreaded(); }, 10},
};

TEST(VibrationManager, PulseLengths)
{
    for (const PulseCase& c : pulseCases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto& manager = GameObject::Create("VibrationManager").AddComponent<VibrationManager>();
        c.call(manager);
        const Haptics& haptics = engine.Service<Haptics>();
        // The map goes from pulse length to number of pulses. Comparing it whole also catches an
        // extra pulse of another length.
        EXPECT_EQ(haptics.Pulses(), (std::map<int, int>{{c.milliseconds, 1}}));
    }
}

TEST(VibrationManager, SwitchedOffNothingVibrates)
{
    Engine engine;
    auto& manager = GameObject::Create("VibrationManager").AddComponent<VibrationManager>();
    const Haptics& haptics = engine.Service<Haptics>();
    manager.VibrationToggle_Toggled(false);
    // Switching off gives no pulse of its own, unlike switching on.
    EXPECT_EQ(haptics.TotalPulses(), 0);
    for (const PulseCase& c : pulseCases)
        c.call(manager);
    EXPECT_EQ(haptics.TotalPulses(), 0);

    // Switching it on confirms with a soft pulse.
    manager.VibrationToggle_Toggled(true);
    EXPECT_EQ(haptics.Pulses(), (std::map<int, int>{{25, 1}}));
}
}
