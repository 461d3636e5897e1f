#pragma once
#include <cstdint>
#include <string>

// A short centred message over the game, as the board, the powers and the counters ask for one. They
// raise it as an event and the scene hands it to the MessageCanvas, whose MessageType and ColorScheme
// these are.
struct Banner {
    // Ranked: a message replaces one of the same or a lower rank and is dropped while a higher one plays.
    enum class MessageType : std::int32_t { Regular = 0, Skill = 1, Level = 2, GameOver = 3 };
    enum class ColorScheme : std::int32_t {
        Red = 0,
        Green = 1,
        Purple = 2,
        Gray32 = 3,
        Gray128 = 4,
        Yellow = 5,
        BlackOnWhite = 6,
        Blue = 7,
        LightBlue = 8,
        Orange = 9,
    };

    MessageType type = MessageType::Regular;
    ColorScheme scheme = ColorScheme::Red;
    float delay = 0.0f;  // seconds on screen between the fade in and the fade out
    std::string text;    // already localised
};
