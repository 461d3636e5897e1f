/*
 * Turns a component's playback calls into AudioSystem calls, keeping the settings and the id of
 * the main voice. That id may outlive its voice: the system then finds nothing or reports it as
 * ended, so it need not be cleared. The ids of one-shots are not kept; Stop and SetVolume reach
 * them because the system records the source with each voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace {
// Null without a current engine or audio service, so Stop, which OnDisable also runs, can still be
// called then.
AudioSystem* System() { return Engine::HasCurrent() ? Engine::Current().FindService<AudioSystem>() : nullptr; }
AudioSystem& OpenSystem() { return Engine::Current().Service<AudioSystem>(); }
}

void AudioSource::SetVolume(float volume)
{
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* system = System())
        system->SetSourceVolume(*this, _volume);
}

void AudioSource::Play()
{
    if (!_clip)
        return;
    AudioSystem& system = OpenSystem();
    // Frees the old voice's channel first, so restarting a sounding clip finds room even when the
    // other channels are all taken.
    system.Stop(_mainVoice);
    _playedSinceEnable = true;
    _mainVoice = system.Play(*this, _clip, _volume, 1.0f, _loop, false);
}

void AudioSource::Stop()
{
    if (AudioSystem* system = System())
        system->StopAll(*this);
    _mainVoice = 0;
}

void AudioSource::Pause()
{
    if (AudioSystem* system = System())
        system->SetVoicePaused(_mainVoice, true);
}

void AudioSource::UnPause()
{
    if (AudioSystem* system = System())
        system->SetVoicePaused(_mainVoice, false);
}

bool AudioSource::IsPlaying() const
{
    const AudioSystem* system = System();
    return system && system->VoiceActive(_mainVoice) && !system->VoicePaused(_mainVoice);
}

bool AudioSource::IsPaused() const
{
    const AudioSystem* system = System();
    return system && system->VoicePaused(_mainVoice);
}

float AudioSource::time() const
{
    const AudioSystem* system = System();
    return system ? system->VoiceTime(_mainVoice) : 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    if (!clip)
        return;
    OpenSystem().Play(*this, clip, _volume, std::max(volumeScale, 0.0f), false, true);
}

void AudioSource::OnEnable()
{
    _playedSinceEnable = false;
    if (_playOnAwake && _clip) {
        _playedSinceEnable = true;
        Play();
    }
}

void AudioSource::Start()
{
    // Catches a clip or setting that arrived after OnEnable. The flag, which Play sets too, keeps
    // a clip already started from starting again here.
    if (_playOnAwake && _clip && !_playedSinceEnable) {
        _playedSinceEnable = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }
