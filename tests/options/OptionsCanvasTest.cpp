/*
 * Plays the options screen as a user would: apart from the first test, which calls a static
 * function, the tests start a game, tap buttons by name, advance the engine's clock and read the
 * canvas. OptionsTest covers the settings, the way to the ratings and back, and what a restart
 * keeps. RatingsTest builds its own game over a folder of leaderboard files, so that the list can
 * be checked against boards of a known size. The engine and the scene belong to the fixture; taps
 * only mean something once the scene is built.
 */
#include "options/OptionsCanvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebBrowser.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "options/Record.h"
#include "options/SoundSelector.h"
#include "scene/GameScene.h"
#include "screens/Screen.h"
#include "screens/Toggle.h"
#include "tests/support/PlayerGame.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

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
    // In the first case 40 letters take 800, so 20 each; a panel of 400 holds 20, and five less
    // leaves 15 before the dots. In the narrow panel a letter takes 100, so 3 fit, and 3 - 5 = -2
    // is raised to 1. A name exactly as wide as its panel is not cut.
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
    // Follows scene.options at every call, so a test that starts the game twice reads the canvas
    // of the current scene. Needs a built scene.
    OptionsCanvas& Options() const { return *scene.options; }
};

TEST_F(OptionsTest, TheSameSoundTypeTwiceOrOneSetFromCodeRaisesNoEvent)
{
    Start();
    Tap("SettingsButton");
    SoundSelector& selector = Options().GetSoundSelector();
    std::vector<SoundPlayType> raised;
    // Added after the start and the tap, so whatever opening the screen raises is not counted.
    selector.PlayTypeChanged.Add([&raised](SoundPlayType type) { raised.push_back(type); });
    EXPECT_EQ(selector.GetSoundPlayType(), SoundPlayType::MusicAndSound);

    selector.GetSlider().SetValue(3.0f);
    selector.GetSlider().SetValue(3.0f);
    selector.Slider_OnValueChanged(3.0f);
    selector.SetSoundPlayType(SoundPlayType::Music);
    selector.SetSoundPlayType(SoundPlayType::Music);
    // Three slider calls with the value 3 leave two Mute events, so one of them raised nothing.
    // Neither SetSoundPlayType call left a Music entry, which is how the test tells a type set
    // from code from one the player chose.
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], SoundPlayType::Mute);
    EXPECT_EQ(raised[1], SoundPlayType::Mute);
    EXPECT_EQ(selector.GetSoundPlayType(), SoundPlayType::Music);
    // The icons must follow a type set from code too, even though no event announced it.
    EXPECT_EQ(selector.Icon(SoundPlayType::Music).Color(), SoundSelector::DefaultSelectedColor);
    EXPECT_EQ(selector.Icon(SoundPlayType::Mute).Color(), SoundSelector::DefaultUnselectedColor);
}

