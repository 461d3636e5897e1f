/*
 * Steps a built scene frame by frame with the automatic player and measures screen rectangles once
 * for each tutorial panel, at the first frame where the panel is opaque and offers to continue.
 * Window size and language come from the test parameter. The set of measured panels prevents
 * repeats and, after the run, shows whether each panel was reached.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devtools/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "scene/GameScene.h"
#include "tests/support/TempPlayerFolder.h"
#include "tutorial/Tutorial.h"

// The whole tutorial played by the built-in player at the window sizes the game meets, in both
// languages: while each panel waits for its tap, neither the panel's card nor the stop button hides
// what the panel speaks of, and the two stay clear of each other.
namespace {
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct TutorialWindow {
    const char* name;
    glm::vec2 size;
    const char* language;
};

// GoogleTest finds this by the parameter's type, so it has to stay in the same namespace as
// TutorialWindow.
void PrintTo(const TutorialWindow& c, std::ostream* os) { *os << c.name; }

// An overlap of half a unit or less in either direction counts as none, so callers can compare
// with exactly zero. Edges at 10 and 9.7 overlap by 0.3 and give 0; edges at 10 and 9 give 1 times
// the shared height.
float OverlapArea(const RectTransform::Rect& a, const RectTransform::Rect& b)
{
    const glm::vec2 low = glm::max(a.min, b.min);
    const glm::vec2 high = glm::min(a.Max(), b.Max());
    return high.x > low.x + 0.5f && high.y > low.y + 0.5f ? (high.x - low.x) * (high.y - low.y) : 0.0f;
}

class TutorialLayout : public ::testing::TestWithParam<TutorialWindow> {
protected:
    void SetUp() override
    {
        // Density, language and seed are set before the test body builds the scene, so the scene
        // is built under them.
        Device::SetDpiQuery([] { return 254.0f; });
        Device::SetLanguage(GetParam().language);
        Random::Seed(3);
        Resize(GetParam().size);
    }
    // Camera and Device are set through static calls, so their values would carry over into the
    // next test.
    void TearDown() override
    {
        Camera::SetScreenSize(UiSystem::DefaultScreenSize);
        Device::Reset();
    }
    // The event comes last, so its listeners find the UI and the camera already at the new size.
    void Resize(glm::vec2 size)
    {
        engine.Service<UiSystem>().SetScreenSize(size);
        Camera::SetScreenSize(size);
        Application::ScreenSizeChanged().Invoke(size);
    }

    // Declared before the engine, so the folder exists when the engine is constructed and is
    // destroyed after it.
    TempPlayerFolder playerFolder;
    Engine engine;
};
}

TEST_P(TutorialLayout, EveryPanelLeavesWhatItSpeaksOfInSight)
{
    const GameScene::Objects scene = GameScene::Build({.tutorial = GameScene::Options::TutorialStart::Always});
    // The objects of the scene did not exist when SetUp announced the size, so it is announced
    // again for them.
    Resize(GetParam().size);
    AutoPlayer::Options options;
    options.tutorial = true;
    // The store's grid is built from the player's record, as on a first run.
    options.settlesIntoRecord = true;
    AutoPlayer player(scene, options);
    Tutorial& overlay = *scene.tutorial;
    std::set<int> checked;
    // The limit of 18000 frames, five minutes at 60 a second, makes a stuck tutorial fail the
    // check for completion instead of running forever.
    for (int frame = 0; frame < 60 * 60 * 5 && !player.Finished(); ++frame) {
        player.BeforeFrame();
        engine.Frame();
        player.AfterFrame(0.0);
        const int panel = overlay.ShownPanel();
        // A panel passed over here is not marked as checked, so one that is still fading in gets
        // another try on the next frame.
        if (panel < 0 || checked.count(panel) || !overlay.ContinueShown() || overlay.Panel(panel).Alpha() < 1.0f)
            continue;
        checked.insert(panel);
        SCOPED_TRACE(Tutorial::PanelNames[static_cast<std::size_t>(panel)]);
        const RectTransform::Rect card = overlay.CardScreenRect();
        // A stop button that can't be seen hides nothing, so its overlaps are not judged.
        const bool stopSeen = UiGroup::EffectiveAlpha(overlay.StopButton().gameObject()) > 0.0f;
        const RectTransform::Rect stop = overlay.StopScreenRect();
        const auto subjects = overlay.SubjectRects(panel);
        // A subject missing from the rectangles would otherwise escape the overlap checks
        // unnoticed.
        EXPECT_EQ(subjects.size(), Tutorial::PanelSubjects(panel).size()) << "a subject is not on screen";
        for (const RectTransform::Rect& subject : subjects) {
            EXPECT_EQ(OverlapArea(card, subject), 0.0f)
                << "the card " << card.min.x << "," << card.min.y << " " << card.size.x << "x" << card.size.y
                << " covers " << subject.min.x << "," << subject.min.y << " " << subject.size.x << "x"
                << subject.size.y;
            if (stopSeen) {
                EXPECT_EQ(OverlapArea(stop, subject), 0.0f)
                    << "the stop button covers " << subject.min.x << "," << subject.min.y;
            }
        }
        if (stopSeen) {
            EXPECT_EQ(OverlapArea(stop, card), 0.0f) << "the stop button covers the card";
        }
    }
    EXPECT_TRUE(player.TutorialCompleted());
    // Without this, a panel that never reached the measured state would pass without being looked
    // at.
    for (int panel = 0; panel < Tutorial::PanelsCount; ++panel)
        EXPECT_TRUE(checked.count(panel))
            << Tutorial::PanelNames[static_cast<std::size_t>(panel)] << " never waited for its tap";
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialLayout,
                         ::testing::Values(TutorialWindow{"phone_english", {540, 960}, "English"},
                                           TutorialWindow{"phone_russian", {540, 960}, "Russian"},
                                           TutorialWindow{"tall_phone_english", {540, 1170}, "English"},
                                           TutorialWindow{"tall_phone_russian", {540, 1170}, "Russian"},
                                           TutorialWindow{"hd_english", {1280, 720}, "English"},
                                           TutorialWindow{"hd_russian", {1280, 720}, "Russian"},
                                           TutorialWindow{"full_hd_english", {1920, 1080}, "English"},
                                           TutorialWindow{"full_hd_russian", {1920, 1080}, "Russian"}),
                         [](const auto& info) { return std::string(info.param.name); });
