/*
 * Records what each channel was told instead of making sound. A channel outside the array,
 * negative ones included, makes at() throw std::out_of_range.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

void SilentAudioBackend::Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop)
{
    Channel& state = _channels.at(static_cast<std::size_t>(channel));
    state.clipName = clip ? clip->Name() : std::string();
    state.volume = volume;
    state.loop = loop;
    state.paused = false;
    // A null clip leaves the name empty yet still counts as a play.
    ++state.plays;
}

void SilentAudioBackend::Stop(int channel)
{
    Channel& state = _channels.at(static_cast<std::size_t>(channel));
    // Volume, loop and the play count survive a stop.
    state.clipName.clear();
    state.paused = false;
}

void SilentAudioBackend::SetPaused(int channel, bool paused)
{
    _channels.at(static_cast<std::size_t>(channel)).paused = paused;
}

void SilentAudioBackend::SetVolume(int channel, float volume)
{
    _channels.at(static_cast<std::size_t>(channel)).volume = volume;
}
