/*
 * Builds sample buffers by arithmetic and turns them into clips. A tone is a sweep with equal
 * ends: the sweep picks a per-sample frequency change, and a render loop specialised for the wave
 * advances a phase in [0, 1) and evaluates the wave there. Envelopes, fades and the filter then
 * rewrite a buffer in place, and mixing sums buffers without limiting them, so levels may pass 1
 * until a clip is made, where samples are clamped. Only noise changes the synth's own state.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/audio/AudioClip.h"

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;

// Rounds off the jump of a square or saw wave over one sample, so high notes do not alias into whistles.
double PolyBlep(double phase, double step)
{
    // Just after the jump the correction climbs from -1 at phase 0 to 0 at one step; just before
    // the wrap it climbs from 0 to 1. Elsewhere it is 0, so only samples next to a jump change.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2π·phase) for a phase in [0, 1): folded onto a quarter period and a Taylor polynomial, within 4e-6
// of std::sin (far below what 16-bit output can carry) and several times faster; start-up builds every clip.
double SineOfPhase(double phase)
{
    // Shifting by half a period flips the sine's sign, which the return undoes. Phase 0.25 gives t
    // = -0.25, x = -π/2, a polynomial near -1 and so a result near 1.
    double t = phase - 0.5;
    if (t > 0.25)
        t = 0.5 - t;
    else if (t < -0.25)
        t = -0.5 - t;
    const double x = TwoPi * t;
    const double x2 = x * x;
    const double sine = x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880)))));
    return -sine;
}

// One subtraction is enough because callers add at most 0.5 to a phase below 1.
double Wrap(double phase) { return phase >= 1.0 ? phase - 1.0 : phase; }

// One period per phase unit; sine and triangle start at 0 and rise, so a tone starts without a click.
template <Synth::Wave wave>
double WaveAt(double phase, double step)
{
    if constexpr (wave == Synth::Wave::Sine) {
        return SineOfPhase(phase);
    } else if constexpr (wave == Synth::Wave::Square) {
        const double value = phase < 0.5 ? 1.0 : -1.0;
        // The square jumps up at phase 0 and down at 0.5, so the second correction is shifted half
        // a period and subtracted. At phase 0 the sum is 1 - 1 = 0.
        return value + PolyBlep(phase, step) - PolyBlep(Wrap(phase + 0.5), step);
    } else if constexpr (wave == Synth::Wave::Triangle) {
        // The quarter shift puts the zero crossing at the start: phase 0 gives 1 - 4 · 0.25 = 0,
        // and phase 0.25 gives the peak, 1.
        return 1.0 - 4.0 * std::abs(Wrap(phase + 0.25) - 0.5);
    } else {
        return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    }
}

// The frequency moves by a fixed factor (exponential glide) or a fixed amount (linear) per sample.
template <Synth::Wave wave>
void Render(std::vector<float>& samples, double frequency, double factor, double increment, double amplitude,
            int sampleRate)
{
    double phase = 0.0;
    for (float& sample : samples) {
        // The step is the share of a period one sample covers. Capping it at 0.5 holds the pitch
        // to half the sample rate and keeps Wrap valid; the absolute value lets a linear sweep run
        // below zero.
        const double step = std::min(std::abs(frequency) / sampleRate, 0.5);
        // PolyBlep divides by the step, so it gets a tiny floor; the phase itself still advances
        // by the true step, and 0 Hz stands still.
        sample = static_cast<float>(amplitude * WaveAt<wave>(phase, std::max(step, 1e-9)));
        phase = Wrap(phase + step);
        frequency = frequency * factor + increment;
    }
}
}

// A zero seed becomes 1, since xorshift would stay at zero forever.
Synth::Synth(int sampleRate, std::uint32_t noiseSeed) : _sampleRate(sampleRate), _noiseState(noiseSeed ? noiseSeed : 1u)
{
    if (sampleRate <= 0)
        throw std::invalid_argument("Synth sample rate must be positive");
}

std::size_t Synth::Frames(float seconds) const
{
    // Written as a negation so that NaN also yields no frames.
    if (!(seconds > 0.0f))
        return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * _sampleRate));
}

Synth::Samples Synth::Silence(float seconds) const { return Samples(Frames(seconds), 0.0f); }

Synth::Samples Synth::Tone(Wave wave, float frequency, float seconds, float amplitude) const
{
    return Sweep(wave, frequency, frequency, seconds, amplitude, false);
}

Synth::Samples Synth::Sweep(Wave wave, float from, float to, float seconds, float amplitude, bool exponential) const
{
    Samples samples(Frames(seconds));
    const double count = static_cast<double>(samples.size());
    // A ratio needs both ends above zero; otherwise the sweep falls back to linear.
    const bool glide = exponential && from > 0.0f && to > 0.0f;
    // The factor is the count-th root of to / from. From 440 to 880 Hz the halfway pitch is about
    // 622 Hz, where a linear sweep would be at 660.
    const double factor = glide ? std::exp(std::log(static_cast<double>(to) / from) / count) : 1.0;
    const double increment = glide ? 0.0 : (static_cast<double>(to) - from) / count;
    switch (wave) {
    case Wave::Sine: Render<Wave::Sine>(samples, from, factor, increment, amplitude, _sampleRate); break;
    case Wave::Square: Render<Wave::Square>(samples, from, factor, increment, amplitude, _sampleRate); break;
    case Wave::Triangle: Render<Wave::Triangle>(samples, from, factor, increment, amplitude, _sampleRate); break;
    case Wave::Saw: Render<Wave::Saw>(samples, from, factor, increment, amplitude, _sampleRate); break;
    }
    return samples;
}

float Synth::NextNoise()
{
    // xorshift32: tiny, fast and the same on every platform.
    _noiseState ^= _noiseState << 13;
    _noiseState ^= _noiseState >> 17;
    _noiseState ^= _noiseState << 5;
    // Dividing by 2^31 maps the 32-bit state onto -1 to 1. From seed 1 the first state is 270369,
    // giving about -0.99987.
    return static_cast<float>(_noiseState) / 2147483648.0f - 1.0f;
}

Synth::Samples Synth::Noise(float seconds, float amplitude)
{
    Samples samples(Frames(seconds));
    for (float& sample : samples)
        sample = amplitude * NextNoise();
    return samples;
}

void Synth::ApplyAdsr(Samples& samples, const Adsr& adsr) const
{
    const std::size_t count = samples.size();
    if (count == 0)
        return;
    double attack = static_cast<double>(Frames(adsr.attack));
    double decay = static_cast<double>(Frames(adsr.decay));
    // At least one frame of release, so the last sample can reach 0 and the division below has a
    // nonzero divisor.
    double release = static_cast<double>(std::max<std::size_t>(Frames(adsr.release), 1));
    // A note shorter than its envelope keeps the envelope's proportions.
    const double total = attack + decay + release;
    if (total > static_cast<double>(count)) {
        // Stages of 100, 200 and 100 frames on a 200-frame note shrink to 50, 100 and 50.
        const double shrink = static_cast<double>(count) / total;
        attack *= shrink;
        decay *= shrink;
        release = std::max(release * shrink, 1.0);
    }
    const double sustain = std::clamp(static_cast<double>(adsr.sustain), 0.0, 1.0);
    // An attack or decay of zero length never enters its branch, so neither division sees zero.
    auto held = [&](double i) {
        if (i < attack)
            return i / attack;
        if (i < attack + decay)
            return 1.0 - (1.0 - sustain) * (i - attack) / decay;
        return sustain;
    };
    const double releaseStart = static_cast<double>(count) - release;
    // Release starts from whatever level the envelope has there, not from an assumed sustain.
    const double releaseLevel = held(releaseStart);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i);
        // With 100 samples and a release of 10, sample 90 gets 9/10 of the release level and
        // sample 99 gets 0.
        const double level =
            at < releaseStart ? held(at) : releaseLevel * (static_cast<double>(count - 1) - at) / release;
        samples[i] = static_cast<float>(samples[i] * std::max(level, 0.0));
    }
}

void Synth::ApplyDecay(Samples& samples, float halfLife) const
{
    if (halfLife > 0.0f) {
        // Multiplied once per sample, this reaches 0.5 after one half-life: 4410 samples for 0.1 s
        // at 44.1 kHz.
        const double perSample = std::pow(0.5, 1.0 / (static_cast<double>(halfLife) * _sampleRate));
        double level = 1.0;
        for (float& sample : samples) {
            sample = static_cast<float>(sample * level);
            level *= perSample;
        }
    }
    // Runs even when the half-life is not positive and the decay is skipped.
    FadeOut(samples, 0.005f);
}

void Synth::FadeIn(Samples& samples, float seconds) const
{
    // A length of 4 gives gains 0, 0.25, 0.5 and 0.75; full level comes with the sample after the
    // fade.
    const std::size_t length = std::min(Frames(seconds), samples.size());
    for (std::size_t i = 0; i < length; ++i)
        samples[i] *= static_cast<float>(i) / static_cast<float>(length);
}

void Synth::FadeOut(Samples& samples, float seconds) const
{
    const std::size_t count = samples.size();
    // Even a zero-second fade covers one sample, which silences the last one; the cap leaves an
    // empty buffer alone.
    const std::size_t length = std::min(std::max<std::size_t>(Frames(seconds), 1), count);
    for (std::size_t i = count - length; i < count; ++i)
        samples[i] *= static_cast<float>(count - 1 - i) / static_cast<float>(length);
}

void Synth::LowPass(Samples& samples, float cutoff) const
{
    // Each output moves this fraction of the way to its input: about 0.133 for 1000 Hz at 44.1
    // kHz. A cutoff of zero or less gives 0, hence silence.
    const double alpha = 1.0 - std::exp(-TwoPi * std::max(cutoff, 0.0f) / _sampleRate);
    double state = 0.0;
    for (float& sample : samples) {
        state += alpha * (sample - state);
        sample = static_cast<float>(state);
    }
}

void Synth::MixAt(Samples& target, const Samples& source, float atSeconds, float gain) const
{
    Mix(target, source, Frames(atSeconds), gain);
}

void Synth::Mix(Samples& target, const Samples& source, std::size_t offsetFrames, float gain)
{
    // Mixing 50 frames at offset 80 into 100 grows the target to 130; new frames start at 0, so
    // adding works there too.
    if (target.size() < offsetFrames + source.size())
        target.resize(offsetFrames + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[offsetFrames + i] += gain * source[i];
}

void Synth::Append(Samples& target, const Samples& source)
{
    target.insert(target.end(), source.begin(), source.end());
}

void Synth::Scale(Samples& samples, float gain)
{
    for (float& sample : samples)
        sample *= gain;
}

void Synth::Normalize(Samples& samples, float peak)
{
    const float loudest = Peak(samples);
    // Skipping silence avoids dividing by zero.
    if (loudest > 0.0f)
        Scale(samples, peak / loudest);
}

float Synth::Peak(const Samples& samples)
{
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

std::shared_ptr<AudioClip> Synth::MakeClip(std::string name, const Samples& samples) const
{
    // Clamps a copy, so the caller's buffer keeps its overshoot.
    Samples clamped(samples.size());
    std::transform(samples.begin(), samples.end(), clamped.begin(),
                   [](float sample) { return std::clamp(sample, -1.0f, 1.0f); });
    return AudioClip::FromFloat(std::move(name), _sampleRate, 1, std::move(clamped));
}

std::shared_ptr<AudioClip> Synth::MakeStereoClip(std::string name, const Samples& left, const Samples& right) const
{
    // The shorter side is padded with silence.
    const std::size_t frames = std::max(left.size(), right.size());
    Samples interleaved(frames * 2, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = i < left.size() ? std::clamp(left[i], -1.0f, 1.0f) : 0.0f;
        interleaved[2 * i + 1] = i < right.size() ? std::clamp(right[i], -1.0f, 1.0f) : 0.0f;
    }
    return AudioClip::FromFloat(std::move(name), _sampleRate, 2, std::move(interleaved));
}