TEST_F(OptionsTest, RatingsWithoutGameServicesSayWhy)
{
    // No cloud folder: the sign-in fails, and the ratings say so instead of standing empty.
    Start();
    Tap("SettingsButton");
    Tap("RatingButton");
    engine->Advance(1.0f);
    ASSERT_TRUE(Options().IsRatingsShowing());
    const GameObject& why = *UiDriver::Find("SignInForScores");
    EXPECT_TRUE(why.ActiveInHierarchy());
    EXPECT_EQ(why.GetComponent<Text>()->String(), "Sign in to see ratings");
    // A failed sign-in and a board without scores are told apart: only the first message may show
    // here.
    EXPECT_FALSE(Options().NoScoresShown());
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
    // The opener records the addresses, so the test can see what would reach a browser without
    // starting one.
    WebBrowser::SetOpener([&opened](const std::string& url) { opened.push_back(url); });
    Start();
    Tap("SettingsButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options().SetDeveloperPage(c.address);
        Tap("DeveloperButton");
        // Half a second after the tap the note must be almost opaque; at 3.5 seconds its own alpha
        // must be back to 0, which also leaves it hidden before the next case taps.
        engine->Advance(0.5f);
        GameObject& note = *UiDriver::Find("DeveloperNote");
        EXPECT_GT(UiGroup::EffectiveAlpha(note), 0.9f);
        EXPECT_EQ(note.GetComponent<Text>()->String(), c.said);
        // Gone again a little later.
        engine->Advance(3.0f);
        EXPECT_EQ(note.GetComponent<UiGroup>()->Alpha(), 0.0f);
    }
    // The opener holds a reference to the local list and is set through a static call, so it is
    // dropped before the list goes out of scope.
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
    // The same button steps back one view at a time. The first tap leaves the ratings for the
    // settings with the options still open, so the gestures must stay off; only the second tap
    // closes the screen.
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
    // The slider's value is the enum's number. It is moved here rather than calling
    // SetSoundPlayType, which raises no PlayTypeChanged.
    Options().GetSoundSelector().GetSlider().SetValue(static_cast<float>(SoundPlayType::Music));
    EXPECT_EQ(SoundManager::Instance().GetSoundPlayType(), SoundPlayType::Music);
    Tap("VibrationToggle");
    engine->Advance(1.0f);
    EXPECT_FALSE(VibrationManager::Instance().IsActive());

    // The second start is the restart. Nothing is tapped after it, so the values read below can
    // only come from what the first run left behind.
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
    // The three times catch the switch of views finished, under way and not yet advanced by a
    // single step.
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
        // Alpha alone would not be enough: an invisible ratings group that still blocked raycasts
        // could swallow the taps meant for the settings.
        EXPECT_FALSE(screen.Part<UiGroup>("Ratings").BlocksRaycasts());
        EXPECT_TRUE(screen.Part("RatingButton/WatchRecordText").ActiveSelf());
        EXPECT_EQ(UiDriver::WhyNotPressable(screen.Part("Settings/DeveloperButton")), "");
        // Leaves the options closed, as the next case begins by tapping the button that opens
        // them.
        Tap("Options/BackButton");
        engine->Advance(1.5f);
    }
}
}

namespace {
// A leaderboard of `players` players "Player 1" (the best) … in a cloud folder, the signed-in player
// ("me", named "Me") placed at `myRank` among them.
void WriteBoard(const std::filesystem::path& cloud, int players, int myRank)
{
    std::filesystem::create_directories(cloud / "leaderboards");
    nlohmann::json board = nlohmann::json::object();
    nlohmann::json users = nlohmann::json::object();
    // With 20 players and rank 7, player 6 scores 2 * 14 + 2 + 1 = 31, player 7 scores 2 * 13 + 1
    // = 27 and "me" gets 2 * 13 + 2 = 28. Six players are ahead, so "me" is seventh. The others'
    // scores are odd and this one is even, so no tie can blur the rank.
    for (int i = 1; i <= players; ++i) {
        const std::string id = "p" + std::to_string(i);
        // Every other player's score leaves a gap at the player's rank.
        board[id] = 2 * (players - i) + 2 * (i >= myRank ? 0 : 1) + 1;
        users[id] = {{"name", "Player " + std::to_string(i)}};
    }
    board["me"] = 2 * (players - myRank) + 2;
    users["me"] = {{"name", "Me"}};
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a game reads them.
    std::ofstream(cloud / "leaderboards/Scores.json") << board.dump();
    std::ofstream(cloud / "users.json") << users.dump();
    std::ofstream(cloud / "account.json") << R"({"id": "me", "name": "Me"})";
}

// Reads the rows that exist at this moment, in the order of Records(), so the result changes when
// the list is scrolled.
std::vector<std::string> ShownPositions(const OptionsCanvas& options)
{
    std::vector<std::string> shown;
    for (const Record* record : options.Records())
        shown.push_back(record->Position().String());
    return shown;
}
}

