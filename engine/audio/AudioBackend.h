#pragma once
#include <memory>
#include <string_view>

class AudioClip;

// What actually makes the sound. The AudioSystem decides what plays on which channel and for how long;
// a backend only carries it out. Volumes are final (source volume, one-shot scale and mute applied).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    // Starts the clip from its beginning on the channel, replacing whatever played there.
    virtual void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetPaused(int channel, bool paused) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
};
