/*
 * Checks that packing RGBA pixels into runs loses nothing, takes at most three quarters of the
 * memory in the listed cases, and gives no value where it would not pay. Pictures are built as
 * byte vectors from a function of the pixel index, go through PixelRuns::Pack and, where that
 * returns runs, back through Unpack for an exact comparison. The named cases feed one
 * parameterised test; noise, a gradient, empty input and a soft-edged icon have tests of their
 * own.
 */
#include "engine/render/PixelRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {
using Pixels = std::vector<std::uint8_t>;

// `count` pixels, each from `pixel(i)` as 0xRRGGBBAA.
Pixels Make(std::size_t count, const std::function<std::uint32_t(std::size_t)>& pixel)
{
    Pixels rgba;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixel(i);
        // Shifting and cutting to eight bits fixes the order whatever the machine's endianness:
        // 0x10203040 becomes the bytes 0x10, 0x20, 0x30, 0x40.
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                                 static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
    }
    return rgba;
}

struct PackCase {
    std::string name;
    Pixels rgba;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in PackCase's namespace;
// without it a failing case would not be shown by its name.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

// Runs and stretches at and around their longest (129 equal, 128 differing) and single pixels between.
std::vector<PackCase> PackCases()
{
    std::vector<PackCase> cases{
        {"all clear", Pixels(256 * 256 * 4, 0)},
        {"one pixel", Make(1, [](std::size_t) { return 0x10203040u; })},
        {"two equal pixels", Make(2, [](std::size_t) { return 0x10203040u; })},
        {"clear with one dot", Make(4096, [](std::size_t i) { return i == 2000 ? 0xffffffffu : 0u; })},
        {"dot at each end", Make(4096, [](std::size_t i) { return i == 0 || i == 4095 ? 0xff0000ffu : 0u; })},
    };
    for (std::size_t run : {128u, 129u, 130u, 258u, 259u})
        cases.push_back({"runs of " + std::to_string(run),
                         Make(run * 20, [run](std::size_t i) { return static_cast<std::uint32_t>(i / run) * 77u; })});
    // Flat bands with a differing stretch of 127, 128 or 129 pixels between them.
    for (std::size_t stretch : {127u, 128u, 129u})
        cases.push_back({"a stretch of " + std::to_string(stretch), Make(4000, [stretch](std::size_t i) {
                             // Four bands of 1000 pixels. With a stretch of 127, pixels 0 to 126
                             // differ and 127 to 999 are flat. The multiplier is odd, so even
                             // after the cut to 32 bits no two positions in a stretch give the
                             // same pixel.
                             const std::size_t at = i % 1000;
                             return at < stretch ? static_cast<std::uint32_t>(at * 2654435761u) : 0x336699ffu;
                         })});
    return cases;
}
}

class PixelRunsPack : public testing::TestWithParam<PackCase> {};

TEST_P(PixelRunsPack, UnpacksToTheSamePixelsInLessMemory)
{
    const Pixels& rgba = GetParam().rgba;
    const auto runs = PixelRuns::Pack(rgba);
    if (rgba.size() <= 4) {
        // A single pixel saves nothing.
        EXPECT_FALSE(runs.has_value());
        return;
    }
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(runs->PixelCount(), rgba.size() / 4);
    // For two equal pixels, 8 bytes, this allows at most 6.
    EXPECT_LE(runs->Bytes(), rgba.size() * 3 / 4);
    EXPECT_EQ(runs->Unpack(), rgba);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PixelRunsPack, testing::ValuesIn(PackCases()));

// Pixels that never repeat their neighbour (noise, a gradient) stay plain: runs would cost more.
TEST(PixelRuns, PicturesWithoutRunsAreNotPacked)
{
    std::mt19937 random(7);
    EXPECT_FALSE(PixelRuns::Pack(Make(10000, [&random](std::size_t) { return static_cast<std::uint32_t>(random()); })));
    EXPECT_FALSE(PixelRuns::Pack(Make(10000, [](std::size_t i) { return static_cast<std::uint32_t>(i) * 255u; })));
    EXPECT_FALSE(PixelRuns::Pack({}));
}

// A clear picture with a soft-edged disc, like the HUD's icons: a large saving, every pixel back.
TEST(PixelRuns, AnIconTakesAFractionOfItsSize)
{
    constexpr std::size_t Size = 256;
    const Pixels icon = Make(Size * Size, [](std::size_t i) {
        const float x = static_cast<float>(i % Size) - 128.0f;
        const float y = static_cast<float>(i / Size) - 128.0f;
        // Full inside a radius of 59, zero from 60 on, and a ramp between: at distance 59.5 the
        // edge is 0.5 and the alpha 127. The colour stays white everywhere, so only the ring of
        // the ramp breaks up the runs.
        const float edge = std::clamp(60.0f - std::sqrt(x * x + y * y), 0.0f, 1.0f);
        return 0xffffff00u | static_cast<std::uint32_t>(edge * 255.0f);
    });
    const auto runs = PixelRuns::Pack(icon);
    ASSERT_TRUE(runs.has_value());
    EXPECT_LT(runs->Bytes(), icon.size() / 20);
    EXPECT_EQ(runs->Unpack(), icon);
}
