#include "feedback/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace {
using Wave = Synth::Wave;
using Samples = Synth::Samples;

constexpr double TwoPi = 2.0 * std::numbers::pi;

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A struck note: a few harmonics over the fundamental, dying away with the half-life.
Samples Struck(const Synth& synth, float frequency, float seconds, float amplitude, float halfLife,
               std::initializer_list<float> overtones = {})
{
    Samples note = synth.Tone(Wave::Sine, frequency, seconds, amplitude);
    int harmonic = 2;
    for (float level : overtones)
        Synth::Mix(note,
                   synth.Tone(Wave::Sine, frequency * static_cast<float>(harmonic++), seconds, amplitude * level));
    synth.FadeIn(note, 0.003f);
    synth.ApplyDecay(note, halfLife);
    return note;
}

Samples HighPass(const Synth& synth, Samples samples, float cutoff)
{
    Samples low = samples;
    synth.LowPass(low, cutoff);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] -= low[i];
    return samples;
}

// Noise whose low-pass opens from `closed` to `open` Hz and back, under a swell: air rushing past.
Samples Whoosh(Synth& synth, float seconds, float closed, float open, float amplitude)
{
    Samples samples = synth.Noise(seconds, 1.0f);
    const double count = static_cast<double>(samples.size());
    // Two poles: the hiss above the cutoff falls away steeply, so the rush stays soft however often it plays.
    double first = 0.0;
    double second = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double shape = std::sin(std::numbers::pi * static_cast<double>(i) / count);
        const double cutoff = closed + (open - closed) * shape;
        const double alpha = 1.0 - std::exp(-TwoPi * cutoff / synth.SampleRate());
        first += alpha * (samples[i] - first);
        second += alpha * (first - second);
        samples[i] = static_cast<float>(second * shape * std::sqrt(shape));
    }
    Synth::Normalize(samples, amplitude);
    return samples;
}

std::shared_ptr<AudioClip> Finish(const Synth& synth, const char* name, Samples samples, float peak)
{
    Synth::Normalize(samples, peak);
    // A millisecond either side: a transient keeps its snap, but no clip starts or stops with a jump.
    synth.FadeIn(samples, 0.001f);
    synth.FadeOut(samples, 0.004f);
    return synth.MakeClip(name, samples);
}

std::shared_ptr<AudioClip> Click(Synth& synth)
{
    Samples click = Struck(synth, 1400.0f, 0.035f, 0.8f, 0.006f, {0.3f});
    Samples tick = HighPass(synth, synth.Noise(0.004f, 0.5f), 2500.0f);
    synth.ApplyDecay(tick, 0.001f);
    Synth::Mix(click, tick);
    return Finish(synth, "click", click, 0.6f);
}

std::shared_ptr<AudioClip> Pull(Synth& synth)
{
    Samples pull = synth.Sweep(Wave::Triangle, 160.0f, 480.0f, 0.22f, 0.7f);
    synth.ApplyAdsr(pull, {0.02f, 0.05f, 0.7f, 0.09f});
    Synth::Mix(pull, Whoosh(synth, 0.22f, 200.0f, 900.0f, 0.25f));
    return Finish(synth, "pull", pull, 0.75f);
}

std::shared_ptr<AudioClip> PointPicked(Synth& synth)
{
    // Two quick notes a fifth apart, glassy: the shard rings as it is taken.
    Samples chime;
    synth.MixAt(chime, Struck(synth, Midi(88), 0.3f, 0.6f, 0.07f, {0.25f, 0.08f}), 0.0f);
    synth.MixAt(chime, Struck(synth, Midi(95), 0.32f, 0.55f, 0.09f, {0.2f, 0.05f}), 0.055f);
    return Finish(synth, "point picked", chime, 0.8f);
}

std::shared_ptr<AudioClip> Pop(Synth& synth)
{
    Samples pop = synth.Sweep(Wave::Sine, 650.0f, 220.0f, 0.11f, 0.9f);
    synth.FadeIn(pop, 0.002f);
    synth.ApplyDecay(pop, 0.03f);
    Samples snap = HighPass(synth, synth.Noise(0.006f, 0.4f), 1500.0f);
    synth.ApplyDecay(snap, 0.0015f);
    Synth::Mix(pop, snap);
    return Finish(synth, "pop", pop, 0.8f);
}

