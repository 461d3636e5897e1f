#include "options/OptionsCanvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/platform/WebBrowser.h"
#include "engine/ui/UiSystem.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "options/SoundSelector.h"
#include "scene/GameScene.h"
#include "screens/Screen.h"
#include "screens/Toggle.h"
#include "tests/support/PlayerGame.h"

namespace {
TEST(OptionsCanvasCutNickname, KeepsWhatFitsLessFiveCharacters)
{
    struct Case {
        const char* name;
        std::string nickname;
        float preferredWidth;
        float parentWidth;
        std::string shown;
    };
    const std::string forty(40, 'a');
    const Case cases[] = {
        {"twice its panel: 20 fit, 15 kept", forty, 800.0f, 400.0f, std::string(15, 'a') + "..."},
        {"fits", "short", 100.0f, 400.0f, "short"},
        {"exactly its panel", forty, 400.0f, 400.0f, forty},
        // Fewer than five characters would fit: one is kept rather than none or a negative count.
        {"a narrow panel", forty, 4000.0f, 300.0f, "a..."},
        {"no panel at all", forty, 800.0f, 0.0f, "a..."},
        // Letters, not bytes: two-byte Cyrillic letters are never split.
        {"Cyrillic", "Жжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжж", 800.0f, 400.0f, "Жжжжжжжжжжжжжжж..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OptionsCanvas::CutNickname(c.nickname, c.preferredWidth, c.parentWidth), c.shown);
    }
}

class OptionsTest : public PlayerGame {
protected:
    OptionsTest() : PlayerGame("quarrion-options-") {}
    OptionsCanvas& Options() const { return *scene.options; }
};

TEST_F(OptionsTest, TheSameSoundTypeTwiceOrOneSetFromCodeRaisesNoEvent)
{
    Start();
    Tap("SettingsButton");
    SoundSelector& selector = Options().GetSoundSelector();
    std::vector<SoundPlayType> raised;
    selector.PlayTypeChanged.Add([&raised](SoundPlayType type) { raised.push_back(type); });
    EXPECT_EQ(selector.GetSoundPlayType(), SoundPlayType::MusicAndSound);

    selector.GetSlider().SetValue(3.0f);
    selector.GetSlider().SetValue(3.0f);
    selector.Slider_OnValueChanged(3.0f);
    selector.SetSoundPlayType(SoundPlayType::Music);
    selector.SetSoundPlayType(SoundPlayType::Music);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], SoundPlayType::Mute);
    EXPECT_EQ(raised[1], SoundPlayType::Mute);
    EXPECT_EQ(selector.GetSoundPlayType(), SoundPlayType::Music);
    EXPECT_EQ(selector.Icon(SoundPlayType::Music).Color(), SoundSelector::DefaultSelectedColor);
    EXPECT_EQ(selector.Icon(SoundPlayType::Mute).Color(), SoundSelector::DefaultUnselectedColor);
}

TEST_F(OptionsTest, TheDevelopersButtonSaysWhetherThePageOpened)
{
    struct Case {
        const char* name;
        const char* address;
        const char* said;
    };
    const Case cases[] = {
        {"a web page goes to the browser", "https://example.org/studio", "The page opens in your browser"},
        {"anything else is refused", "file:///etc/passwd", "The page can not be opened here"},
    };
    std::vector<std::string> opened;
    WebBrowser::SetOpener([&opened](const std::string& url) { opened.push_back(url); });
    Start();
    Tap("SettingsButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options().SetDeveloperPage(c.address);
        Tap("DeveloperButton");
        engine->Advance(0.5f);
        GameObject& note = *UiDriver::Find("DeveloperNote");
        EXPECT_GT(UiGroup::EffectiveAlpha(note), 0.9f);
        EXPECT_EQ(note.GetComponent<Text>()->String(), c.said);
        // Gone again a little later.
        engine->Advance(3.0f);
        EXPECT_EQ(note.GetComponent<UiGroup>()->Alpha(), 0.0f);
    }
    WebBrowser::SetOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/studio"});
}

TEST_F(OptionsTest, BackFromTheRatingsDuringAGameLeavesTheGesturesOff)
{
    Start();
    Tap("StartButton");
    ASSERT_TRUE(engine->RunUntil([this] { return scene.gestures->Recognizing(); }, 30.0f));
    Tap("SettingsButton");
    EXPECT_FALSE(scene.gestures->Enabled());
    Tap("RatingButton");
    EXPECT_TRUE(Options().IsRatingsShowing());
    Tap("Options/BackButton");
    EXPECT_FALSE(Options().IsRatingsShowing());
    EXPECT_TRUE(Options().IsOpen());
    EXPECT_FALSE(scene.gestures->Enabled());
    Tap("Options/BackButton");
    engine->Advance(1.0f);
    EXPECT_FALSE(Options().IsOpen());
    // Gone, the options leave the board the topmost screen again.
    EXPECT_TRUE(scene.gestures->Enabled());
}

TEST_F(OptionsTest, TheSoundModeAndTheVibrationSwitchSurviveARestart)
{
    Start();
    EXPECT_TRUE(VibrationManager::Instance().IsActive());
    Tap("SettingsButton");
    Options().GetSoundSelector().GetSlider().SetValue(static_cast<float>(SoundPlayType::Music));
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::Music);
    Tap("VibrationToggle");
    engine->Advance(1.0f);
    EXPECT_FALSE(VibrationManager::Instance().IsActive());

    Start();
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::Music);
    EXPECT_EQ(Options().GetSoundSelector().GetSoundPlayType(), SoundPlayType::Music);
    EXPECT_FALSE(VibrationManager::Instance().IsActive());
    EXPECT_FALSE(Options().VibrationToggle().State());
}
}

namespace {
// Closed from the ratings, or in the middle of a switch of views (as the tutorial closes it), the screen
// opens again on its settings alone.
TEST_F(OptionsTest, ClosingFromAnyViewOpensAgainOnTheSettings)
{
    struct Case {
        const char* name;
        float ratingsFor;  // seconds the ratings had been coming in before the close
    };
    const Case cases[] = {{"from the ratings", 2.0f}, {"while the ratings come in", 0.1f}, {"at once", 0.0f}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap("SettingsButton");
        engine->Advance(1.0f);
        Options().ShowRatings();
        engine->Advance(c.ratingsFor);
        Options().Close();
        engine->Advance(1.5f);
        EXPECT_FALSE(Options().IsOpen());
        Tap("SettingsButton");
        engine->Advance(1.5f);
        EXPECT_FALSE(Options().IsRatingsShowing());
        const Screen& screen = *Options().gameObject().GetComponent<Screen>();
        EXPECT_EQ(screen.Part<UiGroup>("Settings").Alpha(), 1.0f);
        EXPECT_EQ(screen.Part<UiGroup>("Ratings").Alpha(), 0.0f);
        EXPECT_FALSE(screen.Part<UiGroup>("Ratings").BlocksRaycasts());
        EXPECT_TRUE(screen.Part("RatingButton/WatchRecordText").ActiveSelf());
        EXPECT_EQ(UiDriver::WhyNotPressable(screen.Part("Settings/DeveloperButton")), "");
        Tap("Options/BackButton");
        engine->Advance(1.5f);
    }
}
}
