/*
 * Checks the bookkeeping of vibration pulses: how many were asked for per length, and which
 * lengths were logged. The counts don't depend on a rumble device, so they can be checked on
 * machines that have none.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {
// The service is created before the sink is installed, so lines holds what the test itself
// triggers.
struct HapticsTest : ::testing::Test {
    HapticsTest()
    {
        previous = Log::SetSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~HapticsTest() override { Log::SetSink(std::move(previous)); }
    Engine engine;
    Haptics& haptics = engine.Service<Haptics>();
    std::vector<std::string> lines;
    Log::Sink previous;
};
}

TEST_F(HapticsTest, PulsesAreCountedByLengthAndLoggedOncePerLength)
{
    // 10 ms comes three times among six pulses, which gives a count of 3 but a single log line.
    // The lines follow the order in which the lengths first appeared.
    for (int ms : {10, 10, 50, 10, 25, 3000})
        haptics.Vibrate(ms);
    EXPECT_EQ(haptics.PulseCount(10), 3);
    EXPECT_EQ(haptics.PulseCount(50), 1);
    EXPECT_EQ(haptics.PulseCount(25), 1);
    EXPECT_EQ(haptics.PulseCount(3000), 1);
    EXPECT_EQ(haptics.PulseCount(1), 0);
    EXPECT_EQ(haptics.TotalPulses(), 6);
    EXPECT_EQ(lines, (std::vector<std::string>{"Vibrate 10 ms", "Vibrate 50 ms", "Vibrate 25 ms", "Vibrate 3000 ms"}));
}

TEST_F(HapticsTest, NoLengthIsNoPulse)
{
    // Zero and negative lengths are dropped before both the count and the log.
    haptics.Vibrate(0);
    haptics.Vibrate(-5);
    EXPECT_EQ(haptics.TotalPulses(), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(HapticsTest, WithoutARumbleDeviceOpeningKeepsCounting)
{
    haptics.OpenDevice();
    // A second attempt must stay silent: one line is expected for the two calls.
    haptics.OpenDevice();
    ASSERT_FALSE(haptics.HasDevice()) << "test machines have no rumble device";
    ASSERT_EQ(lines.size(), 1u);
    // Clears the line about the device so that the last comparison sees the pulse alone.
    lines.clear();
    haptics.Vibrate(25);
    EXPECT_EQ(haptics.PulseCount(25), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"Vibrate 25 ms"});
}
