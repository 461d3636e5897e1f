#include "content/HelpAnimations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace {
// Share of the picture's pixels that differ between two frames.
double Changed(const Texture& a, const Texture& b)
{
    int changed = 0;
    const std::vector<std::uint8_t> pa = a.Pixels();
    const std::vector<std::uint8_t> pb = b.Pixels();
    for (std::size_t i = 0; i < pa.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 8) {
                ++changed;
                break;
            }
    return static_cast<double>(changed) / static_cast<double>(pa.size() / 4);
}

// Share of the pixels with something drawn on them.
double Drawn(const Texture& picture)
{
    int drawn = 0;
    const std::vector<std::uint8_t> pixels = picture.Pixels();
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        drawn += pixels[i] > 0 ? 1 : 0;
    return static_cast<double>(drawn) / static_cast<double>(pixels.size() / 4);
}
}

// Four animations, each drawn from the pieces on the board: the board fills a good part of every
// frame, and the pieces move from frame to frame.
TEST(HelpAnimations, FourAnimationsOfTheBoardThatMove)
{
    Engine engine;
    const auto& animations = HelpAnimations::All();
    ASSERT_EQ(animations.size(), 4u);
    const char* names[] = {"swipe", "hold", "line pop", "bomb chain"};
    for (std::size_t a = 0; a < animations.size(); ++a) {
        const HelpAnimations::Animation& animation = animations[a];
        SCOPED_TRACE(animation.name);
        EXPECT_EQ(animation.name, names[a]);
        ASSERT_EQ(animation.frames.size(), static_cast<std::size_t>(HelpAnimations::FramesPerAnimation));
        const Texture& first = *animation.frames.front().texture;
        const Texture& last = *animation.frames.back().texture;
        EXPECT_EQ(first.Width(), HelpAnimations::FrameSize);
        EXPECT_GT(Drawn(first), 0.3);
        EXPECT_LT(Drawn(first), 0.9);
        EXPECT_GT(Changed(first, last), 0.003);
        if (const char* keep = std::getenv("QUARRION_LOOK_DIR"))
            for (std::size_t i = 0; i < animation.frames.size(); ++i) {
                const Texture& frame = *animation.frames[i].texture;
                Png::Save((std::filesystem::path(keep) / ("help-" + animation.name + "-" + std::to_string(i) + ".png"))
                              .string(),
                          frame.Pixels(), {frame.Width(), frame.Height()});
            }
    }
    // Drawn once for the program.
    EXPECT_EQ(&HelpAnimations::All(), &animations);
}
