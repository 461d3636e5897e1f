/*
 * Exercises the tutorial overlay inside the full game scene: which parts of the screen it blocks,
 * how a panel fades and takes the continue tap, when its waits end, and whether its texts exist
 * and fit. The fixture builds the scene over a temporary folder and opens the overlay, so its
 * tests begin with it open. They then change the overlay or press buttons through UiDriver, and
 * run the engine where a result needs time to show. The panel tests do without the fixture, and
 * one of them builds a scene for each language and window size.
 */
#include "tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "localisation/LocalizationManager.h"
#include "options/OptionsCanvas.h"
#include "scene/GameScene.h"
#include "tests/support/TempFolder.h"

namespace {
using Block = Tutorial::BlockType;

class TutorialTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists here; the folder,
    // the DPI and the random seed are still set before the scene is built. The overlay is opened
    // last, after start-up has ended and it has been seen closed.
    TutorialTest() : folder("overlay")
    {
        Folders::SetPersistentFolder(folder.Path());
        Device::SetDpiQuery([] { return 254.0f; });
        Random::Seed(2);
        engine.Service<UiSystem>();
        scene = GameScene::Build();
        engine.Frame();
        EXPECT_TRUE(engine.RunUntil([this] { return scene.controller->IsStarted(); }, 10.0f));
        EXPECT_FALSE(Overlay().IsOpen()) << "no overlay without a tutorial";
        Overlay().Open();
    }
    // This body runs before the members are destroyed, so the global overrides are reset while the
    // engine and the scene still exist.
    ~TutorialTest() override
    {
        Device::Reset();
        Folders::Reset();
    }
    Tutorial& Overlay() const { return *scene.tutorial; }

    // Declared first so that it is destroyed last: the folder is deleted only once the engine is
    // gone.
    TempFolder folder;
    Engine engine;
    GameScene::Objects scene;
};

TEST_F(TutorialTest, BlockLayoutsFenceTheBodyAndTheHeaderHalves)
{
    struct Case {
        Block block;
        bool body;
        bool header;
        bool left;
        bool right;
    };
    // From All, so that None shows it leaves the halves as they were.
    const Case cases[] = {
        {Block::All, true, true, true, true},
        {Block::None, false, false, true, true},
        {Block::HeaderLeft, false, true, true, false},
        {Block::None, false, false, true, false},
        {Block::Header, false, true, true, true},
        {Block::HeaderRight, false, true, false, true},
        {Block::HeaderLeftAndBody, true, true, true, false},
        {Block::HeaderRightAndBody, true, true, false, true},
    };
    // One overlay goes through the rows in order, so a None row depends on the row before it.
    // After HeaderLeft, for example, the left half stays on and the right half off although the
    // header itself is inactive; moving rows changes what None must expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.block));
        Overlay().SetBlock(c.block);
        EXPECT_EQ(Overlay().Blocker().ActiveSelf(), c.body);
        EXPECT_EQ(Overlay().HeaderBlocker().ActiveSelf(), c.header);
        EXPECT_EQ(Overlay().HeaderLeftBlocker().RaycastTarget(), c.left);
        EXPECT_EQ(Overlay().HeaderRightBlocker().RaycastTarget(), c.right);
    }
}

TEST_F(TutorialTest, TheHeaderHalvesLieOverTheStoreAndTheSettingsButtons)
{
    // Waiting for the settings button the left half is fenced, waiting for the store the right one.
    Overlay().SetBlock(Block::HeaderLeftAndBody);
    engine.Frame();
    EXPECT_EQ(UiDriver::WhyNotPressable(*UiDriver::Find("SettingsButton")), "");
    // WhyNotPressable gives an empty string for a button that can be pressed and otherwise a
    // reason, which here has to name the blocker in the way.
    EXPECT_NE(UiDriver::WhyNotPressable(*UiDriver::Find("SkinButton")).find("HeaderLeftBlocker"), std::string::npos);
    EXPECT_NE(UiDriver::WhyNotPressable(*UiDriver::Find("StartButton")).find("TutorialBlockers/Blocker"),
              std::string::npos);
    Overlay().SetBlock(Block::HeaderRightAndBody);
    engine.Frame();
    EXPECT_EQ(UiDriver::WhyNotPressable(*UiDriver::Find("SkinButton")), "");
    EXPECT_NE(UiDriver::WhyNotPressable(*UiDriver::Find("SettingsButton")).find("HeaderRightBlocker"),
              std::string::npos);
    Overlay().SetBlock(Block::None);
    engine.Frame();
    // The header halves still hold their last setting, but with the body and the header blockers
    // inactive nothing fences the button.
    EXPECT_EQ(UiDriver::WhyNotPressable(*UiDriver::Find("StartButton")), "");
}

