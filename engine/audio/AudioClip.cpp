/*
 * Builds clips from float or 16-bit samples and converts them back to 16-bit. Both factories end
 * in the one constructor, so its checks hold for their clips too, and Frames() and Length() can
 * divide by the channel count and the rate.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples))
{
    if (sampleRate <= 0)
        throw std::invalid_argument("Audio clip sample rate must be positive");
    if (channels <= 0)
        throw std::invalid_argument("Audio clip channel count must be positive");
    // Comes after the channel check, which rules out a modulo by zero. Seven samples on 2 channels
    // throw; no samples at all pass and give a clip of length 0.
    if (_samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("Audio clip samples must fill whole frames");
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                std::vector<float> samples)
{
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                std::span<const std::int16_t> samples)
{
    std::vector<float> converted(samples.size());
    // -32768 becomes exactly -1 and 32767 falls just short of 1.
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
    return FromFloat(std::move(name), sampleRate, channels, std::move(converted));
}

std::vector<std::int16_t> AudioClip::ToInt16() const
{
    std::vector<std::int16_t> converted(_samples.size());
    std::transform(_samples.begin(), _samples.end(), converted.begin(), [](float sample) {
        // The factor is 32767 so that 1.0 still fits the type; a sample of -32768 therefore comes
        // back as -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    return converted;
}
