/*
 * Keeps the sound mode and the vibration switch as integers under separate keys of one settings
 * file, and reads the developer page's address from the same file. A loader returns nothing when
 * the file or its key gives no value, which leaves the choice of a default to the caller. A failed
 * save is logged and not reported back.
 */
#include "options/PlayerSettings.h"

#include "engine/core/Log.h"
#include "engine/core/SaveData.h"

std::optional<SoundPlayType> PlayerSettings::LoadSoundPlayType()
{
    const SaveData settings;
    if (!settings.Exists(Filename))
        return std::nullopt;
    const std::optional<std::int32_t> value = settings.LoadInt(Filename, SoundPlayTypeKey);
    if (!value)
        return std::nullopt;
    // The cast below is meaningful only for a known mode, so a stored number outside the range is
    // logged and treated as if nothing were saved. The test relies on Music being the lowest mode
    // and Mute the highest.
    if (*value < static_cast<int>(SoundPlayType::Music) || *value > static_cast<int>(SoundPlayType::Mute)) {
        Log::Error("settings: " + std::to_string(*value) + " is not a sound mode; the game keeps its own");
        return std::nullopt;
    }
    return static_cast<SoundPlayType>(*value);
}

void PlayerSettings::SaveSoundPlayType(SoundPlayType soundPlayType)
{
    if (!SaveData().SaveInt(Filename, SoundPlayTypeKey, static_cast<std::int32_t>(soundPlayType)))
        Log::Error("settings: the sound mode could not be saved");
}

std::optional<bool> PlayerSettings::LoadVibration()
{
    const SaveData settings;
    if (!settings.Exists(Filename))
        return std::nullopt;
    const std::optional<std::int32_t> value = settings.LoadInt(Filename, VibrationKey);
    if (!value)
        return std::nullopt;
    // Any nonzero number reads as on, although SaveVibration writes only 1 or 0.
    return *value != 0;
}

void PlayerSettings::SaveVibration(bool on)
{
    if (!SaveData().SaveInt(Filename, VibrationKey, on ? 1 : 0))
        Log::Error("settings: the vibration switch could not be saved");
}

std::string PlayerSettings::DeveloperPage()
{
    const SaveData settings;
    // An address stored as an empty string counts as missing, so the caller gets the default page
    // instead.
    if (settings.Exists(Filename))
        if (std::optional<std::string> page = settings.LoadString(Filename, DeveloperPageKey); page && !page->empty())
            return *page;
    return DefaultDeveloperPage;
}