std::shared_ptr<AudioClip> PopGroup(Synth& synth)
{
    Samples pop = synth.Sweep(Wave::Sine, 380.0f, 90.0f, 0.3f, 0.9f);
    Synth::Mix(pop, synth.Sweep(Wave::Triangle, 760.0f, 180.0f, 0.3f, 0.25f));
    synth.FadeIn(pop, 0.003f);
    synth.ApplyDecay(pop, 0.07f);
    Samples burst = synth.Noise(0.05f, 0.5f);
    synth.LowPass(burst, 1500.0f);
    synth.ApplyDecay(burst, 0.012f);
    Synth::Mix(pop, burst);
    return Finish(synth, "pop group", pop, 0.85f);
}

std::shared_ptr<AudioClip> Move(Synth& synth)
{
    return Finish(synth, "move", Whoosh(synth, 0.26f, 250.0f, 2200.0f, 1.0f), 0.55f);
}

std::shared_ptr<AudioClip> GameOver(Synth& synth)
{
    // A falling phrase that settles on a low chord: the board is locked, calmly.
    Samples phrase;
    const int notes[] = {67, 64, 62, 60};
    for (int i = 0; i < 4; ++i) {
        Samples note = synth.Tone(Wave::Triangle, Midi(notes[i]), i < 3 ? 0.32f : 1.0f, 0.45f);
        Synth::Mix(note, synth.Tone(Wave::Sine, Midi(notes[i]), i < 3 ? 0.32f : 1.0f, 0.35f));
        synth.ApplyAdsr(note, {0.01f, 0.08f, 0.6f, i < 3 ? 0.12f : 0.6f});
        synth.MixAt(phrase, note, 0.24f * static_cast<float>(i));
    }
    Samples low = synth.Tone(Wave::Sine, Midi(48), 1.0f, 0.35f);
    Synth::Mix(low, synth.Tone(Wave::Sine, Midi(55), 1.0f, 0.2f));
    synth.ApplyAdsr(low, {0.05f, 0.1f, 0.8f, 0.6f});
    synth.MixAt(phrase, low, 0.72f);
    return Finish(synth, "game over", phrase, 0.8f);
}

std::shared_ptr<AudioClip> BombWave(Synth& synth)
{
    Samples thump = synth.Sweep(Wave::Sine, 140.0f, 45.0f, 0.45f, 1.0f);
    synth.FadeIn(thump, 0.004f);
    synth.ApplyDecay(thump, 0.1f);
    // A phone's speaker hardly moves below 200 Hz: an overtone carries the thump to it.
    Samples body = synth.Sweep(Wave::Triangle, 320.0f, 90.0f, 0.3f, 0.35f);
    synth.FadeIn(body, 0.004f);
    synth.ApplyDecay(body, 0.06f);
    Synth::Mix(thump, body);
    Samples rumble = synth.Noise(0.2f, 0.6f);
    synth.LowPass(rumble, 500.0f);
    synth.LowPass(rumble, 500.0f);
    synth.ApplyDecay(rumble, 0.04f);
    Synth::Mix(thump, rumble);
    return Finish(synth, "wave", thump, 0.9f);
}

std::shared_ptr<AudioClip> Coin(Synth& synth)
{
    // The counting tick repeats many times a second, so it stays short and light.
    Samples coin;
    synth.MixAt(coin, Struck(synth, Midi(96), 0.05f, 0.5f, 0.012f, {0.15f}), 0.0f);
    synth.MixAt(coin, Struck(synth, Midi(100), 0.09f, 0.6f, 0.025f, {0.15f}), 0.03f);
    return Finish(synth, "coin", coin, 0.55f);
}

