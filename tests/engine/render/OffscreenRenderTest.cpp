#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "tests/support/RunCommand.h"

// Renders the first look for real with the offscreen GL driver (no X server) through the game's own
// --screenshot option, then checks the picture region by region. Without GL the game fails to start
// and so does this test: it never skips.
namespace {
struct Rgb {
    float r, g, b;
    float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

class Picture {
public:
    explicit Picture(const Texture& texture) : _width(texture.Width()), _pixels(texture.Pixels()) {}
    Rgb At(int x, int y) const
    {
        const auto& p = _pixels;
        const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
        return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f};
    }
    // Pixels of the box (x0, y0)-(x1, y1), rows from the top, that pass the test.
    template <typename Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }

private:
    int _width;
    std::vector<std::uint8_t> _pixels;
};

bool White(const Rgb& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
bool Voxel(const Rgb& c) { return c.r > 0.75f && c.g > 0.5f && c.b < 0.35f; }
bool Orange(const Rgb& c) { return c.r > 0.9f && c.g > 0.4f && c.g < 0.7f && c.b < 0.4f; }
bool DarkCell(const Rgb& c) { return c.Luminance() < 0.22f && c.b > c.r; }
bool GridLine(const Rgb& c) { return c.Luminance() > 0.45f && c.Luminance() < 0.7f && c.b > c.r + 0.08f; }
}

// The menu as a player first sees it, once the intro's logos have gone.
TEST(OffscreenRender, GameMenuShowsTheBoardTheTitleAndTheStartButton)
{
    const auto file =
        std::filesystem::temp_directory_path() / ("quarrion-render-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(file);
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ") +
                                QUARRION_BINARY + " --screenshot " + file.string() + " --after 5.5 2>&1";
    const CommandResult run = RunCommand(command);
    const std::string& output = run.output;
    ASSERT_EQ(run.exitCode, 0) << "the game could not render offscreen (is GL installed?):\n" << output;

    const auto texture = Png::Load(file.string());
    ASSERT_NE(texture, nullptr) << output;
    std::filesystem::remove(file);
    ASSERT_EQ(texture->Width(), 540);
    ASSERT_EQ(texture->Height(), 960);
    const Picture picture(*texture);

    // Not blank: the sky is a gradient, darker at the bottom, and blue.
    const Rgb top = picture.At(10, 10);
    const Rgb bottom = picture.At(10, 950);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(top.Luminance(), bottom.Luminance() + 0.1f);

    // The board fills the middle: dark cells and grid lines, the yellow voxel on the centre cell.
    EXPECT_GT(picture.Count(40, 340, 500, 700, DarkCell), 30000);
    EXPECT_GT(picture.Count(40, 340, 500, 700, GridLine), 1500);
    EXPECT_GT(picture.Count(235, 445, 305, 525, Voxel), 500);
    // Below the HUD's header, whose skin button shows a golden cube.
    EXPECT_EQ(picture.Count(0, 150, 540, 300, Voxel), 0);
    EXPECT_EQ(picture.Count(0, 760, 540, 960, GridLine), 0);

    // The menu: the title's white letters above the board, the orange start button below it, clear of
    // the board's lowest corner.
    EXPECT_GT(picture.Count(90, 155, 450, 225, White), 2000);
    EXPECT_EQ(picture.Count(0, 250, 540, 700, White), 0);
    EXPECT_GT(picture.Count(140, 790, 400, 880, Orange), 12000);
    EXPECT_LT(picture.Count(215, 815, 325, 855, Orange), 2500);
}
