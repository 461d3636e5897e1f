/*
 * Drives the engine's audio service through sources on game objects and checks it at two depths.
 * The fixture tests read the per-channel state that the silent backend keeps, so pauses and
 * volumes can be checked without a device. The device tests name an SDL driver in the environment
 * before opening, then check which backend is in place, what was logged and whether a sound that
 * was already playing carries on. The final test needs no engine: it calls the mixer backend's
 * conversion directly and compares the bytes.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/platform/ScopedEnv.h"

namespace {
// At 1000 frames a second the frame count equals the length in milliseconds: 0.5 seconds gives 500
// mono frames, each holding 0.5.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * 1000.0f);
    return AudioClip::FromFloat(name, 1000, 1, std::vector<float>(frames, 0.5f));
}

// Collects log lines while it lives. The sink holds a pointer to this object, so it must stay
// where it was built. The tests declare it before the Engine, which is then destroyed first, so
// lines logged during the engine's teardown still have somewhere to go.
struct LogCapture {
    LogCapture()
    {
        previous = Log::SetSink([this](Log::Level level, std::string_view line) { lines.emplace_back(level, line); });
    }
    // Hands the earlier sink back before the members die, so no later line is written into a
    // destroyed vector.
    ~LogCapture() { Log::SetSink(std::move(previous)); }
    std::vector<std::pair<Log::Level, std::string>> lines;
    Log::Sink previous;
};

struct AudioSystemTest : ::testing::Test {
    // Members are initialised in this order, and the engine has to exist before its service is
    // looked up.
    Engine engine;
    AudioSystem& audio = engine.Service<AudioSystem>();
    AudioSource& source = GameObject::Create("Sound").AddComponent<AudioSource>();

    const SilentAudioBackend::Channel& Channel(int channel)
    {
        // The cast is unchecked. It holds because no fixture test opens a device, which would put
        // another backend in place.
        return static_cast<SilentAudioBackend&>(audio.Backend()).GetChannel(channel);
    }
};
}

TEST_F(AudioSystemTest, FocusPauseHoldsEveryChannelAndKeepsSourcePauses)
{
    source.SetClip(Clip("music", 5.0f));
    // Play takes channel 0 and the one-shot takes channel 1. The source's Pause below reaches only
    // its own clip, which is why the two channels differ once the focus pause ends.
    source.Play();
    source.PlayOneShot(Clip("pop", 5.0f));
    source.Pause();

    audio.SetPaused(true);
    EXPECT_TRUE(Channel(0).paused);
    EXPECT_TRUE(Channel(1).paused);
    // A voice started during the focus pause must begin paused, or it would be heard while the
    // game is in the background.
    source.PlayOneShot(Clip("late pop", 5.0f));
    EXPECT_TRUE(Channel(2).paused);

    audio.SetPaused(false);
    EXPECT_TRUE(Channel(0).paused) << "the source's own pause outlasts the focus pause";
    EXPECT_FALSE(Channel(1).paused);
    EXPECT_FALSE(Channel(2).paused);
}

TEST_F(AudioSystemTest, MuteSilencesChannelsAndRestoresTheirVolumes)
{
    source.SetVolume(0.5f);
    // The source's volume and the shot's own scale multiply: 0.5 * 0.5 = 0.25, the value expected
    // once the mute is lifted. The second shot has no scale and comes back at 0.5.
    source.PlayOneShot(Clip("pop", 5.0f), 0.5f);
    audio.SetMuted(true);
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.0f);
    source.PlayOneShot(Clip("pop", 5.0f));
    EXPECT_FLOAT_EQ(Channel(1).volume, 0.0f);
    // Muting only zeroes the output; both voices go on being counted as active.
    EXPECT_EQ(audio.ActiveVoiceCount(), 2);

    audio.SetMuted(false);
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.25f);
    EXPECT_FLOAT_EQ(Channel(1).volume, 0.5f);
}

TEST_F(AudioSystemTest, AnEmptyClipIsCountedAndEndsAtOnce)
{
    source.PlayOneShot(AudioClip::FromFloat("empty", 44100, 1, {}));
    // The play count records the request, even though no voice is left to show for it.
    EXPECT_EQ(audio.PlayCount("empty"), 1);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST(AudioSystemDevice, MissingDeviceFallsBackToTheDummyDriverWithOneLine)
{
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    Engine engine;
    AudioSystem& audio = engine.Service<AudioSystem>();
    audio.OpenDevice();
    // The second call must neither open again nor log again, which the single line below proves.
    audio.OpenDevice();

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, Log::Level::Info);
    EXPECT_NE(log.lines[0].second.find("the game runs silently"), std::string::npos) << log.lines[0].second;
    // Asserted rather than expected, because the cast on the next line is only valid for the mixer
    // backend.
    ASSERT_FALSE(audio.IsSilent());
    EXPECT_EQ(static_cast<MixerAudioBackend&>(audio.Backend()).DriverName(), "dummy");

    AudioSource& source = GameObject::Create("Sound").AddComponent<AudioSource>();
    source.SetClip(Clip("pop", 0.5f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The clip lasts 0.5 seconds, so advancing by exactly that much has to be enough to end it.
    engine.Advance(0.5f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSystemDevice, NoDriverAtAllKeepsTheSilentBackendWithOneLine)
{
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    Engine engine;
    AudioSystem& audio = engine.Service<AudioSystem>();
    AudioSource& source = GameObject::Create("Sound").AddComponent<AudioSource>();
    source.SetClip(Clip("music", 2.0f));
    // Started before the open, so that the failed attempt can be shown to leave the sound playing.
    source.Play();

    // With the fallback's name unknown to SDL as well, both attempts fail and no device can be
    // opened.
    audio.SetFallbackDriver("no-such-driver-either");
    audio.OpenDevice();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("the game runs silently"), std::string::npos) << log.lines[0].second;
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a failed open closes the audio subsystem again";
}

TEST(AudioSystemDevice, TheDiskDriverReceivesTheMixedClip)
{
    // The process id keeps test runs at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrion-disk-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path output = folder / "out.raw";
    {
        // This scope destroys the engine before the output file is read further down.
        ScopedEnv env;
        env.Set("SDL_AUDIODRIVER", "disk");
        env.Set("SDL_DISKAUDIOFILE", output.string());
        // The disk driver waits this many milliseconds per buffer instead of the buffer's real length.
        env.Set("SDL_DISKAUDIODELAY", "1");
        LogCapture log;
        Engine engine;
        AudioSystem& audio = engine.Service<AudioSystem>();
        audio.OpenDevice();
        EXPECT_TRUE(log.lines.empty());
        ASSERT_FALSE(audio.IsSilent());
        auto& mixer = static_cast<MixerAudioBackend&>(audio.Backend());
        EXPECT_EQ(mixer.DriverName(), "disk");
        // The file is read back below as 16-bit samples in pairs, so these two properties must
        // hold for the numbers to mean anything.
        ASSERT_EQ(mixer.Format().format, AUDIO_S16SYS);
        ASSERT_EQ(mixer.Format().channels, 2);

        Synth synth;
        AudioSource& source = GameObject::Create("Sound").AddComponent<AudioSource>();
        source.PlayOneShot(synth.MakeClip("tone", synth.Tone(Synth::Wave::Square, 440.0f, 0.05f, 0.8f)));
        // Without a voice on channel 0 the wait below would end at once and prove nothing.
        ASSERT_NE(audio.ChannelVoice(0), nullptr);

        // The device thread mixes on its own; wait until it has taken the whole clip.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The deadline turns a stalled device thread into a failed expectation instead of an
        // endless loop.
        while (mixer.ChannelSounding(0) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_FALSE(mixer.ChannelSounding(0));
    }

    std::ifstream file(output, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    std::filesystem::remove_all(folder);

    int peak = 0;
    // Widened to int before abs, since the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t value : samples)
        peak = std::max(peak, std::abs(static_cast<int>(value)));
    // 0.05 seconds at 44100 Hz is 2205 frames of two samples, so the file must hold more than
    // 4410.
    EXPECT_GT(samples.size(), 2u * 2205u);
    // 0.8 of 32767 is about 26213. The lower bound shows the tone arrived at about its level, the
    // upper one that it was not clipped.
    EXPECT_GT(peak, 20000) << "a 0.8 square at full volume";
    EXPECT_LT(peak, 32767);
}

TEST(AudioSystemDevice, ABackgroundOpenIsTakenOverAfterTheFirstFrameWithWhatPlays)
{
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    Engine engine;
    AudioSystem& audio = engine.Service<AudioSystem>();
    AudioSource& source = GameObject::Create("Music").AddComponent<AudioSource>();
    source.SetClip(Clip("tune", 1.0f));
    // Looping keeps the one-second tune from ending by itself before the takeover is checked.
    source.SetLoop(true);
    source.Play();

    audio.OpenDeviceInBackground();
    // Asking again while an open is under way must not start a second one; only one line is logged
    // in the end.
    audio.OpenDeviceInBackground();
    EXPECT_TRUE(audio.OpeningDevice());
    // However soon the thread is done, the first frame does not wait for the device.
    engine.Frame();
    EXPECT_TRUE(audio.IsSilent());
    // After the first frame this call completes the switch: the backend changes and the playing
    // source must survive it.
    audio.FinishOpeningDevice();
    EXPECT_FALSE(audio.OpeningDevice());
    ASSERT_FALSE(audio.IsSilent());
    EXPECT_EQ(static_cast<MixerAudioBackend&>(audio.Backend()).DriverName(), "dummy");
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("the game runs silently"), std::string::npos);
}

TEST(MixerAudioBackend, ClipsAreConvertedToTheDeviceFormatInOnePass)
{
    using Format = MixerAudioBackend::DeviceFormat;
    const auto mono = AudioClip::FromFloat("ramp", 22050, 1, {0.0f, 0.5f, 1.0f, 2.0f});
    {
        SCOPED_TRACE("half the rate, one channel, to 16-bit stereo");
        const std::vector<std::uint8_t> bytes = MixerAudioBackend::Convert(*mono, Format{44100, 2, AUDIO_S16SYS});
        // Four frames at 22050 Hz become eight at 44100 Hz, each with two 16-bit samples.
        ASSERT_EQ(bytes.size(), 8u * 2u * sizeof(std::int16_t));
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
        std::memcpy(samples.data(), bytes.data(), bytes.size());
        // Every other frame lies between two of the clip's; a sample past 1 is clamped.
        const std::vector<std::int16_t> left = {0, 8192, 16384, 24575, 32767, 32767, 32767, 32767};
        for (std::size_t frame = 0; frame < left.size(); ++frame) {
            // Frame 1 lies halfway between 0.0 and 0.5, so 0.25 * 32767 is about 8192. Frame 5
            // lies between 1.0 and 2.0 and is clamped, and frame 7, past the last input, repeats
            // it. The tolerance of 1 allows for either rounding.
            EXPECT_NEAR(samples[frame * 2], left[frame], 1) << frame;
            EXPECT_EQ(samples[frame * 2 + 1], samples[frame * 2]) << frame;
        }
    }
    {
        SCOPED_TRACE("the same rate and channels, to float");
        const auto stereo = AudioClip::FromFloat("pair", 44100, 2, {0.25f, -0.25f, -1.5f, 0.75f});
        const std::vector<std::uint8_t> bytes = MixerAudioBackend::Convert(*stereo, Format{44100, 2, AUDIO_F32SYS});
        ASSERT_EQ(bytes.size(), 4u * sizeof(float));
        std::vector<float> samples(4);
        std::memcpy(samples.data(), bytes.data(), bytes.size());
        // Exact comparison works because these fractions are exact in binary. Float output is
        // clamped too: -1.5 becomes -1.0.
        EXPECT_EQ(samples, (std::vector<float>{0.25f, -0.25f, -1.0f, 0.75f}));
    }
    // Formats of other devices are left to SDL's converter.
    EXPECT_TRUE(MixerAudioBackend::Convert(*mono, Format{44100, 2, AUDIO_U8}).empty());
    // An empty result is how Convert says that it does not handle a format or a channel count.
    EXPECT_TRUE(MixerAudioBackend::Convert(*mono, Format{44100, 6, AUDIO_S16SYS}).empty());
}