std::shared_ptr<AudioClip> Buy(Synth& synth)
{
    Samples fanfare;
    const int rising[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        synth.MixAt(fanfare, Struck(synth, Midi(rising[i]), 0.25f, 0.5f, 0.08f, {0.3f, 0.1f}),
                    0.09f * static_cast<float>(i));
    for (int note : {76, 79, 84}) {
        Samples held = synth.Tone(Wave::Triangle, Midi(note), 0.7f, 0.3f);
        Synth::Mix(held, synth.Tone(Wave::Sine, Midi(note), 0.7f, 0.3f));
        synth.ApplyAdsr(held, {0.01f, 0.15f, 0.55f, 0.35f});
        synth.MixAt(fanfare, held, 0.27f);
    }
    synth.MixAt(fanfare, Struck(synth, Midi(96), 0.4f, 0.25f, 0.08f), 0.3f);
    return Finish(synth, "buy", fanfare, 0.85f);
}

std::shared_ptr<AudioClip> NotAllowed(Synth& synth)
{
    // Two low, slightly detuned blips: a soft "uh-uh" rather than an alarm.
    Samples buzz;
    for (int i = 0; i < 2; ++i) {
        Samples blip = synth.Tone(Wave::Square, 110.0f, 0.11f, 0.5f);
        Synth::Mix(blip, synth.Tone(Wave::Square, 116.5f, 0.11f, 0.5f));
        synth.LowPass(blip, 1200.0f);
        synth.ApplyAdsr(blip, {0.005f, 0.03f, 0.7f, 0.04f});
        synth.MixAt(buzz, blip, 0.16f * static_cast<float>(i));
    }
    return Finish(synth, "not allowed", buzz, 0.6f);
}

std::shared_ptr<AudioClip> SuperPower(Synth& synth)
{
    const float seconds = 0.6f;
    Samples rise = synth.Sweep(Wave::Saw, 200.0f, 1200.0f, seconds, 0.5f);
    synth.LowPass(rise, 2500.0f);
    Synth::Mix(rise, synth.Sweep(Wave::Sine, 400.0f, 2400.0f, seconds, 0.35f));
    for (std::size_t i = 0; i < rise.size(); ++i)
        rise[i] *= static_cast<float>(0.8 + 0.2 * std::sin(TwoPi * 14.0 * static_cast<double>(i) / synth.SampleRate()));
    synth.ApplyAdsr(rise, {0.06f, 0.1f, 0.85f, 0.2f});
    synth.MixAt(rise, Struck(synth, Midi(96), 0.3f, 0.3f, 0.07f, {0.2f}), 0.45f);
    return Finish(synth, "super power", rise, 0.8f);
}

std::shared_ptr<AudioClip> BombScale(Synth& synth)
{
    Samples pulse = synth.Tone(Wave::Sine, 80.0f, 0.2f, 0.8f);
    Synth::Mix(pulse, synth.Tone(Wave::Sine, 160.0f, 0.2f, 0.3f));
    Synth::Mix(pulse, synth.Tone(Wave::Sine, 240.0f, 0.2f, 0.15f));
    synth.ApplyAdsr(pulse, {0.02f, 0.06f, 0.5f, 0.1f});
    return Finish(synth, "bomb scale", pulse, 0.85f);
}

std::shared_ptr<AudioClip> Dice(Synth& synth)
{
    // Knocks at uneven times, each a little softer: a die tumbling to rest.
    Samples rattle;
    const float times[] = {0.0f, 0.034f, 0.081f, 0.112f, 0.158f, 0.197f, 0.251f};
    const float pitches[] = {1500.0f, 1150.0f, 1800.0f, 1300.0f, 1650.0f, 1200.0f, 1450.0f};
    for (int i = 0; i < 7; ++i) {
        const float level = 1.0f - 0.1f * static_cast<float>(i);
        Samples knock = HighPass(synth, synth.Noise(0.015f, 0.6f * level), 1500.0f);
        synth.LowPass(knock, 5000.0f);
        synth.ApplyDecay(knock, 0.003f);
        Synth::Mix(knock, Struck(synth, pitches[i], 0.03f, 0.5f * level, 0.006f));
        synth.MixAt(rattle, knock, times[i]);
    }
    return Finish(synth, "dice", rattle, 0.7f);
}

std::shared_ptr<AudioClip> BonusLost(Synth& synth)
{
    Samples fizz = HighPass(synth, synth.Noise(0.3f, 0.5f), 3000.0f);
    synth.ApplyAdsr(fizz, {0.01f, 0.05f, 0.5f, 0.2f});
    Samples fall = synth.Sweep(Wave::Triangle, 1000.0f, 350.0f, 0.3f, 0.4f);
    synth.FadeIn(fall, 0.003f);
    synth.ApplyDecay(fall, 0.08f);
    Synth::Mix(fizz, fall);
    return Finish(synth, "bonus lost", fizz, 0.6f);
}

// One sine of a sounding note, with its share of each channel.
struct Tone {
    float frequency;
    float left;
    float right;
};

struct Envelope {
    float attack;    // seconds of linear rise
    float halfLife;  // seconds of exponential fall after the start
    float release;   // seconds of linear fall to 0 at the end
};

// Adds up to eight sines that sound together under one envelope into both channels of the loop; what runs
// past the end of the loop carries on from its start, which is what makes the loop seamless. The sines
// turn as phasors (one complex product a sample) and share the envelope's work, so start-up stays quick.
void AddTones(Samples& left, Samples& right, int sampleRate, std::size_t start, float seconds, const Envelope& envelope,
              const std::vector<Tone>& tones)
{
    // A fixed width, unused columns silent, so the inner loop has no length to look up.
    constexpr std::size_t n = 8;
    std::array<float, n> re{}, im{}, stepRe{}, stepIm{}, toLeft{}, toRight{};
    for (std::size_t k = 0; k < std::min(n, tones.size()); ++k) {
        const double step = TwoPi * tones[k].frequency / sampleRate;
        re[k] = 1.0f;
        stepRe[k] = static_cast<float>(std::cos(step));
        stepIm[k] = static_cast<float>(std::sin(step));
        toLeft[k] = tones[k].left;
        toRight[k] = tones[k].right;
    }
    const std::size_t length = left.size();
    const std::size_t count = std::min(length, static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)));
    const double rise = 1.0 / std::max(1.0, static_cast<double>(envelope.attack) * sampleRate);
    const std::size_t releaseFrames =
        std::clamp<std::size_t>(static_cast<std::size_t>(envelope.release * static_cast<float>(sampleRate)), 1, count);
    const double fade = 1.0 / static_cast<double>(releaseFrames);
    const double fall = std::pow(0.5, 1.0 / (static_cast<double>(envelope.halfLife) * sampleRate));
    double attack = 0.0;
    double decay = 1.0;
    double release = 1.0;
    std::size_t frame = start % length;
    for (std::size_t i = 0; i < count; ++i) {
        float sumLeft = 0.0f;
        float sumRight = 0.0f;
        for (std::size_t k = 0; k < n; ++k) {
            sumLeft += toLeft[k] * im[k];
            sumRight += toRight[k] * im[k];
            const float turned = re[k] * stepRe[k] - im[k] * stepIm[k];
            im[k] = re[k] * stepIm[k] + im[k] * stepRe[k];
            re[k] = turned;
        }
        // Single precision drifts off the unit circle over seconds; pull it back now and then.
        if ((i & 1023) == 1023)
            for (std::size_t k = 0; k < n; ++k) {
                const float size = std::sqrt(re[k] * re[k] + im[k] * im[k]);
                if (size > 0.0f) {
                    re[k] /= size;
                    im[k] /= size;
                }
            }
        if (i + releaseFrames >= count)
            release = static_cast<double>(count - 1 - i) * fade;
        const double level = attack * decay * release;
        left[frame] += static_cast<float>(level) * sumLeft;
        right[frame] += static_cast<float>(level) * sumRight;
        attack = std::min(1.0, attack + rise);
        decay *= fall;
        if (++frame == length)
            frame = 0;
    }
}

