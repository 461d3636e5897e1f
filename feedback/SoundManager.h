#pragma once
#include <memory>

#include "engine/SceneSingleton.h"
#include "engine/scene/Object.h"
#include "feedback/SoundPlayType.h"

#include "engine/audio/AudioSource.h"

class AudioClip;

// The game's short effects, capped at 21 sounding at once, and the music volume of the sound mode.
class SoundManager : public SceneSingleton<SoundManager> {
public:
    static constexpr int MaxPlayCount = 20;  // a play is dropped while more than this many sound
    static constexpr float MusicVolume = 0.75f;
    static constexpr float SoundVolume = 0.25f;

    SoundPlayType GetSoundPlayType() const { return _soundPlayType; }
    // Applies the volumes of the mode; writing the mode in use changes nothing.
    void SetSoundPlayType(SoundPlayType soundPlayType);

    // Plays a clip once on the effects source, unless the cap is reached. A missing clip still counts for
    // no time at all: nothing is played.
    void PlaySound(const std::shared_ptr<AudioClip>& clip, float scale);

    void PlayClickSound();
    void PlayPullSound();
    void PlayBonusPickedSound();
    void PlayPoppingSound();
    void PlayPoppingSound(float scale);
    void PlayGroupPoppingSound();
    void PlayMovingSound();
    void PlayGameOverSound();
    void PlayBombWaveSound();
    void PlayCoinSound();
    void PlayBuySound();
    void PlayNotAllowedSound();
    // The same buzz, softly: a swipe the board refused.
    void PlayRefusedMoveSound();
    void PlaySupePowerSound();
    void PlayBombScaleSound();
    void PlayDiceSound();
    void PlayBonusLostSound();
    void PlaySurpriceSound();

    int PlayCount() const { return _playCount; }
    float FadeDuration() const { return _fadeDuration; }

    // Scene settings.
    void SetMenuMusicAudioSource(AudioSource* source) { _menuMusicAudioSource = source; }
    void SetSoundAudioSource(AudioSource* source) { _soundAudioSource = source; }
    AudioSource* MenuMusicAudioSource() const { return _menuMusicAudioSource.Get(); }
    AudioSource* SoundAudioSource() const { return _soundAudioSource.Get(); }
    // The scene's starting mode, set before the first real change (volumes stay as the scene set them).
    void SetInitialSoundPlayType(SoundPlayType soundPlayType) { _soundPlayType = soundPlayType; }
    // Fills every clip with the game's own sounds, and gives a music source without a clip the menu tune.
    void UseSynthesisedClips();

    std::shared_ptr<AudioClip> _clickClip;
    std::shared_ptr<AudioClip> _pullClip;
    std::shared_ptr<AudioClip> _pointPickedClip;
    std::shared_ptr<AudioClip> _popClip;
    std::shared_ptr<AudioClip> _popGroupClip;
    std::shared_ptr<AudioClip> _moveClip;
    std::shared_ptr<AudioClip> _gameOverClip;
    std::shared_ptr<AudioClip> _waveClip;
    std::shared_ptr<AudioClip> _coinClip;
    std::shared_ptr<AudioClip> _buyClip;
    std::shared_ptr<AudioClip> _notAllowedClip;
    std::shared_ptr<AudioClip> _superPowerClip;
    std::shared_ptr<AudioClip> _bombScaleClip;
    std::shared_ptr<AudioClip> _diceClip;
    std::shared_ptr<AudioClip> _bonusLostClip;

private:
    Routine PlayCountRoutine(float seconds);

    Ref<AudioSource> _menuMusicAudioSource;
    Ref<AudioSource> _soundAudioSource;
    SoundPlayType _soundPlayType = SoundPlayType::MusicAndSound;
    float _fadeDuration = 1.0f;
    int _playCount = 0;
};
