#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A sound held in memory as PCM: interleaved float samples in [-1, 1]. Clips are shared
// (std::shared_ptr<AudioClip>) between the sources that play them and the backend that caches them.
class AudioClip {
public:
    // Throws std::invalid_argument when the rate or channel count is not positive, or the sample count is
    // not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                std::vector<float> samples);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                std::span<const std::int16_t> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Samples per channel.
    std::size_t Frames() const { return _samples.size() / static_cast<std::size_t>(_channels); }
    // Seconds the clip lasts when played once.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / _sampleRate); }

    const std::vector<float>& Samples() const { return _samples; }
    float Sample(std::size_t frame, int channel) const
    {
        return _samples[frame * static_cast<std::size_t>(_channels) + static_cast<std::size_t>(channel)];
    }
    // Interleaved 16-bit samples, clamped.
    std::vector<std::int16_t> ToInt16() const;

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<float> _samples;
};
