/*
 * Checks the sound generator by measuring its output instead of comparing stored waveforms. Tones
 * and sweeps are judged by their peak and by a pitch counted from zero crossings, noise by its
 * seed and roughness. Envelopes run over samples of constant 1, so that the result is the envelope
 * itself. Many tests use a rate of 1000, where a sample index is a time in milliseconds. The last
 * steps, mixing, normalising and making clips, are checked with small hand-worked values.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace {
// Rising zero crossings per second: the pitch of a plain tone.
float Pitch(const Synth::Samples& samples, std::size_t from, std::size_t to, int sampleRate)
{
    int crossings = 0;
    // Starts one past from because each step looks back at the sample before it. A crossing counts
    // when a negative sample is followed by one at or above zero, so a full wave counts once.
    for (std::size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            ++crossings;
    // The width of the range divides, so to must lie above from. Over a tenth of a second one
    // crossing more or less shifts the result by 10 Hz.
    return static_cast<float>(crossings) * static_cast<float>(sampleRate) / static_cast<float>(to - from);
}
}

TEST(Synth, LengthsFollowTheSampleRate)
{
    const Synth synth(44100);
    EXPECT_EQ(synth.Frames(0.25f), 11025u);
    EXPECT_EQ(synth.Frames(0.0f), 0u);
    // A negative length gives no frames instead of wrapping round to a huge unsigned count.
    EXPECT_EQ(synth.Frames(-1.0f), 0u);
    EXPECT_EQ(synth.Tone(Synth::Wave::Sine, 440.0f, 0.1f).size(), 4410u);
    EXPECT_TRUE(synth.Tone(Synth::Wave::Sine, 440.0f, 0.0f).empty());

    const auto clip = synth.MakeClip("pop", synth.Silence(0.3f));
    EXPECT_EQ(clip->Name(), "pop");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_FLOAT_EQ(clip->Length(), 0.3f);
}

TEST(Synth, WavesReachTheirAmplitudeAtTheirPitch)
{
    struct WaveCase {
        const char* name;
        Synth::Wave wave;
        float peakTolerance;  // square and saw overshoot a little where their jumps are rounded off
    };
    const WaveCase cases[] = {
        {"sine", Synth::Wave::Sine, 0.01f},
        {"triangle", Synth::Wave::Triangle, 0.01f},
        {"square", Synth::Wave::Square, 0.1f},
        {"saw", Synth::Wave::Saw, 0.1f},
    };
    const Synth synth;
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = synth.Tone(c.wave, 441.0f, 1.0f, 0.8f);
        EXPECT_NEAR(Synth::Peak(samples), 0.8f, c.peakTolerance);
        // Over one second the crossings are the pitch itself; one may be missed at either end.
        EXPECT_NEAR(Pitch(samples, 0, samples.size(), synth.SampleRate()), 441.0f, 2.0f);
    }
}

TEST(Synth, SweepsGlideBetweenTheirEnds)
{
    const Synth synth;
    for (const bool exponential : {true, false}) {
        SCOPED_TRACE(exponential ? "exponential" : "linear");
        const auto samples = synth.Sweep(Synth::Wave::Sine, 200.0f, 800.0f, 1.0f, 1.0f, exponential);
        const std::size_t tenth = samples.size() / 10;
        // The first tenth is centred on 0.05 s. Linear: 200 + 600 * 0.05 = 230 Hz. Exponential:
        // 200 * 4^0.05, about 215 Hz. The last tenth, centred on 0.95 s, gives 770 and about 746
        // Hz.
        EXPECT_NEAR(Pitch(samples, 0, tenth, synth.SampleRate()), exponential ? 215.0f : 230.0f, 10.0f);
        EXPECT_NEAR(Pitch(samples, samples.size() - tenth, samples.size(), synth.SampleRate()),
                    exponential ? 750.0f : 770.0f, 30.0f);
        // Halfway an exponential glide is an octave up (400 Hz); a linear one is at the mean (500 Hz).
        EXPECT_NEAR(Pitch(samples, samples.size() / 2 - tenth / 2, samples.size() / 2 + tenth / 2, synth.SampleRate()),
                    exponential ? 400.0f : 500.0f, 20.0f);
    }
}

TEST(Synth, NoiseIsSeededAndLeavesTheGameRandomAlone)
{
    Random::Seed(7);
    const float expected = Random::Value();
    // Seeded again so that the game's generator stands just before the expected value. If the
    // noise drew from it, the last check would see a different one.
    Random::Seed(7);

    Synth first(44100, 42);
    Synth second(44100, 42);
    Synth other(44100, 43);
    const auto a = first.Noise(0.1f, 0.5f);
    EXPECT_EQ(a, second.Noise(0.1f, 0.5f));
    EXPECT_NE(a, other.Noise(0.1f, 0.5f));
    EXPECT_NE(a, first.Noise(0.1f, 0.5f)) << "each call continues the sequence";
    EXPECT_LE(Synth::Peak(a), 0.5f);
    // The lower bound shows that the noise really fills its amplitude and is not merely below it.
    EXPECT_GT(Synth::Peak(a), 0.45f);

    EXPECT_EQ(Random::Value(), expected);
}

TEST(Synth, EnvelopesStartAndEndInSilence)
{
    const Synth synth(1000);
    struct EnvelopeCase {
        const char* name;
        float seconds;
        Synth::Adsr adsr;
    };
    // The second note lasts 0.1 s but its attack, decay and release add up to 0.4 s. The third has
    // no release, and its last sample must still be zero.
    const EnvelopeCase cases[] = {
        {"long note", 1.0f, {0.1f, 0.1f, 0.5f, 0.2f}},
        {"note shorter than its envelope", 0.1f, {0.1f, 0.1f, 0.5f, 0.2f}},
        {"no release given", 0.5f, {0.01f, 0.0f, 1.0f, 0.0f}},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto samples = std::vector<float>(synth.Frames(c.seconds), 1.0f);
        synth.ApplyAdsr(samples, c.adsr);
        EXPECT_EQ(samples.front(), 0.0f);
        EXPECT_EQ(samples.back(), 0.0f);
        EXPECT_LE(Synth::Peak(samples), 1.0f);
    }

    auto note = std::vector<float>(1000, 1.0f);
    synth.ApplyAdsr(note, {0.1f, 0.1f, 0.5f, 0.2f});
    EXPECT_NEAR(note[100], 1.0f, 0.02f) << "attack peak";
    EXPECT_NEAR(note[500], 0.5f, 1e-6f) << "sustain";
    // The release takes the last 0.2 s, samples 800 to 1000, so at 900 the sustain level of 0.5
    // has fallen by half.
    EXPECT_NEAR(note[900], 0.25f, 0.01f) << "halfway through the release";
}

TEST(Synth, DecayHalvesPerHalfLifeAndEndsAtZero)
{
    const Synth synth(1000);
    auto samples = std::vector<float>(1000, 1.0f);
    synth.ApplyDecay(samples, 0.1f);
    EXPECT_NEAR(samples[100], 0.5f, 1e-3f);
    EXPECT_NEAR(samples[200], 0.25f, 1e-3f);
    // The decay alone would leave about 0.001 after ten half-lives, so the exact zero needs an
    // ending of its own.
    EXPECT_EQ(samples.back(), 0.0f);

    auto faded = std::vector<float>(100, 1.0f);
    synth.FadeIn(faded, 0.01f);
    synth.FadeOut(faded, 0.01f);
    EXPECT_EQ(faded.front(), 0.0f);
    EXPECT_EQ(faded.back(), 0.0f);
    // Each fade covers 10 samples at its end and leaves the middle untouched.
    EXPECT_EQ(faded[50], 1.0f);
}

TEST(Synth, MixingGrowsTheTargetAndNormalisingSetsThePeak)
{
    const Synth synth(1000);
    Synth::Samples target(100, 0.25f);
    synth.MixAt(target, Synth::Samples(100, 0.5f), 0.05f, 2.0f);
    // 0.05 s is sample 50, so 100 added samples reach 150 and the target grows by 50.
    ASSERT_EQ(target.size(), 150u);
    EXPECT_FLOAT_EQ(target[10], 0.25f);
    // In the overlap 0.25 + 0.5 * 2 = 1.25: mixing does not clamp. Past the old end only the added
    // 1.0 remains.
    EXPECT_FLOAT_EQ(target[60], 1.25f);
    EXPECT_FLOAT_EQ(target[120], 1.0f);

    Synth::Normalize(target, 0.9f);
    EXPECT_FLOAT_EQ(Synth::Peak(target), 0.9f);

    Synth::Samples silent(10, 0.0f);
    // Silence has a peak of zero to scale by; it must stay silent and not turn into invalid
    // numbers.
    Synth::Normalize(silent);
    EXPECT_EQ(Synth::Peak(silent), 0.0f);

    // Clips hold samples in [-1, 1] whatever the mix gave.
    const auto clip = synth.MakeClip("loud", Synth::Samples{2.0f, -3.0f, 0.5f});
    EXPECT_EQ(clip->Samples(), (std::vector<float>{1.0f, -1.0f, 0.5f}));
}

TEST(Synth, LowPassSoftensNoise)
{
    Synth synth;
    auto noise = synth.Noise(0.5f);
    auto soft = noise;
    synth.LowPass(soft, 500.0f);
    // The sum of the steps between neighbouring samples: fast changes make it large, slow ones
    // small.
    auto roughness = [](const Synth::Samples& samples) {
        double sum = 0.0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            sum += std::abs(samples[i] - samples[i - 1]);
        return sum;
    };
    EXPECT_LT(roughness(soft), roughness(noise) / 10.0);
}

TEST(Synth, StereoClipsInterleaveAndPadTheShorterSide)
{
    const Synth synth(1000);
    const auto clip = synth.MakeStereoClip("wide", {0.1f, 0.2f, 0.3f}, {-0.1f});
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frames(), 3u);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), 0.3f);
    EXPECT_FLOAT_EQ(clip->Sample(0, 1), -0.1f);
    // The right side has one sample, so its later frames are filled with silence.
    EXPECT_FLOAT_EQ(clip->Sample(2, 1), 0.0f);
}
