/*
 * Divides by the DPI to get inches, then scales to centimetres: 100 pixels at 254 DPI give 1 cm.
 */
#include "input/Measurement.h"

#include "engine/platform/Device.h"

float Measurement::PixelsToCentimeters(float pixels) { return pixels / Device::Dpi() * InchToCentimeter; }

glm::vec2 Measurement::PixelsToCentimeters(const glm::vec2& pixels)
{
    const float dpi = Device::Dpi();
    return pixels / dpi * InchToCentimeter;
}
