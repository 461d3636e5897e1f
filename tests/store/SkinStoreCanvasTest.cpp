/*
 * Plays the skin store as a player would, tapping named buttons in a running game and letting
 * engine time pass, then checks the tiles, the bank, the worn skin and the saved record. Tests
 * that need a certain bank or worn skin write a record before Start, and the others begin with
 * none. Animations and purchases finish only as Settle advances the engine, so each check depends
 * on the time settled before it.
 */
#include "store/SkinStoreCanvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Voxel.h"
#include "powers/SkinsData.h"
#include "scene/GameScene.h"
#include "store/BuyOverlay.h"
#include "store/GeneralSkin.h"
#include "tests/support/PlayerGame.h"

namespace {
class SkinStoreTest : public PlayerGame {
protected:
    SkinStoreTest() : PlayerGame("quarrion-store-") {}
    void Settle(float seconds) { engine->Advance(seconds); }
    // Call this before Start, which is when the game takes up the record. The owned list is always
    // just "voxel", so another name in worn gives a skin that is worn but not owned. The name goes
    // into the JSON unescaped and must hold no quotes or backslashes.
    void WriteRecord(int bank, const std::string& worn)
    {
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(folder / DataManager::SavedGameFilename)
            << R"({"bestscore": 0, "totalscore": )" << bank << R"(, "skins": ["voxel"], "selectedskin": ")" << worn
            << R"(", "level": 0, "collectedblocks": 0, "version": 1})";
    }
    SkinStoreCanvas& Store() const { return *scene.store; }
    std::string Text(const std::string& code) const { return LocalizationManager::Instance().GetText(code); }
};

TEST_F(SkinStoreTest, FirstRunOwnsAndWearsOnlyTheStartingSkin)
{
    Start();
    const std::vector<SkinData>& catalogue = scene.skins->Skins();
    // Tiles are matched to the catalogue by position below, so the counts must agree first.
    ASSERT_EQ(Store().Skins().size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const GeneralSkin& tile = *Store().Skins()[i];
        const SkinData& skin = catalogue[i];
        SCOPED_TRACE(skin.Name());
        const bool starting = skin.Name() == SkinsData::StartingSkinName;
        EXPECT_EQ(tile.gameObject().Name(), skin.Name());
        EXPECT_EQ(tile.Bought().ActiveSelf(), starting);
        EXPECT_EQ(tile.CostText().gameObject().ActiveSelf(), !starting);
        // An owned skin shows in full colour and one still for sale in grey.
        EXPECT_FLOAT_EQ(tile.Saturation(), starting ? 1.0f : 0.0f);
        EXPECT_EQ(tile.Selected(), starting);
        EXPECT_EQ(tile.Name().String(), Text(skin.Name() + " skin name"));
        if (!starting) {
            EXPECT_EQ(tile.CostText().String(), std::to_string(skin.Cost()) + " " + Text("points"));
        }
    }
    EXPECT_EQ(Store().RecordText(), "0");
    EXPECT_EQ(scene.voxel->CurrentSkinName(), SkinsData::StartingSkinName);
}

TEST_F(SkinStoreTest, LeftOnTheFirstAndRightOnTheLastDoNothing)
{
    Start();
    const std::vector<SkinData>& catalogue = scene.skins->Skins();
    Tap("SkinButton");
    Tap("Content/" + catalogue.front().Name());
    EXPECT_TRUE(Store().IsConcreteMode());
    Tap("LeftButton");
    EXPECT_EQ(Store().ConcreteOriginalName(), catalogue.front().Name());
    Tap("RightButton");
    EXPECT_EQ(Store().ConcreteOriginalName(), catalogue[1].Name());
    // Starts from the second skin, so this is more clicks than there are skins left. The extra
    // ones must stay on the last skin and not wrap round to the first.
    for (std::size_t i = 0; i < catalogue.size() + 2; ++i)
        Store().RightButton_OnClick();
    EXPECT_EQ(Store().ConcreteOriginalName(), catalogue.back().Name());
    EXPECT_EQ(Store().ConcreteName().String(), Text(catalogue.back().Name() + " skin name"));
    // Back goes to the grid first, then closes the store.
    Tap("SkinStore/BackButton");
    Settle(1.0f);
    EXPECT_FALSE(Store().IsConcreteMode());
    EXPECT_TRUE(Store().TakesInput());
    Tap("SkinStore/BackButton");
    Settle(1.0f);
    EXPECT_FALSE(Store().TakesInput());
}

