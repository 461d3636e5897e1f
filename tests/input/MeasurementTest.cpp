/*
 * Checks that pixels / DPI * 2.54 gives centimetres, for single values and, with signs kept, for
 * vectors.
 */
#include "input/Measurement.h"

#include <gtest/gtest.h>

#include "engine/platform/Device.h"

TEST(Measurement, PixelsToCentimetresThroughTheDpi)
{
    struct Case {
        float dpi;
        float pixels;
        float centimeters;
    };
    // An unknown DPI (0) falls back to 160.
    const Case cases[] = {{254.0f, 100.0f, 1.0f}, {127.0f, 100.0f, 2.0f}, {0.0f, 160.0f, 2.54f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // At 127 DPI, 100 pixels are 100 / 127 * 2.54 = 2 cm.
        Device::SetDpiQuery([dpi = c.dpi] { return dpi; });
        EXPECT_NEAR(Measurement::PixelsToCentimeters(c.pixels), c.centimeters, 1e-5f);
        const glm::vec2 both = Measurement::PixelsToCentimeters(glm::vec2(c.pixels, -c.pixels));
        EXPECT_NEAR(both.x, c.centimeters, 1e-5f);
        EXPECT_NEAR(both.y, -c.centimeters, 1e-5f);
    }
    // Keeps the last case's DPI out of later tests.
    Device::Reset();
}
