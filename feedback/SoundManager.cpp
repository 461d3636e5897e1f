/*
 * Turns game events into one-shot plays on a shared effects source, and sets the volumes of that
 * source and the music source from the sound mode. The named play methods go through PlaySound(),
 * which counts the play and starts a routine that takes the count back after the clip's length.
 * The clip fields must be filled first, for instance by UseSynthesisedClips(); a play without a
 * clip is dropped uncounted.
 */
#include "feedback/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "feedback/GameSounds.h"

void SoundManager::SetSoundPlayType(SoundPlayType soundPlayType)
{
    // SetInitialSoundPlayType() stores a mode without touching volumes, so asking for that same
    // mode here leaves the scene's volumes as they are.
    if (soundPlayType == _soundPlayType)
        return;
    _soundPlayType = soundPlayType;
    const bool music = soundPlayType == SoundPlayType::Music || soundPlayType == SoundPlayType::MusicAndSound;
    const bool sound = soundPlayType == SoundPlayType::Sound || soundPlayType == SoundPlayType::MusicAndSound;
    // Sound gives the music 0 and the effects 0.25; Mute matches neither test, so both get 0.
    // Neither source is stopped here.
    if (AudioSource* source = _menuMusicAudioSource.Get())
        source->SetVolume(music ? MusicVolume : 0.0f);
    if (AudioSource* source = _soundAudioSource.Get())
        source->SetVolume(sound ? SoundVolume : 0.0f);
}

void SoundManager::PlaySound(const std::shared_ptr<AudioClip>& clip, float scale)
{
    // Tested before the increment: with 20 plays counted one more starts and makes 21, and the
    // next is dropped.
    if (_playCount > MaxPlayCount || !clip)
        return;
    ++_playCount;
    // Effects always play, muted or not: a silent mode is a volume of 0, and they still count.
    if (AudioSource* source = _soundAudioSource.Get())
        source->PlayOneShot(clip, scale);
    // Started even when there is no effects source, so each increment above has a routine to undo
    // it.
    StartRoutine(PlayCountRoutine(clip->Length()));
}

Routine SoundManager::PlayCountRoutine(float seconds)
{
    co_await Wait::Seconds(seconds);
    --_playCount;
}

void SoundManager::PlayClickSound() { PlaySound(_clickClip, 1.0f); }
void SoundManager::PlayPullSound() { PlaySound(_pullClip, 1.0f); }
void SoundManager::PlayBonusPickedSound() { PlaySound(_pointPickedClip, 0.5f); }
void SoundManager::PlayPoppingSound() { PlaySound(_popClip, 1.0f); }
void SoundManager::PlayPoppingSound(float scale) { PlaySound(_popClip, scale); }
void SoundManager::PlayGroupPoppingSound() { PlaySound(_popGroupClip, 1.0f); }
void SoundManager::PlayMovingSound() { PlaySound(_moveClip, 1.0f); }
void SoundManager::PlayGameOverSound() { PlaySound(_gameOverClip, 1.0f); }
void SoundManager::PlayBombWaveSound() { PlaySound(_waveClip, 1.0f); }
void SoundManager::PlayCoinSound() { PlaySound(_coinClip, 1.0f); }
void SoundManager::PlayBuySound() { PlaySound(_buyClip, 1.0f); }
void SoundManager::PlayNotAllowedSound() { PlaySound(_notAllowedClip, 1.0f); }
void SoundManager::PlayRefusedMoveSound() { PlaySound(_notAllowedClip, 0.35f); }
void SoundManager::PlaySupePowerSound() { PlaySound(_superPowerClip, 1.0f); }
void SoundManager::PlayBombScaleSound() { PlaySound(_bombScaleClip, 0.1f); }
void SoundManager::PlayDiceSound() { PlaySound(_diceClip, 0.4f); }
void SoundManager::PlayBonusLostSound() { PlaySound(_bonusLostClip, 0.5f); }
// Shares the dice clip, at a quarter of the dice sound's scale.
void SoundManager::PlaySurpriceSound() { PlaySound(_diceClip, 0.1f); }

void SoundManager::UseSynthesisedClips()
{
    const GameSounds::Clips& clips = GameSounds::Shared();
    _clickClip = clips.click;
    _pullClip = clips.pull;
    _pointPickedClip = clips.pointPicked;
    _popClip = clips.pop;
    _popGroupClip = clips.popGroup;
    _moveClip = clips.move;
    _gameOverClip = clips.gameOver;
    _waveClip = clips.wave;
    _coinClip = clips.coin;
    _buyClip = clips.buy;
    _notAllowedClip = clips.notAllowed;
    _superPowerClip = clips.superPower;
    _bombScaleClip = clips.bombScale;
    _diceClip = clips.dice;
    _bonusLostClip = clips.bonusLost;
    // The menu tune loops from the first frame; the sound mode decides whether it is heard.
    if (AudioSource* music = _menuMusicAudioSource.Get(); music && !music->clip()) {
        // A source that already has a clip keeps it, with its own loop and awake settings; the
        // effect clips above are overwritten on every call.
        music->SetClip(clips.menuMusic);
        music->SetLoop(true);
        music->SetPlayOnAwake(true);
    }
}