class RatingsTest : public PlayerGame {
protected:
    RatingsTest() : PlayerGame("quarrion-ratings-") {}
    // The game signed in to a cloud folder holding the board.
    void StartOn(const std::filesystem::path& cloud)
    {
        engine = std::make_unique<Engine>();
        Random::Seed(5);
        engine->Service<UiSystem>();
        // The services go in before the scene is built, so the game finds the cloud folder from
        // its first frame on.
        engine->Service<PlatformServices>().SetServices(
            std::make_unique<LocalGameServices>(cloud, PlatformServices::SavedGameMagic()));
        scene = GameScene::Build();
        engine->Frame();
        // ASSERT_TRUE returns from the function on failure, which is why this helper has to return
        // void.
        ASSERT_TRUE(engine->RunUntil([this] { return scene.controller->IsStarted(); }, 10.0f));
    }
};

TEST_F(RatingsTest, TheListHoldsTheTopAndThePlayersNeighboursInAFewRowsWhateverTheBoardsSize)
{
    struct Case {
        const char* name;
        int players;
        int myRank;
        int rows;              // in the list
        const char* lastRank;  // the last row's, scrolled to the bottom
    };
    // "me" is added to the players, so the first board has 21 entries and all are listed. On the
    // second the rows are the top, the player and neighbours on both sides, ending five below rank
    // 1500. On the third only ranks 100000 and 100001 lie below the player, so the rows are the
    // top, the neighbours above, the player and those two.
    const Case cases[] = {
        {"twenty players, the player among the best", 20, 7, 21, "#21"},
        {"three thousand", 3000, 1500, OptionsCanvas::TopRows + 2 * OptionsCanvas::AroundRows + 1, "#1505"},
        {"a hundred thousand, the player near the end", 100000, 99999,
         OptionsCanvas::TopRows + OptionsCanvas::AroundRows + 3, "#100001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder cloud("ratings-cloud");
        WriteBoard(cloud.Path(), c.players, c.myRank);
        // A new player each time: a best score kept from the case before would be reported to the board.
        std::filesystem::remove_all(folder);
        StartOn(cloud.Path());
        Tap("SettingsButton");
        Tap("RatingButton");
        engine->Advance(1.0f);
        OptionsCanvas& options = *scene.options;
        ASSERT_EQ(options.RatingsCount(), c.rows);
        EXPECT_FALSE(options.NoScoresShown());
        // Only what the viewport shows exists, however long the list.
        const std::vector<std::string> top = ShownPositions(options);
        const auto isMe = [&](const Record* record) {
            return record->Nickname().String() == "Me" && record->Position().String() == "#" + std::to_string(c.myRank);
        };
        const std::vector<Record*> first = options.Records();
        // The player's row may be in view at the top or only at the bottom, so both views are
        // searched and one hit is enough.
        bool meShown = std::any_of(first.begin(), first.end(), isMe);
        ASSERT_FALSE(top.empty());
        EXPECT_LT(top.size(), 16u);
        EXPECT_EQ(top.front(), "#1");

        // Zero is the bottom of the list; the frame after it lets the rows for the new position
        // appear.
        options.RatingsList().SetVerticalNormalizedPosition(0.0f);
        engine->Frame();
        const std::vector<Record*> bottom = options.Records();
        ASSERT_FALSE(bottom.empty());
        EXPECT_EQ(bottom.back()->Position().String(), c.lastRank);
        meShown = meShown || std::any_of(bottom.begin(), bottom.end(), isMe);
        EXPECT_TRUE(meShown);
        // Every row's position column is as wide as the widest rank needs.
        const float width = bottom.front()->PositionLayoutElement().PreferredWidth();
        for (const Record* record : bottom)
            EXPECT_EQ(record->PositionLayoutElement().PreferredWidth(), width);
        // The scene's pointers lead into objects the engine owns, so they are cleared before it
        // goes. The engine in turn must end before the cloud folder, which is removed when this
        // pass of the loop ends.
        scene = {};
        engine.reset();
    }
}
