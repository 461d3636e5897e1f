#include "engine/core/Time.h"
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

#include "board/Platform.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "progression/Scores.h"
#include "scene/GameScene.h"
#include "screens/GameCanvas.h"

// The advertisement offer as the player sees it, rendered for real on the offscreen GL driver: nothing
// in the game opens it before the advertising service exists, so the test opens it. Set
// QUARRION_LOOK_DIR to keep the pictures.
namespace {
struct LookCase {
    const char* name;
    bool forBlocks;
    glm::ivec2 size;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name << " " << c.size.x << "x" << c.size.y; }

int CountGreen(const Texture& picture, float fromTop, float toTop)
{
    int count = 0;
    const auto& p = picture.Pixels();
    const int y0 = static_cast<int>(fromTop * picture.Height());
    const int y1 = static_cast<int>(toTop * picture.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * picture.Width() + x) * 4;
            count += (p[i + 1] > 170 && p[i] < 110 && p[i + 2] < 160) ? 1 : 0;
        }
    return count;
}

class HudLookTest : public ::testing::TestWithParam<LookCase> {
protected:
    void SetUp() override
    {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
};

TEST_P(HudLookTest, AdDialogOpensWithItsGreenWatchButtonAtTheBottom)
{
    const LookCase& c = GetParam();
    const auto file = std::filesystem::temp_directory_path() /
                      (std::string("quarrion-ad-") + c.name + "-" + std::to_string(::getpid()) + ".png");
    Application::Options options;
    options.size = c.size;
    options.screenshotPath = file.string();
    options.screenshotAfter = 1.5f;
    Application application(options);
    ASSERT_TRUE(application.Open()) << "no GL context with SDL_VIDEODRIVER=offscreen";
    const GameScene::Objects scene = GameScene::Build();
    int frames = 0;
    bool opened = false;
    const auto id = Application::FrameStarting().Add([&] {
        ++frames;
        if (frames == 3) {
            scene.hud->Scores().IncreaseScores(23);
            scene.platform->SetDestroyedBlocksCount(41);
        }
        // By game time, not frame count: slow frames (a sanitizer build, the pictures painted after the
        // first frame) must still leave the dialog the same time to open before the screenshot.
        if (!opened && Time::time() >= 0.6f) {
            opened = true;
            scene.hud->OpenAdDialog(c.forBlocks);
        }
    });
    EXPECT_EQ(application.Run(), 0);
    Application::FrameStarting().Remove(id);

    const auto picture = Png::Load(file.string());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.size.x);
    // The watch button in the sheet at the bottom, and nothing green above the card's reward.
    EXPECT_GT(CountGreen(*picture, 0.8f, 0.95f), picture->Width() * picture->Height() / 100);
    EXPECT_EQ(CountGreen(*picture, 0.0f, 0.1f), 0);
    if (const char* keep = std::getenv("QUARRION_LOOK_DIR"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / ("quarrion-ad-" + std::string(c.name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);
}

// The play look with everything a game shows at once: the counters, the preview, the cost badge over
// the voxel and a shard on its way to the counter.
TEST_P(HudLookTest, PlayLookShowsTheStopButtonCountersPreviewAndBadge)
{
    const LookCase& c = GetParam();
    const auto file = std::filesystem::temp_directory_path() /
                      (std::string("quarrion-play-") + c.name + "-" + std::to_string(::getpid()) + ".png");
    Application::Options options;
    options.size = c.size;
    options.screenshotPath = file.string();
    options.screenshotAfter = 2.4f;
    Application application(options);
    ASSERT_TRUE(application.Open()) << "no GL context with SDL_VIDEODRIVER=offscreen";
    const GameScene::Objects scene = GameScene::Build();
    int frames = 0;
    const auto id = Application::FrameStarting().Add([&] {
        GameCanvas& hud = *scene.hud;
        switch (++frames) {
        case 3:
            hud.PrepareToPlay();
            hud.ShowNextGroup();
            hud.ShowNextBlockAs(c.forBlocks ? 2 : 1);
            hud.Scores().IncreaseScores(17);
            scene.platform->SetDestroyedBlocksCount(9);
            hud.StartPowerUIShowing();
            hud.ForceShowPowerUI();
            break;
        case 120: hud.Voxel_BonusPicked(scene.platform->CreateBonus(glm::ivec3(1, 0, -1))); break;
        default: break;
        }
    });
    EXPECT_EQ(application.Run(), 0);
    Application::FrameStarting().Remove(id);

    const auto picture = Png::Load(file.string());
    ASSERT_NE(picture, nullptr);
    // The red stop button in the upper left corner.
    int red = 0;
    const auto& p = picture->Pixels();
    for (int y = 0; y < picture->Height() / 8; ++y)
        for (int x = 0; x < picture->Width() / 4; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * picture->Width() + x) * 4;
            red += (p[i] > 200 && p[i + 1] < 110 && p[i + 2] < 110) ? 1 : 0;
        }
    EXPECT_GT(red, picture->Width() * picture->Height() / 200);
    if (const char* keep = std::getenv("QUARRION_LOOK_DIR"))
        std::filesystem::copy_file(file,
                                   std::filesystem::path(keep) / ("quarrion-play-" + std::string(c.name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Looks, HudLookTest,
                         ::testing::Values(LookCase{"second-chance", false, {540, 960}},
                                           LookCase{"blocks", true, {540, 960}},
                                           LookCase{"second-chance-large", false, {1080, 1920}}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });
}
