/*
 * Stateless conversions: both overloads apply one formula, the vector one to each component, so
 * the length of a converted vector is in centimetres too.
 */
#pragma once
#include <glm/glm.hpp>

// Screen pixels to centimetres, through the screen's DPI.
class Measurement {
public:
    static constexpr float InchToCentimeter = 2.54f;
    static constexpr double CentimeterToInch = 0.3937007874015748;
    static constexpr float RadianseToDegree = 57.2958f;
    static constexpr float DegreeToRadianse = 0.0174533f;

    static float PixelsToCentimeters(float pixels);
    static glm::vec2 PixelsToCentimeters(const glm::vec2& pixels);
};
