/*
 * Runs the game as a child process to get a contact sheet of the skins, then measures each square
 * of the sheet and compares the squares pair by pair. The constants and LookAt restate the sheet's
 * layout, so a change of layout in the renderer has to be followed here. A second test calls the
 * rendering in this process with no window, where it has to decline and still give a sheet of the
 * right size.
 */
#include "scene/SkinPictures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "powers/SkinsData.h"
#include "tests/powers/GameSkins.h"
#include "tests/support/RunCommand.h"

namespace {
constexpr int Columns = 6;
constexpr int Margin = 8;
constexpr int Cell = SkinPictures::Size + 2 * Margin;

// The two measures by which pictures are told apart. An empty square keeps a black mean.
struct Look {
    int covered = 0;       // pixels that are not the sheet's background
    glm::vec3 mean{0.0f};  // their mean colour
};

// Squares run along the rows: index 8 is column 2 of row 1, so its picture starts at 2 * Cell + 8
// across and Cell + 8 down.
Look LookAt(const Texture& sheet, int index)
{
    const int left = (index % Columns) * Cell + Margin;
    const int top = (index / Columns) * Cell + Margin;
    const std::vector<std::uint8_t>& p = sheet.Pixels();
    // The first pixel lies in the margin of the first cell, so it gives the background colour.
    const std::uint8_t* background = &p[0];
    Look look;
    for (int y = top; y < top + SkinPictures::Size; ++y)
        for (int x = left; x < left + SkinPictures::Size; ++x) {
            const std::uint8_t* c = &p[(static_cast<std::size_t>(y) * sheet.Width() + x) * 4];
            // The three channel differences are summed: (3, 4, 4) makes 11 and is still
            // background, (4, 4, 4) makes 12 and counts as the model.
            if (std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) + std::abs(c[2] - background[2]) < 12)
                continue;
            ++look.covered;
            look.mean += glm::vec3(c[0], c[1], c[2]) / 255.0f;
        }
    if (look.covered)
        look.mean /= static_cast<float>(look.covered);
    return look;
}
}

// Renders for real with the offscreen GL driver through the game's --skin-pictures option: every skin
// of the catalogue gets a picture of its own model, and no two look alike.
TEST(SkinPictures, EverySkinIsPicturedFromItsModel)
{
    // The process id keeps simultaneous runs apart, and removing the file first stops a leftover
    // from passing as this run's sheet.
    const auto file =
        std::filesystem::temp_directory_path() / ("quarrion-skins-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(file);
    // The error stream is folded into the output, so the search for "[error]" below covers it too.
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
        QUARRION_BINARY + " --skin-pictures " + file.string() + " 2>&1";
    const CommandResult run = RunCommand(command);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const auto sheet = Png::Load(file.string());
    // Removed before the load is checked, so a failed load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_NE(sheet, nullptr);

    const std::size_t count = GameSkins::Catalogue().Skins().size();
    ASSERT_EQ(sheet->Width(), Columns * Cell);
    // The division rounds up to whole rows: 7 skins give (7 + 5) / 6 = 2 rows.
    ASSERT_EQ(sheet->Height(), static_cast<int>((count + Columns - 1) / Columns) * Cell);
    std::vector<Look> looks;
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(GameSkins::Catalogue().Skins()[i].Name());
        looks.push_back(LookAt(*sheet, static_cast<int>(i)));
        // The model fills a good part of its square, and the square's corners stay clear.
        EXPECT_GT(looks.back().covered, SkinPictures::Size * SkinPictures::Size / 5);
        EXPECT_LT(looks.back().covered, SkinPictures::Size * SkinPictures::Size * 9 / 10);
    }
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = a + 1; b < count; ++b) {
            const float colour = glm::length(looks[a].mean - looks[b].mean);
            // Relative to the first of the pair: 1000 against 1060 pixels is 0.06, enough to pass
            // even with equal colours.
            const float size = std::abs(looks[a].covered - looks[b].covered) / static_cast<float>(looks[a].covered);
            EXPECT_TRUE(colour > 0.04f || size > 0.05f)
                << GameSkins::Catalogue().Skins()[a].Name() << " and " << GameSkins::Catalogue().Skins()[b].Name();
        }
}

TEST(SkinPictures, WithoutAWindowNothingIsRenderedAndNothingFails)
{
    Engine engine;
    SkinsData skins = SkinsData::Parse(R"({"skins": [{"name": "voxel", "picture": "skins/voxel.png", "cost": 0,
                                           "penalty": 10, "power": "VoxelPower"}]})",
                                       "test");
    EXPECT_FALSE(SkinPictures::Render(skins));
    EXPECT_FALSE(SkinPictures::RenderLater(skins));
    EXPECT_FALSE(skins.Skins()[0].Sprite());
    glm::ivec2 size{0};
    const std::vector<std::uint8_t> sheet = SkinPictures::ContactSheet(skins, 6, size);
    // Six columns are asked for, yet one skin makes a sheet one cell wide.
    EXPECT_EQ(size, glm::ivec2(Cell, Cell));
    EXPECT_EQ(sheet.size(), static_cast<std::size_t>(Cell * Cell * 4));
}
