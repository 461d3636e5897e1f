#pragma once
#include <optional>
#include <string>

#include "feedback/SoundPlayType.h"

// The player's settings kept between runs in "settings.json" of the per-user folder, beside the record:
// the sound mode and the vibration switch, and the developer page's address. The file may also hold
// other settings (the cloud folder); writing one key keeps the rest.
class PlayerSettings {
public:
    static constexpr const char* Filename = "settings.json";
    static constexpr const char* SoundPlayTypeKey = "soundplaytype";
    static constexpr const char* VibrationKey = "vibration";
    static constexpr const char* DeveloperPageKey = "developerpage";
    // The page the developer button opens unless the settings name another.
    static constexpr const char* DefaultDeveloperPage = "https://quarrion.example/developers";

    // None when never saved or not one of the four modes.
    static std::optional<SoundPlayType> LoadSoundPlayType();
    static void SaveSoundPlayType(SoundPlayType soundPlayType);
    static std::optional<bool> LoadVibration();
    static void SaveVibration(bool on);
    static std::string DeveloperPage();
};