TEST_F(TutorialTest, ATapBeforeThePanelIsInDoesNothingAndTheWaitEndsAfterTheFadeOut)
{
    const WaitHandle shown = Overlay().ShowBombChainDescription();
    // Right after the call the panel does not count as shown yet; a quarter of a second later it
    // does, while the continue button is still missing.
    EXPECT_EQ(Overlay().ShownPanel(), -1) << "fades in from 0";
    engine.Advance(0.25f);
    EXPECT_EQ(Overlay().ShownPanel(), 13);
    EXPECT_FALSE(Overlay().ContinueShown());
    // Clicks while the continue button is not shown. Had this click been taken, the panel would be
    // on its way out instead of fully opaque at the checks below.
    UiDriver::Click(Overlay().ContinueButton());
    engine.Advance(0.3f);
    EXPECT_TRUE(Overlay().ContinueShown()) << "the early tap was not taken";
    EXPECT_FLOAT_EQ(Overlay().Panel(13).Alpha(), 1.0f);
    EXPECT_EQ(UiDriver::Tap("ContinueButton", 1.0f), "");
    EXPECT_FALSE(Overlay().ContinueShown());
    // The tap hides the button at once, but the wait completes only later, within the fade's
    // duration plus a margin of 0.1 s.
    EXPECT_FALSE(shown.IsComplete());
    EXPECT_TRUE(engine.RunUntil([&shown] { return shown.IsComplete(); }, Tutorial::DescriptionFadeDuration + 0.1f));
    EXPECT_FLOAT_EQ(Overlay().Panel(13).Alpha(), 0.0f);
}

TEST_F(TutorialTest, TheSettingsWaitEndsAtTheFirstClickWhichStillOpensTheOptions)
{
    const WaitHandle settings = Overlay().WaitForSettingsButtonClick();
    EXPECT_TRUE(Overlay().WaitingForSettings());
    // A frame without a click shows that the wait does not end by itself.
    engine.Frame();
    EXPECT_FALSE(settings.IsComplete());
    EXPECT_EQ(UiDriver::Tap("SettingsButton", 2.0f), "");
    engine.Frame();
    EXPECT_TRUE(settings.IsComplete());
    EXPECT_FALSE(Overlay().WaitingForSettings());
    EXPECT_TRUE(scene.options->IsOpen());
    // A second click after the wait leaves the overlay alone, and a new wait needs a click of its own.
    EXPECT_EQ(UiDriver::Tap("Options/BackButton", 5.0f), "");
    // The options must be closed before the settings button is tapped again, hence the stop here
    // if they are not.
    ASSERT_TRUE(engine.RunUntil([this] { return !scene.options->IsOpen(); }, 5.0f));
    EXPECT_EQ(UiDriver::Tap("SettingsButton", 5.0f), "");
    EXPECT_FALSE(Overlay().WaitingForSettings());
    const WaitHandle again = Overlay().WaitForSettingsButtonClick();
    // The click above came before this wait began, so half a second passes without completing it.
    engine.Advance(0.5f);
    EXPECT_FALSE(again.IsComplete());
}

TEST_F(TutorialTest, TheStartButtonAndTheExperienceStandInComeAndGoTogether)
{
    const WaitHandle start = Overlay().WaitForStartClick();
    EXPECT_TRUE(Overlay().StartShown());
    EXPECT_TRUE(UiDriver::Find("ExperienceDummy")->ActiveSelf());
    // The full path picks the overlay's own button; the last check confirms that pressing it ends
    // the wait without starting a game.
    EXPECT_EQ(UiDriver::Tap("TutorialCanvas/Tutorial/StartGameButton", 1.0f), "");
    engine.Frame();
    EXPECT_TRUE(start.IsComplete());
    EXPECT_FALSE(Overlay().StartShown());
    EXPECT_FALSE(UiDriver::Find("ExperienceDummy")->ActiveSelf());
    EXPECT_FALSE(scene.controller->IsGameRunning()) << "the HUD's own start button was not pressed";
}