TEST_F(SkinStoreTest, TheExactBankBuysTheSkinWhichIsWornOnlyWhenChosenAndAgainAfterARestart)
{
    const SkinData* battery = nullptr;
    WriteRecord(100, "voxel");
    Start();
    battery = scene.skins->Find("battery");
    ASSERT_NE(battery, nullptr);
    // The record's bank of 100 is meant to equal the price exactly. If the catalogue's price
    // changes, the test stops here and not at a confusing later check.
    ASSERT_EQ(DataManager::Instance().TotalScore(), battery->Cost());
    Tap("SkinButton");
    Tap("Content/battery");
    EXPECT_EQ(Store().ConcreteBuyButtonText().String(), Text("buy skin"));
    EXPECT_EQ(Store().ConcreteBuyButtonText().Color(), SkinStoreCanvas::BuyTextAvailableColor);
    Tap("BuyButton");
    // Halfway through the show the counter runs down and nothing is recorded yet.
    Settle(4.5f);
    EXPECT_TRUE(Store().GetBuyOverlay().IsPlaying());
    EXPECT_TRUE(Store().IsShielded());
    // The shown number and the bank differ on purpose during the show: the counter is already
    // falling while the recorded total still holds the full price.
    EXPECT_EQ(DataManager::Instance().TotalScore(), battery->Cost());
    EXPECT_LT(std::stoi(Store().RecordText()), battery->Cost());
    // A whole Duration on top of the 4.5 seconds already passed puts the end of the show well
    // behind, and the price is then taken: 100 - 100 leaves 0.
    Settle(BuyOverlay::Duration);
    EXPECT_FALSE(Store().GetBuyOverlay().IsPlaying());
    EXPECT_FALSE(Store().IsShielded());
    EXPECT_EQ(DataManager::Instance().TotalScore(), 0);
    EXPECT_EQ(Store().RecordText(), "0");
    EXPECT_TRUE(Store().Tile("battery")->Bought().ActiveSelf());
    EXPECT_EQ(Store().ConcreteBuyButtonText().String(), Text("choose skin"));
    EXPECT_TRUE(Store().ConcretePowerDescriptionElements().ActiveSelf());
    EXPECT_EQ(Store().ConcretePowerDescriptionText().String(),
              Text("battery skin power") + "\n" + Text("skin power cost") + " " + std::to_string(battery->Penalty()));
    // Buying alone does not dress the voxel; the old skin stays on until the button, now reading
    // "choose skin", is tapped again.
    EXPECT_EQ(scene.voxel->CurrentSkinName(), "voxel");

    Tap("BuyButton");
    Settle(2.0f);
    EXPECT_EQ(scene.voxel->CurrentSkinName(), "battery");
    EXPECT_EQ(DataManager::Instance().SelectedSkin(), "battery");
    EXPECT_EQ(Store().ConcreteBuyButtonText().String(), Text("your skin"));
    EXPECT_TRUE(Store().Tile("battery")->Selected());
    EXPECT_FALSE(Store().Tile("voxel")->Selected());

    // Nothing is written by the test in between, so the second start finds only what the game
    // itself saved.
    Start();
    EXPECT_EQ(scene.voxel->CurrentSkinName(), "battery");
    EXPECT_TRUE(Store().Tile("battery")->Bought().ActiveSelf());
    EXPECT_TRUE(Store().Tile("battery")->Selected());
    EXPECT_FLOAT_EQ(Store().Tile("battery")->Saturation(), 1.0f);
}

TEST_F(SkinStoreTest, ABankBelowThePriceBuysNothing)
{
    // One point below the battery's price of 100, the nearest bank that must be refused.
    WriteRecord(99, "voxel");
    Start();
    Tap("SkinButton");
    Tap("Content/battery");
    EXPECT_EQ(Store().ConcreteBuyButtonImage().Color(), SkinStoreCanvas::BuyButtonCrystalsColor);
    EXPECT_EQ(Store().ConcreteBuyButtonText().Color(), SkinStoreCanvas::BuyTextCrystalsColor);
    Tap("BuyButton");
    // Waits longer than a whole show, so a purchase begun by mistake would have finished and
    // changed the bank by now.
    Settle(BuyOverlay::Duration + 1.0f);
    EXPECT_FALSE(Store().GetBuyOverlay().IsPlaying());
    EXPECT_EQ(DataManager::Instance().TotalScore(), 99);
    EXPECT_EQ(DataManager::Instance().BoughtSkins(), std::vector<std::string>{"voxel"});
}

TEST_F(SkinStoreTest, TheWornSkinsButtonDressesTheVoxelAgain)
{
    Start();
    Tap("SkinButton");
    Tap("Content/voxel");
    EXPECT_EQ(Store().ConcreteBuyButtonText().String(), Text("your skin"));
    EXPECT_EQ(Store().ConcreteBuyButtonImage().Color(), SkinStoreCanvas::BuyButtonSelectedColor);
    // The button still works on the skin already worn: it runs the select routine again and ends
    // with the same skin on.
    Tap("BuyButton");
    // The select routine holds the shield while the voxel changes.
    EXPECT_TRUE(Store().IsShielded());
    Settle(2.0f);
    EXPECT_FALSE(Store().IsShielded());
    EXPECT_EQ(scene.voxel->CurrentSkinName(), "voxel");
    EXPECT_TRUE(Store().Tile("voxel")->Selected());
}

TEST_F(SkinStoreTest, AWornSkinTheCatalogueLacksFallsBackToTheStartingSkin)
{
    // A record from another install, through the cloud, may wear a skin this catalogue does not have.
    WriteRecord(0, "brick");
    Start();
    EXPECT_EQ(scene.voxel->CurrentSkinName(), SkinsData::StartingSkinName);
    // The fallback must reach the record as well as the voxel, or the two would disagree about
    // which skin is worn.
    EXPECT_EQ(DataManager::Instance().SelectedSkin(), SkinsData::StartingSkinName);
    ASSERT_NE(Store().SelectedSkin(), nullptr);
    EXPECT_EQ(Store().SelectedSkin()->OriginalName(), SkinsData::StartingSkinName);
}

TEST_F(SkinStoreTest, TheBankCounterCountsUpAfterAGame)
{
    WriteRecord(40, "voxel");
    Start();
    EXPECT_EQ(Store().RecordText(), "40");
    Store().OpenTotalScore();
    Settle(1.0f);
    EXPECT_TRUE(Store().TakesInput());
    // Counts from 40 to 70 over one second. The halfway check asks only for a value strictly
    // between the two, so it does not depend on the exact pace of the count.
    Store().AnimateTotalScoreTo(70, 1.0f);
    Settle(0.5f);
    const int halfway = std::stoi(Store().RecordText());
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 70);
    // Brings the total to 1.1 seconds, just past the end, where the counter must rest on exactly
    // 70.
    Settle(0.6f);
    EXPECT_EQ(Store().RecordText(), "70");
    Store().CloseTotalScore();
    Settle(1.0f);
    EXPECT_FALSE(Store().TakesInput());
}
}