std::shared_ptr<AudioClip> MenuMusic()
{
    // Nothing in the tune reaches 5 kHz, so half the effects' rate carries it and halves the work.
    const Synth synth(Synth::DefaultSampleRate / 2);
    const int rate = synth.SampleRate();
    const float beat = 60.0f / GameSounds::MusicBeatsPerMinute;
    const float bar = 4.0f * beat;
    const std::size_t length = synth.Frames(bar * static_cast<float>(GameSounds::MusicBars));
    Samples left(length, 0.0f);
    Samples right(length, 0.0f);
    auto at = [&](float beats) { return synth.Frames(beats * beat) % length; };

    // Cmaj7, Am7, Fmaj7, G6: a slow pad spread across the channels, a soft plucked bass on beats one and three.
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const int basses[4] = {48, 45, 41, 43};
    const Envelope pad{0.45f, 4.0f, 0.9f};
    const Envelope bass{0.006f, 0.35f, 0.1f};
    for (int chord = 0; chord < 4; ++chord) {
        const float first = 4.0f * static_cast<float>(chord);
        std::vector<Tone> voices;
        for (int voice = 0; voice < 4; ++voice) {
            const float side = voice % 2 == 0 ? 0.8f : 0.5f;
            const float frequency = Midi(chords[chord][voice]);
            voices.push_back({frequency, 0.06f * side, 0.06f * (1.3f - side)});
            voices.push_back({frequency * 2.0f, 0.01f * (1.3f - side), 0.01f * side});
        }
        AddTones(left, right, rate, at(first), bar + 0.6f, pad, voices);
        const float low = Midi(basses[chord]);
        for (float offset : {0.0f, 2.0f})
            AddTones(left, right, rate, at(first + offset), 1.4f, bass,
                     {{low, 0.2f, 0.2f}, {low * 2.0f, 0.06f, 0.06f}});
    }

    // The tune, in beats from the top of the loop; its last note leads back to the first.
    struct Note {
        float beat;
        int pitch;
    };
    const Note melody[] = {
        {0.0f, 76},  {1.0f, 79},  {2.0f, 83},  {3.5f, 81},  {4.0f, 79},  {5.0f, 76},
        {6.0f, 84},  {7.5f, 83},  {8.0f, 81},  {9.5f, 79},  {10.0f, 77}, {11.0f, 76},
        {12.0f, 74}, {13.0f, 79}, {14.0f, 83}, {15.0f, 81}, {15.5f, 79},
    };
    const Envelope pluck{0.004f, 0.28f, 0.05f};
    for (const Note& note : melody) {
        const float frequency = Midi(note.pitch);
        AddTones(left, right, rate, at(note.beat), 1.0f, pluck,
                 {{frequency, 0.136f, 0.16f}, {frequency * 2.0f, 0.03f, 0.035f}, {frequency * 3.0f, 0.0085f, 0.01f}});
    }

    // The music source plays at three times the effects' volume: a low peak keeps the tune behind them.
    const float peak = std::max(Synth::Peak(left), Synth::Peak(right));
    Synth::Scale(left, GameSounds::MusicPeak / peak);
    Synth::Scale(right, GameSounds::MusicPeak / peak);
    return synth.MakeStereoClip("menu music", left, right);
}
}

const GameSounds::Clips& GameSounds::Shared()
{
    static const Clips clips = Build();
    return clips;
}

GameSounds::Clips GameSounds::Build()
{
    // A fixed noise seed: the same sounds on every run, whatever the game's random sequence.
    Synth synth(Synth::DefaultSampleRate, 0x5EED);
    Clips clips;
    clips.click = Click(synth);
    clips.pull = Pull(synth);
    clips.pointPicked = PointPicked(synth);
    clips.pop = Pop(synth);
    clips.popGroup = PopGroup(synth);
    clips.move = Move(synth);
    clips.gameOver = GameOver(synth);
    clips.wave = BombWave(synth);
    clips.coin = Coin(synth);
    clips.buy = Buy(synth);
    clips.notAllowed = NotAllowed(synth);
    clips.superPower = SuperPower(synth);
    clips.bombScale = BombScale(synth);
    clips.dice = Dice(synth);
    clips.bonusLost = BonusLost(synth);
    clips.menuMusic = MenuMusic();
    return clips;
}
