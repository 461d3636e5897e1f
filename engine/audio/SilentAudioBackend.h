#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

// The backend of headless runs, tests and machines without a sound device: nothing is heard, but every
// channel remembers what it was told, so a test can see what would be sounding.
class SilentAudioBackend final : public AudioBackend {
public:
    static constexpr int MaxChannels = 64;

    struct Channel {
        std::string clipName;  // empty when the channel was never used or was stopped
        float volume = 0.0f;
        bool loop = false;
        bool paused = false;
        int plays = 0;  // how many times a clip was started on it
    };

    std::string_view Name() const override { return "silent"; }
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetPaused(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;

    const Channel& GetChannel(int channel) const { return _channels.at(static_cast<std::size_t>(channel)); }

private:
    std::array<Channel, MaxChannels> _channels{};
};
