#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

// Sounds made in code: tones, seeded noise, envelopes, glides, mixing. Buffers are mono float samples
// at the synth's rate; MakeClip turns one into an AudioClip. The noise has its own generator, so
// building the clips never moves the game's random sequence.
class Synth {
public:
    static constexpr int DefaultSampleRate = 44100;

    enum class Wave { Sine, Square, Triangle, Saw };
    using Samples = std::vector<float>;

    // Seconds, except sustain: the level held between decay and release, in [0, 1].
    struct Adsr {
        float attack = 0.005f;
        float decay = 0.05f;
        float sustain = 0.6f;
        float release = 0.05f;
    };

    explicit Synth(int sampleRate = DefaultSampleRate, std::uint32_t noiseSeed = 1);

    int SampleRate() const { return _sampleRate; }
    std::size_t Frames(float seconds) const;
    float Seconds(const Samples& samples) const { return static_cast<float>(samples.size()) / _sampleRate; }

    Samples Silence(float seconds) const;
    // A steady tone; amplitude is the peak.
    Samples Tone(Wave wave, float frequency, float seconds, float amplitude = 1.0f) const;
    // A tone whose pitch glides from `from` to `to` Hz; exponential glides move evenly through octaves.
    Samples Sweep(Wave wave, float from, float to, float seconds, float amplitude = 1.0f,
                  bool exponential = true) const;
    // Uniform white noise from the synth's own seeded generator (each call continues the sequence).
    Samples Noise(float seconds, float amplitude = 1.0f);
    void ReseedNoise(std::uint32_t seed) { _noiseState = seed ? seed : 1u; }

    // The envelope spans the whole buffer: attack, decay, sustain for what is left, release at the end,
    // down to exactly 0 at the last sample.
    void ApplyAdsr(Samples& samples, const Adsr& adsr) const;
    // Exponential decay with this half-life in seconds, and a short fade so the last sample is 0.
    void ApplyDecay(Samples& samples, float halfLife) const;
    void FadeIn(Samples& samples, float seconds) const;
    // Linear fade to exactly 0 at the last sample.
    void FadeOut(Samples& samples, float seconds) const;
    // One-pole low-pass; softens noise into a whoosh.
    void LowPass(Samples& samples, float cutoff) const;

    // Adds source × gain into target starting at the offset, growing the target as needed.
    void MixAt(Samples& target, const Samples& source, float atSeconds, float gain = 1.0f) const;
    static void Mix(Samples& target, const Samples& source, std::size_t offsetFrames = 0, float gain = 1.0f);
    static void Append(Samples& target, const Samples& source);
    static void Scale(Samples& samples, float gain);
    // Scales so the loudest sample reaches the peak; a silent buffer stays silent.
    static void Normalize(Samples& samples, float peak = 1.0f);
    static float Peak(const Samples& samples);

    std::shared_ptr<AudioClip> MakeClip(std::string name, const Samples& samples) const;
    std::shared_ptr<AudioClip> MakeStereoClip(std::string name, const Samples& left, const Samples& right) const;

private:
    float NextNoise();

    int _sampleRate;
    std::uint32_t _noiseState;
};
