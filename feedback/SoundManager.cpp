#include "feedback/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"

void SoundManager::SetSoundPlayType(SoundPlayType soundPlayType)
{
    if (soundPlayType == _soundPlayType)
        return;
    _soundPlayType = soundPlayType;
    const bool music = soundPlayType == SoundPlayType::Music || soundPlayType == SoundPlayType::MusicAndSound;
    const bool sound = soundPlayType == SoundPlayType::Sound || soundPlayType == SoundPlayType::MusicAndSound;
    if (AudioSource* source = _menuMusicAudioSource.Get())
        source->SetVolume(music ? MusicVolume : 0.0f);
    if (AudioSource* source = _soundAudioSource.Get())
        source->SetVolume(sound ? SoundVolume : 0.0f);
}

void SoundManager::PlaySound(const std::shared_ptr<AudioClip>& clip, float scale)
{
    if (_playCount > MaxPlayCount || !clip)
        return;
    ++_playCount;
    // Effects always play, muted or not: a silent mode is a volume of 0, and they still count.
    if (AudioSource* source = _soundAudioSource.Get())
        source->PlayOneShot(clip, scale);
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
void SoundManager::PlaySupePowerSound() { PlaySound(_superPowerClip, 1.0f); }
void SoundManager::PlayBombScaleSound() { PlaySound(_bombScaleClip, 0.1f); }
void SoundManager::PlayDiceSound() { PlaySound(_diceClip, 0.4f); }
void SoundManager::PlayBonusLostSound() { PlaySound(_bonusLostClip, 0.5f); }
void SoundManager::PlaySurpriceSound() { PlaySound(_diceClip, 0.1f); }

void SoundManager::UseSynthesisedClips()
{
    using Wave = Synth::Wave;
    Synth synth;
    auto tone = [&](const char* name, Wave wave, float frequency, float seconds, float halfLife) {
        Synth::Samples samples = synth.Tone(wave, frequency, seconds, 0.8f);
        synth.ApplyDecay(samples, halfLife);
        return synth.MakeClip(name, samples);
    };
    auto sweep = [&](const char* name, Wave wave, float from, float to, float seconds) {
        Synth::Samples samples = synth.Sweep(wave, from, to, seconds, 0.7f);
        synth.ApplyAdsr(samples, {0.005f, 0.04f, 0.7f, seconds * 0.3f});
        return synth.MakeClip(name, samples);
    };
    auto whoosh = [&](const char* name, float seconds, float cutoff) {
        Synth::Samples samples = synth.Noise(seconds, 0.6f);
        synth.LowPass(samples, cutoff);
        synth.ApplyAdsr(samples, {seconds * 0.2f, seconds * 0.2f, 0.5f, seconds * 0.4f});
        synth.Normalize(samples, 0.6f);
        return synth.MakeClip(name, samples);
    };

    _clickClip = tone("click", Wave::Square, 1800.0f, 0.04f, 0.01f);
    _pullClip = sweep("pull", Wave::Triangle, 220.0f, 660.0f, 0.18f);
    _pointPickedClip = tone("point picked", Wave::Sine, 1320.0f, 0.15f, 0.04f);
    _popClip = sweep("pop", Wave::Sine, 600.0f, 180.0f, 0.12f);
    _popGroupClip = sweep("pop group", Wave::Triangle, 900.0f, 120.0f, 0.35f);
    _moveClip = whoosh("move", 0.2f, 900.0f);
    _waveClip = whoosh("wave", 0.4f, 400.0f);
    _coinClip = tone("coin", Wave::Square, 1560.0f, 0.12f, 0.03f);
    _notAllowedClip = tone("not allowed", Wave::Square, 140.0f, 0.25f, 0.1f);
    _superPowerClip = sweep("super power", Wave::Saw, 300.0f, 1500.0f, 0.5f);
    _bombScaleClip = tone("bomb scale", Wave::Sine, 90.0f, 0.15f, 0.05f);
    _diceClip = whoosh("dice", 0.1f, 3000.0f);
    _bonusLostClip = sweep("bonus lost", Wave::Triangle, 700.0f, 300.0f, 0.2f);

    Synth::Samples gameOver = synth.Sweep(Wave::Triangle, 440.0f, 110.0f, 0.9f, 0.7f);
    synth.ApplyAdsr(gameOver, {0.01f, 0.1f, 0.7f, 0.3f});
    _gameOverClip = synth.MakeClip("game over", gameOver);

    Synth::Samples buy;
    synth.MixAt(buy, synth.Tone(Wave::Sine, 880.0f, 0.12f, 0.6f), 0.0f);
    synth.MixAt(buy, synth.Tone(Wave::Sine, 1320.0f, 0.2f, 0.6f), 0.1f);
    synth.ApplyDecay(buy, 0.08f);
    _buyClip = synth.MakeClip("buy", buy);
}
