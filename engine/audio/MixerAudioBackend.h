#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

// SDL2_mixer on the sound device. Clips are converted once to the device's format and kept as chunks
// while the backend lives; each of our channels is one mixer channel.
class MixerAudioBackend final : public AudioBackend {
public:
    struct DeviceFormat {
        int frequency = 0;
        int channels = 0;
        unsigned short format = 0;  // an SDL_AudioFormat
    };

    // Opens SDL's audio subsystem and the mixer at 44.1 kHz stereo with this many channels. With a driver
    // name, that driver is forced (the hint is set with override priority and cleared again once open).
    // Returns null and fills error when the device can not be opened; the subsystem is then closed again.
    static std::unique_ptr<MixerAudioBackend> Open(int channelCount, const std::string& driver, std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view Name() const override { return "mixer"; }
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetPaused(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;

    // The clip's samples in the device's format, resampled linearly and clamped, in one pass: the
    // menu music is converted while the first frames are made. Empty when the device wants a format
    // other than 16-bit or float samples, or channels other than the clip's or two from one.
    static std::vector<std::uint8_t> Convert(const AudioClip& clip, const DeviceFormat& format);

    const DeviceFormat& Format() const { return _format; }
    const std::string& DriverName() const { return _driver; }
    // The mixer still plays something on the channel (the device's thread may finish before game time says so).
    bool ChannelSounding(int channel) const;

private:
    MixerAudioBackend(DeviceFormat format, std::string driver) : _format(format), _driver(std::move(driver)) {}
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

    struct CachedChunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the source of the chunk alive while it may sound
        Mix_Chunk* chunk = nullptr;
    };
    DeviceFormat _format;
    std::string _driver;
    std::unordered_map<const AudioClip*, CachedChunk> _chunks;
};
