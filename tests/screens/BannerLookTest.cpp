/*
 * Runs the application with a callback at the start of each frame that shows the schemes in turn
 * and requests a capture of each banner. The captures are stored by scheme number and judged only
 * after the run has returned. There the pixels of each banner's rectangle are split by colour into
 * letters and surroundings, and the contrast of the two median luminances has to reach the
 * readable ratio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "scene/GameScene.h"
#include "screens/BannerText.h"
#include "screens/GameCanvas.h"
#include "screens/MessageCanvas.h"
#include "util/ColorContrast.h"

// Every banner scheme read off the screen as the player sees it, rendered for real on the offscreen GL
// driver: the letters' own pixels against the pixels around them inside the banner (the sky and the
// board, or the card of dark letters). Set QUARRION_LOOK_DIR to keep the pictures.
namespace {
// The pixel rows run from the top down while the banner's rectangle is measured from the bottom
// up; PixelAt converts between them.
struct Capture {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    RectTransform::Rect banner;  // screen pixels, y up
};

// In an image 960 high, yUp 0 reads row 959. The coordinates are not checked, so the caller has to
// keep them inside the image.
glm::vec3 PixelAt(const Capture& capture, int x, int yUp)
{
    const int row = capture.size.y - 1 - yUp;
    const std::size_t i = (static_cast<std::size_t>(row) * capture.size.x + x) * 4;
    return glm::vec3(capture.rgba[i], capture.rgba[i + 1], capture.rgba[i + 2]) / 255.0f;
}

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 gives 3.
float Median(std::vector<float> values)
{
    if (values.empty())
        return 0.0f;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

class BannerLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
};
}

TEST_F(BannerLookTest, EverySchemeReadsAgainstWhatIsBehindItOnScreen)
{
    // Counts on Orange being the last scheme and on the values running from 0 without gaps; a
    // scheme added after it has to take its place here.
    constexpr int schemes = static_cast<int>(MessageCanvas::ColorScheme::Orange) + 1;
    // Each banner is read after its fade in, while it holds, and the next one replaces it at once.
    constexpr float shownAt = 1.15f;
    // Scheme i is shown at 1.0 + 1.25 * i seconds and captured 1.15 later: scheme 2 is shown at
    // 3.5 and captured at 4.65, and scheme 3 follows at 4.75.
    constexpr float each = shownAt + 0.1f;
    constexpr float firstAt = 1.0f;
    const auto file =
        std::filesystem::temp_directory_path() / ("quarrion-banners-" + std::to_string(::getpid()) + ".png");
    Application::Options options;
    options.size = {540, 960};
    options.screenshotPath = file.string();
    // Falls 0.6 s after the last capture is due, which leaves time for it to arrive.
    options.screenshotAfter = firstAt + each * schemes + 0.5f;
    Application application(options);
    ASSERT_TRUE(application.Open()) << "no GL context with SDL_VIDEODRIVER=offscreen";
    const GameScene::Objects scene = GameScene::Build();
    // Sized in full before the run, so each capture has its slot; a slot left empty means that the
    // banner had no rectangle when it was due.
    std::vector<std::optional<Capture>> captures(schemes);
    int next = 0;
    bool shown = false;
    bool playing = false;
    const auto id = Application::FrameStarting().Add([&] {
        if (!playing) {
            playing = true;
            scene.hud->PrepareToPlay();
        }
        if (next >= schemes)
            return;
        const float at = firstAt + each * static_cast<float>(next);
        const auto scheme = static_cast<MessageCanvas::ColorScheme>(next);
        // The flag switches between two waits: for the moment to show the next banner, and then
        // for the moment to capture it.
        if (!shown && Time::time() >= at) {
            shown = true;
            scene.messages->Show(MessageCanvas::MessageType::GameOver, scheme, 1.0f, "Not enough shards");
        }
        if (shown && Time::time() >= at + shownAt) {
            const auto rect = scene.messages->CurrentMessageScreenRect();
            // The step to the next scheme comes before the rectangle is checked, so a missing
            // banner loses its own capture and does not hold up the rest.
            const int index = next++;
            shown = false;
            if (!rect)
                return;
            // The index and the rectangle are copied because they are locals of this call; the
            // captures outlive the run and are taken by reference.
            Engine::Current().Service<Renderer>().RequestCapture(
                1, [&captures, index, banner = *rect](std::vector<std::uint8_t> rgba, glm::ivec2 size) {
                    captures[static_cast<std::size_t>(index)] = Capture{std::move(rgba), size, banner};
                });
        }
    });
    EXPECT_EQ(application.Run(), 0);
    // The callback refers to this function's locals, so it is removed before they go out of scope.
    Application::FrameStarting().Remove(id);
    std::filesystem::remove(file);

    for (int index = 0; index < schemes; ++index) {
        const auto scheme = static_cast<MessageCanvas::ColorScheme>(index);
        SCOPED_TRACE(MessageCanvas::SchemeName(scheme));
        ASSERT_TRUE(captures[static_cast<std::size_t>(index)].has_value()) << "the banner was not on screen";
        const Capture& capture = *captures[static_cast<std::size_t>(index)];
        const glm::vec3 letters(scene.messages->SchemeTextColor(scheme));
        // The letters' pixels are those drawn in their colour; everything else in the banner's rectangle
        // is what they are read against.
        std::vector<float> letterLight;
        std::vector<float> behindLight;
        // Clamped to the image, so a banner that reaches past the screen's edge does not read
        // outside the pixels.
        const glm::ivec2 low = glm::max(glm::ivec2(capture.banner.min), glm::ivec2(0));
        const glm::ivec2 high = glm::min(glm::ivec2(capture.banner.Max()), capture.size - 1);
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x) {
                const glm::vec3 pixel = PixelAt(capture, x, y);
                const glm::vec3 off = glm::abs(pixel - letters);
                const float light = ColorContrast::Luminance(pixel);
                // The largest channel difference decides: a pixel off by 9 of 255 in each channel
                // is a letter, one off by 12 in a single channel is not. Blended edges of letters
                // therefore mostly fall behind, where the median keeps a few of them from swaying
                // the result.
                if (std::max({off.x, off.y, off.z}) < 10.0f / 255.0f)
                    letterLight.push_back(light);
                else
                    behindLight.push_back(light);
            }
        // Guards against a median taken from a few stray pixels that happen to match the letters'
        // colour.
        ASSERT_GT(letterLight.size(), 200u) << "no letters of the scheme's colour found";
        const float a = Median(letterLight);
        const float b = Median(behindLight);
        // The WCAG contrast ratio, with the lighter value on top so that it serves dark and light
        // letters alike. Luminances 1 and 0 give 1.05 / 0.05 = 21, equal ones give 1.
        const float ratio = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
        EXPECT_GE(ratio, ColorContrast::ReadableRatio) << "letters " << a << " against " << b;
    }
    // The whole frame is saved, not just the banner, and numbered by scheme value.
    if (const char* keep = std::getenv("QUARRION_LOOK_DIR")) {
        for (int index = 0; index < schemes; ++index)
            if (const auto& capture = captures[static_cast<std::size_t>(index)])
                Png::Save(
                    (std::filesystem::path(keep) / ("quarrion-banner-" + std::to_string(index) + ".png")).string(),
                    capture->rgba, capture->size);
    }
}
