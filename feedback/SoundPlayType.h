#pragma once
#include <cstdint>

// The player's sound mode: which of the music and the effects are heard.
enum class SoundPlayType : std::int32_t { Music = 0, Sound = 1, MusicAndSound = 2, Mute = 3 };
