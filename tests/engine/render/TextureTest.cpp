#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {
std::vector<std::uint8_t> Noise(std::size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(bytes);
    for (std::uint8_t& byte : rgba)
        byte = static_cast<std::uint8_t>(random());
    return rgba;
}

// A clear square with a filled box in it.
std::vector<std::uint8_t> Box(int size)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = size / 4; y < size / 2; ++y)
        for (int x = size / 4; x < size / 2; ++x)
            for (int c = 0; c < 4; ++c)
                rgba[(static_cast<std::size_t>(y) * size + x) * 4 + c] = static_cast<std::uint8_t>(50 * c + 40);
    return rgba;
}
}

// A picture with wide flat areas is held as runs; what it gives back, as a copy or for an upload, is the
// picture it was given, and replacing the pixels with ones that do not pack holds those plain.
TEST(Texture, HoldsFlatPicturesAsRunsAndGivesBackTheSamePixels)
{
    const std::vector<std::uint8_t> box = Box(128);
    Texture texture(128, 128, box, "box");
    EXPECT_LT(texture.HeldBytes(), box.size() / 10);
    EXPECT_EQ(texture.Pixels(), box);
    std::vector<std::uint8_t> uploaded;
    texture.WithPixels([&uploaded, &box](const std::uint8_t* pixels) { uploaded.assign(pixels, pixels + box.size()); });
    EXPECT_EQ(uploaded, box);

    const std::uint64_t version = texture.Version();
    const std::vector<std::uint8_t> noise = Noise(box.size(), 3);
    texture.SetPixels(noise);
    EXPECT_EQ(texture.Version(), version + 1);
    EXPECT_EQ(texture.HeldBytes(), noise.size());
    EXPECT_EQ(texture.Pixels(), noise);
    texture.WithPixels(
        [&uploaded, &noise](const std::uint8_t* pixels) { uploaded.assign(pixels, pixels + noise.size()); });
    EXPECT_EQ(uploaded, noise);

    // And back to runs.
    texture.SetPixels(box);
    EXPECT_LT(texture.HeldBytes(), box.size() / 10);
    EXPECT_EQ(texture.Pixels(), box);
}

TEST(Texture, PixelsThatDoNotMatchTheSizeAreRefused)
{
    EXPECT_THROW(Texture(4, 4, std::vector<std::uint8_t>(15 * 4)), std::invalid_argument);
    EXPECT_THROW(Texture(0, 4, {}), std::invalid_argument);
    Texture texture(4, 4, std::vector<std::uint8_t>(16 * 4, 0));
    EXPECT_THROW(texture.SetPixels(std::vector<std::uint8_t>(17 * 4, 0)), std::invalid_argument);
    EXPECT_EQ(texture.Pixels(), std::vector<std::uint8_t>(16 * 4, 0));
}
