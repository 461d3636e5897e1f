/*
 * Checks how a clip derives its length from its samples, how 16-bit values convert to floats and
 * back, and which formats its constructor refuses.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(AudioClip, LengthComesFromFramesAndRate)
{
    // 44100 samples over 2 channels are 22050 frames, which at 44100 frames a second last 0.5 s.
    const auto stereo = AudioClip::FromFloat("wave", 44100, 2, std::vector<float>(44100, 0.0f));
    EXPECT_EQ(stereo->Frames(), 22050u);
    EXPECT_FLOAT_EQ(stereo->Length(), 0.5f);
    EXPECT_FLOAT_EQ(AudioClip::FromFloat("empty", 8000, 1, {})->Length(), 0.0f);
}

TEST(AudioClip, Int16SamplesRoundTrip)
{
    const std::int16_t samples[] = {0, 16384, -32768, 32767};
    const auto clip = AudioClip::FromInt16("pcm", 22050, 1, samples);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), -1.0f);
    const auto back = clip->ToInt16();
    EXPECT_EQ(back[0], 0);
    EXPECT_NEAR(back[1], 16384, 1);
    // Reading divides by 32768 but writing multiplies by 32767, so the extremes come back one step
    // smaller.
    EXPECT_EQ(back[2], -32767);
    EXPECT_EQ(back[3], 32766);
}

TEST(AudioClip, RejectsMalformedPcm)
{
    EXPECT_THROW(AudioClip("bad", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("bad", 44100, 0, {}), std::invalid_argument);
    // Three samples cannot fill whole frames of two channels.
    EXPECT_THROW(AudioClip("bad", 44100, 2, {0.0f, 0.0f, 0.0f}), std::invalid_argument);
}
