/*
 * Measures the synthesised clips as sample data, without playing them: the effects against a table
 * of names and length ranges, the menu music for its loop, and a second build against the shared
 * one. A table row reaches its clip through a pointer to member, so one loop applies the same
 * checks of level, channels and edges to all rows.
 */
#include "feedback/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"

namespace {
struct ClipCase {
    std::shared_ptr<AudioClip> GameSounds::Clips::*clip;
    const char* name;
    float minSeconds;
    float maxSeconds;
};

// Lengths keep the cap honest: a long effect holds one of the 21 places for all of its length.
const ClipCase clipCases[] = {
    {&GameSounds::Clips::click, "click", 0.02f, 0.06f},
    {&GameSounds::Clips::pull, "pull", 0.15f, 0.3f},
    {&GameSounds::Clips::pointPicked, "point picked", 0.2f, 0.45f},
    {&GameSounds::Clips::pop, "pop", 0.06f, 0.15f},
    {&GameSounds::Clips::popGroup, "pop group", 0.2f, 0.4f},
    {&GameSounds::Clips::move, "move", 0.15f, 0.35f},
    {&GameSounds::Clips::gameOver, "game over", 1.0f, 2.0f},
    {&GameSounds::Clips::wave, "wave", 0.3f, 0.5f},
    {&GameSounds::Clips::coin, "coin", 0.06f, 0.15f},
    {&GameSounds::Clips::buy, "buy", 0.6f, 1.2f},
    {&GameSounds::Clips::notAllowed, "not allowed", 0.2f, 0.35f},
    {&GameSounds::Clips::superPower, "super power", 0.4f, 0.8f},
    {&GameSounds::Clips::bombScale, "bomb scale", 0.1f, 0.25f},
    {&GameSounds::Clips::dice, "dice", 0.2f, 0.35f},
    {&GameSounds::Clips::bonusLost, "bonus lost", 0.2f, 0.35f},
};

// Largest absolute sample; a clip without samples gives 0, which the 0.5 floor in the effects test
// rejects.
float Peak(const AudioClip& clip)
{
    float peak = 0.0f;
    for (float sample : clip.Samples())
        peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(GameSounds, EveryEffectIsShortAudibleAndUnclipped)
{
    const GameSounds::Clips& clips = GameSounds::Shared();
    std::set<std::string> names;
    for (const ClipCase& c : clipCases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<AudioClip>& clip = clips.*c.clip;
        // An ASSERT, because the lines below dereference the clip and a null one has to end the
        // test here.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), c.name);
        names.insert(clip->Name());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        const float peak = Peak(*clip);
        EXPECT_GE(peak, 0.5f);
        EXPECT_LE(peak, 0.9f);
        // Starts and ends at rest, so no effect clicks at its edges.
        EXPECT_LT(std::abs(clip->Samples().front()), 0.02f);
        EXPECT_EQ(clip->Samples().back(), 0.0f);
    }
    // A set drops duplicates, so two rows sharing one name would leave it smaller than the table.
    EXPECT_EQ(names.size(), std::size(clipCases));
}

TEST(GameSounds, MenuMusicLoopsWithoutASeam)
{
    const AudioClip& music = *GameSounds::Shared().menuMusic;
    EXPECT_EQ(music.Channels(), 2);
    // Four beats to the bar: 8 bars at 120 beats per minute, for example, would have to last 8 * 4
    // * 60 / 120 = 16 s.
    const float bars = GameSounds::MusicBars * 4.0f * 60.0f / GameSounds::MusicBeatsPerMinute;
    EXPECT_NEAR(music.Length(), bars, 1e-3f);
    EXPECT_NEAR(Peak(music), GameSounds::MusicPeak, 1e-4f);
    // Across the loop point the wave moves no more than it does between any two neighbouring samples.
    float largestStep = 0.0f;
    for (std::size_t frame = 1; frame < music.Frames(); ++frame)
        for (int channel = 0; channel < 2; ++channel)
            largestStep =
                std::max(largestStep, std::abs(music.Sample(frame, channel) - music.Sample(frame - 1, channel)));
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LE(std::abs(music.Sample(0, channel) - music.Sample(music.Frames() - 1, channel)), largestStep);
}

TEST(GameSounds, BuildingTwiceGivesTheSameSounds)
{
    const GameSounds::Clips again = GameSounds::Build();
    // Compared sample for sample with no tolerance, so noise drawn from a changing random state
    // would fail here.
    EXPECT_EQ(again.dice->Samples(), GameSounds::Shared().dice->Samples());
    EXPECT_EQ(again.move->Samples(), GameSounds::Shared().move->Samples());
}
}