TEST(TutorialPanels, NamesAndCodesFollowThePanelList)
{
    // Pins panel numbers to names, among them the 13 that the fade test above relies on. Inserting
    // a panel earlier in the list shifts these numbers.
    EXPECT_EQ(Tutorial::PanelObjectName(13), "bombChainGroupDescription");
    EXPECT_EQ(Tutorial::PanelTextCode(13), "tutorial bomb chain");
    EXPECT_EQ(Tutorial::PanelTextCode(4), "tutorial control move 1");
    EXPECT_EQ(Tutorial::PanelTextCode(20), "tutorial ability penalty increase");
    EXPECT_EQ(Tutorial::PanelObjectName(39), "completedGroupDescription");
    std::set<std::string> codes;
    for (int panel = 0; panel < Tutorial::PanelsCount; ++panel)
        codes.insert(Tutorial::PanelTextCode(panel));
    // A set drops duplicates, so the sizes match only if no two panels share a text code.
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(Tutorial::PanelsCount));
}

struct WindowCase {
    const char* language;
    glm::vec2 size;
};

// Every panel, in both languages, inside a phone's window and a wide one, its text at a readable size.
TEST(TutorialPanels, EveryPanelIsWrittenInBothLanguagesAndFitsTallAndWideWindows)
{
    const WindowCase cases[] = {
        {"English", {540, 960}},
        {"Russian", {540, 960}},
        {"English", {1280, 720}},
        {"Russian", {1280, 720}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(static_cast<int>(c.size.x)));
        TempFolder folder("panels");
        Folders::SetPersistentFolder(folder.Path());
        Device::SetDpiQuery([] { return 254.0f; });
        Device::SetLanguage(c.language);
        {
            Engine engine;
            engine.Service<UiSystem>().SetScreenSize(c.size);
            Camera::SetScreenSize(c.size);
            const GameScene::Objects scene = GameScene::Build();
            // Sent after the scene is built, so that listeners it added while being built hear the
            // size too.
            Application::ScreenSizeChanged().Invoke(c.size);
            engine.Frame();
            engine.Frame();
            const LocalizationManager& texts = LocalizationManager::Instance();
            const Canvas& canvas = *Canvas::Of(scene.tutorial->gameObject());
            scene.tutorial->Open();
            for (int panel = 0; panel < Tutorial::PanelsCount; ++panel) {
                SCOPED_TRACE(Tutorial::PanelNames[static_cast<std::size_t>(panel)]);
                const std::string code = Tutorial::PanelTextCode(panel);
                // Getting the code itself back counts as a missing text.
                EXPECT_NE(texts.GetText(code), code);
                scene.tutorial->Panel(panel).SetAlpha(1.0f);
                // Lays out at once, so that the rectangle and the drawn font size read below
                // belong to this panel at full alpha. The alpha goes back to 0 at the end of each
                // round.
                engine.Service<UiSystem>().Layout();
                const GameObject& card = scene.tutorial->Panel(panel).gameObject();
                const RectTransform::Rect rect = canvas.ScreenRect(card.TransformAs<RectTransform>());
                // Half a pixel of tolerance on each side: in a window 540 wide, a card may reach
                // from -0.5 to 540.5.
                EXPECT_GE(rect.min.x, -0.5f);
                EXPECT_GE(rect.min.y, -0.5f);
                EXPECT_LE(rect.Max().x, c.size.x + 0.5f);
                EXPECT_LE(rect.Max().y, c.size.y + 0.5f);
                const Text& text = *card.Find("Text")->GetComponent<Text>();
                // Text may shrink to fit, but must stay above 60% of its set size: a size of 30
                // has to be drawn larger than 18.
                EXPECT_GT(text.DrawnFontSize(), text.FontSize() * 0.6f) << "shrunk to fit: too long";
                scene.tutorial->Panel(panel).SetAlpha(0.0f);
            }
        }
        Device::Reset();
        Folders::Reset();
    }
}
}
