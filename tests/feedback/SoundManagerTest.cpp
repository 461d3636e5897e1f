#include "feedback/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/scene/GameObject.h"

namespace {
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
    EXPECT_EQ(manager->PlayCount(), 21);
    engine.Advance(0.2f);
    EXPECT_EQ(manager->PlayCount(), 0);
    manager->PlaySound(oneSecond, 1.0f);
    EXPECT_EQ(audio.PlayCount("one second"), 22);
}

TEST_F(SoundManagerTest, NamedEffectsPlayTheirClipsAtTheirScales)
{
    manager->UseSynthesisedClips();
    AudioSystem& audio = engine.Service<AudioSystem>();
    manager->PlayBonusLostSound();
    manager->PlayBombScaleSound();
    manager->PlaySurpriceSound();
    EXPECT_EQ(audio.PlayCount(manager->_bonusLostClip->Name()), 1);
    EXPECT_EQ(audio.PlayCount(manager->_diceClip->Name()), 1);

    std::vector<float> scales;
    for (int channel = 0; channel < AudioSystem::ChannelCount; ++channel)
        if (const AudioSystem::Voice* voice = audio.ChannelVoice(channel))
            scales.push_back(voice->scale);
    EXPECT_EQ(scales, (std::vector<float>{0.5f, 0.1f, 0.1f}));
}
}
