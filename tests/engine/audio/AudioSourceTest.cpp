/*
 * Drives audio sources through the engine's game clock and checks the voices they start, hold and
 * end. The fixture makes one source on one object, and the tests look at three levels: the
 * source's own state, the audio system's voice and play counts, and the channels of the silent
 * backend. Voices end as the engine advances, so no test waits for real time.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/GameObject.h"

namespace {
std::shared_ptr<AudioClip> Clip(const char* name, float seconds)
{
    // At 1000 frames a second one frame is a millisecond: 0.5 s gives 500 frames.
    const auto frames = static_cast<std::size_t>(seconds * 1000.0f);
    return AudioClip::FromFloat(name, 1000, 1, std::vector<float>(frames, 0.5f));
}

struct AudioSourceTest : ::testing::Test {
    // The engine comes first because the members below are initialised from it or after it, in the
    // order they are declared.
    Engine engine;
    AudioSystem& audio = engine.Service<AudioSystem>();
    GameObject& object = GameObject::Create("Sound");
    AudioSource& source = object.AddComponent<AudioSource>();

    const SilentAudioBackend::Channel& Channel(int channel)
    {
        // The cast holds only while the system still has its silent backend, so a test that opens
        // a device must not use this.
        return static_cast<SilentAudioBackend&>(audio.Backend()).GetChannel(channel);
    }
};
}

TEST_F(AudioSourceTest, PlaysForTheClipLengthInGameTime)
{
    ASSERT_TRUE(audio.IsSilent());
    source.SetClip(Clip("pop", 0.5f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Channel(0).clipName, "pop");

    // Stops one fixed step short of the end, so that the single frame below is the one that ends
    // the voice.
    engine.Advance(0.5f - engine.FixedStep());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.time(), 0.5f - engine.FixedStep(), 1e-4f);
    engine.Frame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
    EXPECT_EQ(audio.ChannelVoice(0), nullptr);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceOnOneChannel)
{
    source.SetClip(Clip("music", 1.0f));
    source.Play();
    engine.Advance(0.5f);
    source.Play();
    EXPECT_EQ(audio.ActiveVoiceCount(), 1);
    EXPECT_NEAR(source.time(), 0.0f, 1e-6f);
    // 0.75 s after the restart the 1 s clip still sounds. Without the restart it would have
    // reached 1.25 s and ended.
    engine.Advance(0.75f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays)
{
    source.Play();
    source.PlayOneShot(nullptr, 1.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped)
{
    source.SetClip(Clip("music", 0.2f));
    source.SetLoop(true);
    source.Play();
    engine.Advance(1.05f);
    EXPECT_TRUE(source.IsPlaying());
    // 1.05 s is five rounds of 0.2 s and 0.05 s into the sixth; the tolerance allows for whole
    // steps.
    EXPECT_NEAR(source.time(), 0.05f, 0.02f);
    EXPECT_TRUE(Channel(0).loop);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
    EXPECT_TRUE(Channel(0).clipName.empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheMainVoiceAlone)
{
    source.SetClip(Clip("music", 10.0f));
    source.SetVolume(0.25f);
    source.Play();
    const auto coin = Clip("coin", 0.1f);
    source.PlayOneShot(coin, 0.5f);
    source.PlayOneShot(coin, 2.0f);
    EXPECT_EQ(audio.ActiveVoiceCount(source), 3);
    // The source's volume times the shot's scale: 0.25 * 0.5 = 0.125. The second shot gives 0.25 *
    // 2.0 = 0.5, so a scale above 1 is not cut to 1.
    EXPECT_FLOAT_EQ(Channel(1).volume, 0.125f);
    EXPECT_FLOAT_EQ(Channel(2).volume, 0.5f);
    EXPECT_EQ(audio.PlayCount("coin"), 2);

    engine.Advance(0.1f);
    // Both 0.1 s coins are over, and only the main voice is left of the three.
    EXPECT_EQ(audio.ActiveVoiceCount(source), 1);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeReachesVoicesAlreadySounding)
{
    source.PlayOneShot(Clip("pop", 1.0f), 0.5f);
    source.SetVolume(0.0f);
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.0f);
    // The source's volume is limited to 1, so the channel gets 1.0 * 0.5. The shot's own scale has
    // survived the time at zero volume.
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Channel(0).volume, 0.5f);
}

TEST_F(AudioSourceTest, StopEndsOneShotsToo)
{
    source.PlayOneShot(Clip("pop", 1.0f));
    source.PlayOneShot(Clip("pop", 1.0f));
    source.Stop();
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionWhileGameTimePasses)
{
    source.SetClip(Clip("music", 1.0f));
    source.Play();
    engine.Advance(0.25f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_TRUE(Channel(0).paused);

    // Twice the clip's length goes by, enough to end the voice if its position still moved.
    engine.Advance(2.0f);
    EXPECT_TRUE(source.IsPaused());
    EXPECT_NEAR(source.time(), 0.25f, 1e-4f);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(Channel(0).paused);
    // The 0.25 s played before the pause and these 0.75 s make up the whole clip.
    engine.Advance(0.75f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ChannelsRunOutAndComeBack)
{
    const auto pop = Clip("pop", 0.5f);
    for (int i = 0; i < AudioSystem::ChannelCount; ++i)
        source.PlayOneShot(pop);
    EXPECT_EQ(audio.ActiveVoiceCount(), AudioSystem::ChannelCount);
    EXPECT_EQ(audio.DroppedCount(), 0);

    source.PlayOneShot(pop);
    EXPECT_EQ(audio.ActiveVoiceCount(), AudioSystem::ChannelCount);
    EXPECT_EQ(audio.DroppedCount(), 1);
    // A play that finds no free channel is dropped, yet it still counts as a play.
    EXPECT_EQ(audio.PlayCount("pop"), AudioSystem::ChannelCount + 1);

    engine.Advance(0.5f);
    source.PlayOneShot(pop);
    EXPECT_EQ(audio.ActiveVoiceCount(), 1);
    // The dropped count is a running total: freed channels do not reset it.
    EXPECT_EQ(audio.DroppedCount(), 1);
}

TEST_F(AudioSourceTest, TheGamesEffectsAndMusicFitTogether)
{
    AudioSource& music = GameObject::Create("Music").AddComponent<AudioSource>();
    music.SetClip(Clip("menu music", 8.0f));
    music.SetLoop(true);
    music.Play();
    for (int i = 0; i < 21; ++i)
        source.PlayOneShot(Clip("pop", 0.3f));
    // One looping music voice and 21 effects, all sounding at once.
    EXPECT_EQ(audio.ActiveVoiceCount(), 22);
    EXPECT_EQ(audio.DroppedCount(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsItsVoices)
{
    source.SetClip(Clip("music", 5.0f));
    source.Play();
    source.PlayOneShot(Clip("pop", 5.0f));
    object.SetActive(false);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);

    // Activating the object again does not bring the old voices back, so a new one is started for
    // the destroy case.
    object.SetActive(true);
    source.Play();
    GameObject::Destroy(&object);
    // Destroying is checked after a frame has run, not straight after the call.
    engine.Frame();
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndAtTheFirstFrame)
{
    GameObject& musicObject = GameObject::Create("Music");
    // The object is inactive while the source is set up, so switching it on is what starts the
    // clip, with no frame in between.
    musicObject.SetActive(false);
    AudioSource& music = musicObject.AddComponent<AudioSource>();
    music.SetClip(Clip("menu music", 1.0f));
    music.SetPlayOnAwake(true);
    EXPECT_FALSE(music.IsPlaying());
    musicObject.SetActive(true);
    EXPECT_TRUE(music.IsPlaying());

    // Set up after it was added to an active object: it starts with its first frame.
    source.SetClip(Clip("late", 1.0f));
    source.SetPlayOnAwake(true);
    engine.Frame();
    EXPECT_TRUE(source.IsPlaying());
    // A second frame must not start the clip again, which the play count below shows.
    engine.Frame();
    EXPECT_EQ(audio.PlayCount("late"), 1);
}
