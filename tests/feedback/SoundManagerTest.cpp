/*
 * Drives the sound manager inside a real engine with two audio sources, one for music and one for
 * effects, and checks volumes, voices and play counts. The mode tests read the volumes of the
 * sources, while the effect tests ask the engine's audio system what was started and at what
 * scale. Game time moves when a test advances the engine, which is how voices come to their end.
 */
#include "feedback/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/scene/GameObject.h"

namespace {
// Gives each test a fresh engine and a manager wired to both sources. The sources start at 0.5, a
// volume that none of the modes sets, so a test can tell the scene's volume from one the manager
// wrote.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest()
    {
        GameObject& object = GameObject::Create("SoundManager");
        music = &GameObject::Create("Music", object).AddComponent<AudioSource>();
        effects = &GameObject::Create("Effects", object).AddComponent<AudioSource>();
        music->SetVolume(0.5f);
        effects->SetVolume(0.5f);
        manager = &object.AddComponent<SoundManager>();
        manager->SetMenuMusicAudioSource(music);
        manager->SetSoundAudioSource(effects);
        manager->SetInitialSoundPlayType(SoundPlayType::MusicAndSound);
        Synth synth;
        oneSecond = synth.MakeClip("one second", synth.Tone(Synth::Wave::Sine, 440.0f, 1.0f));
    }

    // Declared first, so it exists before the constructor's body creates game objects and goes
    // after the clip below has been released.
    Engine engine;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    SoundManager* manager = nullptr;
    std::shared_ptr<AudioClip> oneSecond;
};

TEST_F(SoundManagerTest, ModesSetTheVolumes)
{
    // Writing the mode in use changes nothing: the scene's volumes stay.
    manager->SetSoundPlayType(SoundPlayType::MusicAndSound);
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(effects->Volume(), 0.5f);

    struct Case {
        SoundPlayType mode;
        float music;
        float effects;
    };
    // The last row returns to the starting mode and expects 0.75 and 0.25, not the scene's 0.5:
    // after a real change of mode the manager's own volumes apply.
    const Case cases[] = {
        {SoundPlayType::Music, 0.75f, 0.0f},
        {SoundPlayType::Sound, 0.0f, 0.25f},
        {SoundPlayType::Mute, 0.0f, 0.0f},
        {SoundPlayType::MusicAndSound, 0.75f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        manager->SetSoundPlayType(c.mode);
        EXPECT_EQ(manager->GetSoundPlayType(), c.mode);
        EXPECT_FLOAT_EQ(music->Volume(), c.music);
        EXPECT_FLOAT_EQ(effects->Volume(), c.effects);
    }
}

TEST_F(SoundManagerTest, AtMostTwentyOneEffectsSoundAtOnce)
{
    manager->SetSoundPlayType(SoundPlayType::Mute);
    AudioSystem& audio = engine.Service<AudioSystem>();
    for (int i = 0; i < 21; ++i)
        manager->PlaySound(oneSecond, 1.0f);
    EXPECT_EQ(manager->PlayCount(), 21);
    // Muted effects still count; the 22nd is dropped without a trace.
    manager->PlaySound(oneSecond, 1.0f);
    EXPECT_EQ(manager->PlayCount(), 21);
    EXPECT_EQ(audio.PlayCount("one second"), 21);

    engine.Advance(0.9f);
    // At 0.9 s the one-second clips still hold their 21 places; 0.2 s more brings the time to 1.1
    // s, past their end, and the places come free together.
    EXPECT_EQ(manager->PlayCount(), 21);
    engine.Advance(0.2f);
    EXPECT_EQ(manager->PlayCount(), 0);
    manager->PlaySound(oneSecond, 1.0f);
    // The total is 21 first starts plus this one; the dropped call was not counted.
    EXPECT_EQ(audio.PlayCount("one second"), 22);
}

TEST_F(SoundManagerTest, NamedEffectsPlayTheirClipsAtTheirScales)
{
    struct Case {
        const char* operation;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*play)(SoundManager&);
        const char* clip;
        float scale;
    };
    const Case cases[] = {
        {"click", [](SoundManager& m) { m.PlayClickSound(); }, "click", 1.0f},
        {"pull", [](SoundManager& m) { m.PlayPullSound(); }, "pull", 1.0f},
        {"bonus picked", [](SoundManager& m) { m.PlayBonusPickedSound(); }, "point picked", 0.5f},
        {"popping", [](SoundManager& m) { m.PlayPoppingSound(); }, "pop", 1.0f},
        {"group popping", [](SoundManager& m) { m.PlayGroupPoppingSound(); }, "pop group", 1.0f},
        {"moving", [](SoundManager& m) { m.PlayMovingSound(); }, "move", 1.0f},
        {"game over", [](SoundManager& m) { m.PlayGameOverSound(); }, "game over", 1.0f},
        {"bomb wave", [](SoundManager& m) { m.PlayBombWaveSound(); }, "wave", 1.0f},
        {"coin", [](SoundManager& m) { m.PlayCoinSound(); }, "coin", 1.0f},
        {"buy", [](SoundManager& m) { m.PlayBuySound(); }, "buy", 1.0f},
        {"not allowed", [](SoundManager& m) { m.PlayNotAllowedSound(); }, "not allowed", 1.0f},
        {"super power", [](SoundManager& m) { m.PlaySupePowerSound(); }, "super power", 1.0f},
        {"bomb scale", [](SoundManager& m) { m.PlayBombScaleSound(); }, "bomb scale", 0.1f},
        {"dice", [](SoundManager& m) { m.PlayDiceSound(); }, "dice", 0.4f},
        {"bonus lost", [](SoundManager& m) { m.PlayBonusLostSound(); }, "bonus lost", 0.5f},
        {"surprise", [](SoundManager& m) { m.PlaySurpriceSound(); }, "dice", 0.1f},
    };
    manager->UseSynthesisedClips();
    AudioSystem& audio = engine.Service<AudioSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The count is compared with its value before the call because rows share clips: dice and
        // surprise both play "dice".
        const int before = audio.PlayCount(c.clip);
        c.play(*manager);
        EXPECT_EQ(audio.PlayCount(c.clip), before + 1);
        // Finds the voice just started as the one with the highest id among the occupied channels,
        // since other sounds may hold channels at the same time.
        const AudioSystem::Voice* played = nullptr;
        for (int channel = 0; channel < AudioSystem::ChannelCount; ++channel)
            if (const AudioSystem::Voice* voice = audio.ChannelVoice(channel);
                voice && (!played || voice->id > played->id))
                played = voice;
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->clip->Name(), c.clip);
        EXPECT_FLOAT_EQ(played->scale, c.scale);
        // Let it end, so each case finds a free voice and the cap stays out of the way.
        engine.Advance(2.0f);
    }
    manager->PlayPoppingSound(0.5f);
    // Two starts of "pop": one from the table's popping row, one from the call above.
    EXPECT_EQ(audio.PlayCount("pop"), 2);
}

TEST_F(SoundManagerTest, TheMenuTuneLoopsOnTheMusicSource)
{
    manager->UseSynthesisedClips();
    ASSERT_TRUE(music->clip());
    EXPECT_EQ(music->clip()->Name(), "menu music");
    EXPECT_TRUE(music->Loop());
    // A frame runs before the source is asked, so the engine has had a pass in which to start it.
    engine.Frame();
    EXPECT_TRUE(music->IsPlaying());
    // The tune plays in every mode; the mode only sets how loud it is.
    manager->SetSoundPlayType(SoundPlayType::Sound);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
}
}
