#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "feedback/SoundManager.h"
#include "pieces/BombBlock.h"
#include "tests/board/TestBoard.h"

TEST(BombBlock, PulsesEveryOnePointFourSeconds)
{
    TestBoard board({".....", ".....", "..VB.", ".....", "....."});
    const Transform& bomb = board.BlockAt(1, 0)->transform();
    struct Sample {
        float at;
        float scale;
    };
    // The board's one set-up frame already ran the pulse's start; samples are from that moment on.
    const Sample samples[] = {{0.2f, 1.0f}, {0.4f, 0.92f}, {1.0f, 0.92f}, {1.4f, 0.92f}, {1.6f, 1.0f}, {1.8f, 0.92f}};
    float now = 0.0f;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        board.Advance(sample.at - now);
        now = sample.at;
        EXPECT_NEAR(bomb.LocalScale().x, sample.scale, 0.03f);
    }
}

TEST(BombBlock, TicksOncePerBeat)
{
    TestBoard board({".....", ".....", "..V..", ".....", "....."});
    SoundManager& sound = SoundManager::Instance();
    sound.UseSynthesisedClips();
    sound.SetSoundAudioSource(&GameObject::Create("Effects").AddComponent<AudioSource>());
    AudioSystem& audio = board.GetEngine().Service<AudioSystem>();
    board.Board().SilientCreateBlock(BlockType::Bomb, *board.Board().GetCellByPosition(1, 0));
    const std::string tick = sound._bombScaleClip->Name();
    // The bomb starts (and ticks) in the next frame, then once at the start of every 1.4 s beat.
    const std::pair<float, int> ticks[] = {{0.1f, 1}, {1.35f, 1}, {1.45f, 2}, {2.75f, 2}, {2.85f, 3}};
    float now = 0.0f;
    for (const auto& [at, count] : ticks) {
        SCOPED_TRACE(at);
        board.Advance(at - now);
        now = at;
        EXPECT_EQ(audio.PlayCount(tick), count);
    }
}
