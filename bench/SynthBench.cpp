/*
 * Times the synthesis of a set of game sounds with Google Benchmark. Both builders follow the same
 * path: the synth generates a buffer, an envelope or filter shapes it in place, layers are mixed
 * in at time offsets, and the result is turned into a clip. Each call constructs its own Synth, so
 * iterations share no state and each one repeats the whole job.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace {
using Wave = Synth::Wave;

// A start-up's worth of sounds at 44.1 kHz: fifteen short effects of the kinds the game needs, and a
// sixteen-second stereo menu loop of plucked notes over a pad.
std::vector<std::shared_ptr<AudioClip>> BuildEffects()
{
    Synth synth(Synth::DefaultSampleRate, 12345);
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Covers the effects that are one sweep with one decay. It captures the synth and the list by
    // reference, so clips land in the list in the order of the calls.
    auto blip = [&](const char* name, Wave wave, float from, float to, float seconds, float halfLife) {
        auto samples = synth.Sweep(wave, from, to, seconds, 0.8f);
        synth.ApplyDecay(samples, halfLife);
        clips.push_back(synth.MakeClip(name, samples));
    };
    blip("click", Wave::Square, 1800.0f, 1200.0f, 0.04f, 0.01f);
    blip("pull", Wave::Triangle, 220.0f, 660.0f, 0.25f, 0.1f);
    blip("point picked", Wave::Sine, 1320.0f, 1760.0f, 0.12f, 0.05f);
    blip("pop", Wave::Sine, 900.0f, 300.0f, 0.15f, 0.04f);
    blip("not allowed", Wave::Square, 180.0f, 140.0f, 0.3f, 0.15f);
    blip("bomb scale", Wave::Sine, 120.0f, 160.0f, 0.2f, 0.08f);
    blip("bonus lost", Wave::Saw, 600.0f, 200.0f, 0.2f, 0.06f);
    {
        auto group = synth.Silence(0.4f);
        // The pops start at 0, 0.06, 0.12 and 0.18 s with starting pitches 700, 850, 1000 and
        // 1150. The last ends at 0.33 s, inside the 0.4 s buffer. Up to three overlap, so the
        // level is set after mixing, not per pop.
        for (int i = 0; i < 4; ++i) {
            auto pop = synth.Sweep(Wave::Sine, 700.0f + 150.0f * i, 250.0f, 0.15f, 0.6f);
            synth.ApplyDecay(pop, 0.04f);
            synth.MixAt(group, pop, 0.06f * i);
        }
        Synth::Normalize(group, 0.9f);
        clips.push_back(synth.MakeClip("pop group", group));
    }
    {
        auto move = synth.Noise(0.3f, 0.7f);
        synth.LowPass(move, 900.0f);
        synth.ApplyAdsr(move, {0.03f, 0.1f, 0.4f, 0.15f});
        Synth::Normalize(move, 0.7f);
        clips.push_back(synth.MakeClip("move", move));
    }
    {
        auto wave = synth.Noise(0.8f, 1.0f);
        synth.LowPass(wave, 400.0f);
        // The sweep joins after the low-pass, so only the noise is filtered, and before the decay,
        // so both layers fade together.
        Synth::Mix(wave, synth.Sweep(Wave::Sine, 90.0f, 40.0f, 0.8f, 0.6f));
        synth.ApplyDecay(wave, 0.25f);
        Synth::Normalize(wave, 0.9f);
        clips.push_back(synth.MakeClip("wave", wave));
    }
    // std::pair deduces const char* for a name of any length, so the four entries share one type
    // and can form one list. The list lives until the loop ends, which keeps the bound references
    // valid.
    for (const auto& [name, notes] :
         {std::pair{"coin", std::vector<float>{988.0f, 1319.0f}},
          std::pair{"buy", std::vector<float>{523.0f, 659.0f, 784.0f, 1047.0f}},
          std::pair{"super power", std::vector<float>{392.0f, 523.0f, 659.0f, 784.0f, 1047.0f}},
          std::pair{"game over", std::vector<float>{392.0f, 330.0f, 262.0f, 196.0f}}}) {
        Synth::Samples run;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            auto note = synth.Tone(Wave::Square, notes[i], 0.3f, 0.4f);
            synth.ApplyAdsr(note, {0.005f, 0.05f, 0.5f, 0.2f});
            // Notes are 0.3 s long but start 0.09 s apart, so they ring over each other. The five
            // notes of "super power" start between 0 and 0.36 s.
            synth.MixAt(run, note, 0.09f * static_cast<float>(i));
        }
        Synth::Normalize(run, 0.8f);
        clips.push_back(synth.MakeClip(name, run));
    }
    {
        auto dice = synth.Silence(0.5f);
        // Ticks last 0.03 s and start 0.07 s apart, so they never overlap; the last runs from 0.35
        // to 0.38 s.
        for (int i = 0; i < 6; ++i) {
            auto tick = synth.Noise(0.03f, 0.8f);
            synth.ApplyDecay(tick, 0.008f);
            synth.MixAt(dice, tick, 0.07f * i);
        }
        clips.push_back(synth.MakeClip("dice", dice));
    }
    return clips;
}

std::shared_ptr<AudioClip> BuildMusic()
{
    Synth synth;
    {
        const float melody[] = {523.0f, 659.0f, 784.0f, 659.0f, 587.0f, 698.0f, 880.0f, 698.0f};
        Synth::Samples left = synth.Silence(16.0f);
        Synth::Samples right = synth.Silence(16.0f);
        for (int bar = 0; bar < 8; ++bar) {
            // The pad sounds two octaves below the bar's melody note, for example 523 / 4 =
            // 130.75, and its 2 s fill the bar exactly.
            auto pad = synth.Tone(Wave::Triangle, melody[bar % 8] / 4.0f, 2.0f, 0.25f);
            synth.ApplyAdsr(pad, {0.3f, 0.2f, 0.8f, 0.5f});
            synth.MixAt(left, pad, 2.0f * bar);
            synth.MixAt(right, pad, 2.0f * bar);
            for (int beat = 0; beat < 8; ++beat) {
                // Each bar starts the phrase one note later, and the modulo wraps it: bar 3, beat
                // 6 gives index 9 % 8 = 1, the 659 note.
                auto pluck = synth.Tone(Wave::Sine, melody[(bar + beat) % 8], 0.4f, 0.3f);
                synth.ApplyDecay(pluck, 0.1f);
                // Odd beats go to the left channel, even beats to the right. Bar 2, beat 3 starts
                // at 4.0 + 0.75 = 4.75 s on the left.
                synth.MixAt(beat % 2 ? left : right, pluck, 2.0f * bar + 0.25f * beat);
            }
        }
        Synth::Normalize(left, 0.7f);
        Synth::Normalize(right, 0.7f);
        return synth.MakeStereoClip("menu music", left, right);
    }
}
}

static void BM_BuildEffects(benchmark::State& state)
{
    for (auto _ : state) {
        auto clips = BuildEffects();
        // Handing over the pointer keeps the optimiser from dropping the work. The clips are
        // destroyed inside the loop body, so releasing them is timed too.
        benchmark::DoNotOptimize(clips.data());
    }
    // Fixed text, to be kept in step by hand: seven blips, the pop group, the move, the wave, four
    // note runs and the dice.
    state.SetLabel("15 effects");
}
BENCHMARK(BM_BuildEffects)->Unit(benchmark::kMillisecond);

static void BM_BuildMusic(benchmark::State& state)
{
    for (auto _ : state) {
        auto clip = BuildMusic();
        benchmark::DoNotOptimize(clip.get());
    }
    state.SetLabel("16 s stereo menu loop");
}
BENCHMARK(BM_BuildMusic)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
