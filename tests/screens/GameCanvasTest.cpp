/*
 * Exercises the HUD inside a built game scene by reading alphas, raycast flags, texts and sprites
 * while engine.Advance moves time to chosen points of an animation. Short fixture helpers find the
 * UI objects by name or path. Durations usually get an extra Step(), so a check falls just past
 * the end of a fade and not on it, and a WaitHandle is often given one more frame before it is
 * asked for completion. Some tests call the HUD directly; others go through its buttons to see
 * HUD, gestures and controller work together.
 */
#include "screens/GameCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/FamilyStrategy.h"
#include "board/Platform.h"
#include "board/Strategy0.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiDriver.h"
#include "game/GameController.h"
#include "input/GestureRecognizer.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/Voxel.h"
#include "progression/Scores.h"
#include "screens/Bonus.h"
#include "screens/HudSprites.h"
#include "tests/screens/HudTestScene.h"

namespace {

// Paths start under the HUD's root; plain names are searched anywhere.
std::string At(const std::string& path)
{
    // A slash marks a path: "StopDialog/Area" becomes "GameCanvas/Hud/StopDialog/Area", while
    // "StopButton" stays as it is. A name that occurs twice in the scene therefore needs a path.
    return path.find('/') == std::string::npos ? path : "GameCanvas/Hud/" + path;
}

// The result is dereferenced at once, so the name must exist and its object must carry a UiGroup.
UiGroup& GroupOf(const char* name) { return *UiDriver::Find<UiGroup>(At(name)); }

// The scene comes in as a base class, so test bodies use engine, scene, Step and RunUntil as if
// they were their own members.
class GameCanvasTest : public ::testing::Test, protected HudTestScene {
protected:
    GameCanvas& Hud() { return *scene.hud; }
    float Alpha(const char* name) { return GroupOf(name).Alpha(); }
    bool Blocks(const char* name) { return GroupOf(name).BlocksRaycasts(); }
    LayoutElement& ScoresWidth() { return *UiDriver::Find<LayoutElement>("Scores"); }
    int IconsInPreview() { return static_cast<int>(UiDriver::Find("NextIconContainer")->ChildCount()); }
    RectTransform& BadgeRect() { return UiDriver::Find("PowerCost")->TransformAs<RectTransform>(); }
    std::string Text(const char* path)
    {
        // Inside this class plain Text means this function, so the UI component needs the global
        // qualifier. A missing object yields a message with its path, which then appears in the
        // failed comparison.
        const ::Text* text = UiDriver::Find<::Text>(At(path));
        return text ? text->String() : std::string("(no text at ") + path + ")";
    }
    // Goes through the real button and waits until gestures are recognised, so the caller starts
    // in actual play. ASSERT_TRUE returns from the function without a value, which is why this one
    // has to be void.
    void StartGame()
    {
        ASSERT_TRUE(UiDriver::Click("StartButton"));
        ASSERT_TRUE(RunUntil([this] { return scene.gestures->Recognizing(); }));
    }
};

TEST_F(GameCanvasTest, StartsInTheMenuLook)
{
    EXPECT_TRUE(Hud().IsPreparedToMenu());
    EXPECT_FLOAT_EQ(Alpha("StartGroup"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("SkinButton"), 1.0f);
    EXPECT_TRUE(Blocks("StartGroup"));
    EXPECT_TRUE(Blocks("SkinButton"));
    // Being invisible is not enough: a group at alpha 0 that still blocked raycasts would swallow
    // presses meant for what lies beneath it.
    for (const char* hidden : {"StopButton", "NextGroup", "ScoreCounter", "DestroyedCounter", "PowerCost"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FLOAT_EQ(Alpha(hidden), 0.0f);
        EXPECT_FALSE(Blocks(hidden));
    }
    EXPECT_FLOAT_EQ(ScoresWidth().FlexibleWidth(), 0.0f);
    EXPECT_FALSE(Hud().IsStopDialogOpen());
    EXPECT_FALSE(Hud().IsAdDialogOpen());
    // There is no icon object at all until the preview is first asked to show something; "no
    // block" later is an icon with its own sprite.
    EXPECT_EQ(Hud().NextIcon(), nullptr);
}

TEST_F(GameCanvasTest, PlayLookFadesInHalfASecondWhileTheCountersComeOneAfterAnother)
{
    const WaitHandle play = Hud().PrepareToPlay();
    EXPECT_FALSE(Hud().IsPreparedToMenu());
    engine.Advance(0.25f);
    // The library's default curve, out-quad: three quarters of the way at half time.
    EXPECT_NEAR(Alpha("StopButton"), 0.75f, 0.05f);
    // The outgoing group still takes raycasts at half time and has let go by the end of the fade,
    // as checked below.
    EXPECT_TRUE(Blocks("StartGroup"));
    // Brings the time to 0.5 s plus one step, so that rounding in the frame lengths cannot leave
    // the fade a frame short.
    engine.Advance(0.25f + Step());
    EXPECT_FLOAT_EQ(Alpha("StartGroup"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("SkinButton"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("StopButton"), 1.0f);
    EXPECT_FALSE(Blocks("StartGroup"));
    EXPECT_FALSE(Blocks("SkinButton"));
    EXPECT_TRUE(Blocks("StopButton"));
    // The counters' three steps take 0.3 s each: width, then the score, then the destroyed blocks.
    EXPECT_FLOAT_EQ(ScoresWidth().FlexibleWidth(), 1.0f);
    // At 0.5 s the width's 0.3 s are over and the score is 0.2 s into its own. On the out-quad
    // curve that is 1 - (1/3)^2, about 0.89. The destroyed blocks do not start until 0.6 s.
    EXPECT_GT(Alpha("ScoreCounter"), 0.5f);
    EXPECT_FLOAT_EQ(Alpha("DestroyedCounter"), 0.0f);
    EXPECT_FALSE(play.IsComplete());
    // 0.5 + 0.4 reaches the 0.9 s that the three steps take together.
    engine.Advance(0.4f);
    EXPECT_FLOAT_EQ(Alpha("ScoreCounter"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("DestroyedCounter"), 1.0f);
    engine.Frame();
    EXPECT_TRUE(play.IsComplete());

    const WaitHandle menu = Hud().PrepareToMenu();
    // The flag changes with the call itself, long before the menu is fully visible.
    EXPECT_TRUE(Hud().IsPreparedToMenu());
    engine.Advance(0.5f + Step());
    EXPECT_FLOAT_EQ(Alpha("StopButton"), 0.0f);
    EXPECT_FALSE(Blocks("StopButton"));
    // Hidden in the reverse order: the destroyed blocks first, the width last.
    EXPECT_FLOAT_EQ(Alpha("DestroyedCounter"), 0.0f);
    // Last in line, the width does not start to shrink until 0.6 s, so at 0.5 s it is still wide.
    EXPECT_GT(ScoresWidth().FlexibleWidth(), 0.5f);
    // The title and the start button wait until the play look has gone.
    EXPECT_FLOAT_EQ(Alpha("StartGroup"), 0.0f);
    EXPECT_FALSE(Blocks("StartGroup"));
    // Now just past 0.6 s: the score's step has ended, and the start group, which began after 0.5
    // s, is partly visible.
    engine.Advance(0.1f + Step());
    EXPECT_FLOAT_EQ(Alpha("ScoreCounter"), 0.0f);
    EXPECT_GT(Alpha("StartGroup"), 0.0f);
    EXPECT_FALSE(menu.IsComplete());
    // Just past 0.9 s, the end of the third and last counter step.
    engine.Advance(0.3f + Step());
    EXPECT_FLOAT_EQ(ScoresWidth().FlexibleWidth(), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("StartGroup"), 1.0f);
    EXPECT_TRUE(Blocks("StartGroup"));
    engine.Frame();
    EXPECT_TRUE(menu.IsComplete());
}

TEST_F(GameCanvasTest, PreviewShowsEachBlockKindAndNone)
{
    struct PreviewCase {
        int index;
        const UiSprite& sprite;
    };
    const PreviewCase cases[] = {{0, HudSprites::SimpleBlock()},
                                 {1, HudSprites::BombBlock()},
                                 {2, HudSprites::StoneBlock()},
                                 {3, HudSprites::NoBlock()}};
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.index);
        Hud().ShowNextBlockAs(c.index);
        ASSERT_NE(Hud().NextIcon(), nullptr);
        EXPECT_EQ(Hud().NextIcon()->Sprite(), c.sprite);
        engine.Advance(0.25f + Step());
        // A fresh icon fades in to half alpha in a quarter of a second; the pulse towards full
        // alpha comes after that.
        EXPECT_NEAR(Hud().NextIcon()->Alpha(), 0.5f, 0.05f);
    }
    // Index 3, "no block", is the last valid one, so 4 and -1 probe both ends of the range.
    EXPECT_THROW(Hud().ShowNextBlockAs(4), std::out_of_range);
    EXPECT_THROW(Hud().ShowNextBlockAs(-1), std::out_of_range);
}

TEST_F(GameCanvasTest, PreviewFollowsTheBoardsNextBlock)
{
    // Before the first generation nothing is announced.
    Hud().ShowNextBlock();
    EXPECT_EQ(Hud().NextIcon()->Sprite(), HudSprites::NoBlock());

    // The opening strategy lays its figure, then announces a simple block.
    Platform& platform = *scene.platform;
    for (int generation = 0; generation < 2; ++generation) {
        const WaitHandle generated = platform.GenerateBlocks();
        // Each generation runs to its end before the next begins.
        ASSERT_TRUE(RunUntil([&] { return !generated.IsRunning(); }));
    }
    // Compared by address, since the board announces the template object itself. An ASSERT,
    // because the sprite check below means nothing if another block is announced.
    ASSERT_EQ(platform.NextBlock(), &platform.GetBlockTemplate(BlockType::Simple));
    Hud().ShowNextBlock();
    EXPECT_EQ(Hud().NextIcon()->Sprite(), HudSprites::SimpleBlock());
}

TEST_F(GameCanvasTest, PreviewShowsEveryKindTheBoardAnnounces)
{
    // Turn after turn on a board emptied between turns, until the later strategies have announced
    // each kind of block at least once.
    Platform& platform = *scene.platform;
    const UiSprite* expected[] = {&HudSprites::SimpleBlock(), &HudSprites::BombBlock(), &HudSprites::StoneBlock()};
    bool seen[3] = {false, false, false};
    // Stops as soon as the three kinds have been seen; the limit of 200 turns ends the run if one
    // never comes.
    for (int turn = 0; turn < 200 && !(seen[0] && seen[1] && seen[2]); ++turn) {
        const WaitHandle generated = platform.GenerateBlocks();
        ASSERT_TRUE(RunUntil([&] { return !generated.IsRunning(); }));
        Hud().ShowNextBlock();
        const Template* next = platform.NextBlock();
        for (int kind = 0; kind < 3; ++kind) {
            // `kind` indexes the templates, `seen` and `expected` alike, so the three have to keep
            // the same order: simple, bomb, stone.
            if (next == &platform.GetBlockTemplate(kind)) {
                seen[kind] = true;
                EXPECT_EQ(Hud().NextIcon()->Sprite(), *expected[kind]);
            }
        }
        // A null next block matches no template in the loop above, so it is checked here against
        // the "no block" sprite.
        if (!next) {
            EXPECT_EQ(Hud().NextIcon()->Sprite(), HudSprites::NoBlock());
        }
        // Waiting for the board to empty keeps the blocks of one turn from taking up room in the
        // next.
        const WaitHandle emptied = platform.SilientPopAllBlocksAndDestroy(false, false);
        ASSERT_TRUE(RunUntil([&] { return !emptied.IsRunning(); }));
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(GameCanvasTest, ANewIconReplacesTheOldOneWithinAQuarterSecond)
{
    Hud().ShowNextBlockAs(0);
    // Called with no frame in between, so the first icon has had no time to fade and both are in
    // the container.
    Hud().ShowNextBlockAs(1);
    EXPECT_EQ(IconsInPreview(), 2);
    // The new icon is drawn below the old one while that fades away.
    EXPECT_EQ(&UiDriver::Find("NextIconContainer")->Child(0), &Hud().NextIcon()->gameObject());
    engine.Advance(0.25f + Step());
    // One more frame lets the removal of the faded icon take effect before the children are
    // counted.
    engine.Frame();
    EXPECT_EQ(IconsInPreview(), 1);
    EXPECT_EQ(Hud().NextIcon()->Sprite(), HudSprites::BombBlock());
    // Then it pulses between half and full alpha.
    engine.Advance(1.0f);
    EXPECT_GT(Hud().NextIcon()->Alpha(), 0.9f);
    // One second took the alpha up to nearly full; the next brings it back down near half.
    engine.Advance(1.0f);
    EXPECT_LT(Hud().NextIcon()->Alpha(), 0.6f);
}

TEST_F(GameCanvasTest, NextGroupFadesInAndOut)
{
    const WaitHandle shown = Hud().ShowNextGroup();
    engine.Advance(0.5f + Step());
    EXPECT_FLOAT_EQ(Alpha("NextGroup"), 1.0f);
    engine.Frame();
    EXPECT_TRUE(shown.IsComplete());
    Hud().HideNextGroup();
    engine.Advance(0.5f + Step());
    EXPECT_FLOAT_EQ(Alpha("NextGroup"), 0.0f);
}

TEST_F(GameCanvasTest, NextGroupComesWithTheStrategiesThatAnnounceBlocks)
{
    const Strategy0 opening(*scene.platform);
    const FamilyStrategy first(*scene.platform, 1);
    const FamilyStrategy harder(*scene.platform, 2);
    struct Case {
        const char* name;
        const Platform::Strategy& strategy;
        float alpha;
    };
    // The cases share one scene and run in order: the second fades the preview in from hidden, and
    // the third starts with it visible and checks that it stays.
    const Case cases[] = {
        {"the opening strategy shows nothing", opening, 0.0f},
        {"the first of the family brings the preview", first, 1.0f},
        {"a harder one keeps it", harder, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling StrategyChanged directly spares playing until the board reaches each strategy.
        scene.platform->StrategyChanged(c.strategy);
        engine.Advance(0.5f + Step());
        EXPECT_FLOAT_EQ(Alpha("NextGroup"), c.alpha);
    }
}

TEST_F(GameCanvasTest, BadgeFollowsTheVoxelOnScreen)
{
    // The controller started the follower at start-up.
    const Camera& camera = *scene.camera;
    const Canvas& canvas = *Canvas::Of(Hud().gameObject());
    for (const glm::ivec2 cell : {glm::ivec2(0, 0), glm::ivec2(2, 2), glm::ivec2(-2, 1)}) {
        SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
        // Cells lie on the x and z axes, so cell (-2, 1) puts the voxel at (-2, 0, 1).
        scene.voxel->transform().SetPosition(glm::vec3(cell.x, 0.0f, cell.y));
        engine.Frame();
        // The badge aims at a point 2 units above the voxel's position. Viewport coordinates are
        // fractions of the view, so scaling by the canvas size gives canvas units: 0.5 across a
        // canvas 800 wide is 400.
        const glm::vec3 viewport = camera.WorldToViewportPoint(glm::vec3(cell.x, 2.0f, cell.y));
        const glm::vec2 expected(viewport.x * canvas.Size().x, viewport.y * canvas.Size().y);
        const glm::vec2 placed = BadgeRect().AnchoredPosition();
        EXPECT_NEAR(placed.x, expected.x, 0.01f);
        // It bobs up to 6 units above that point.
        EXPECT_GE(placed.y, expected.y - 0.01f);
        EXPECT_LE(placed.y, expected.y + 6.01f);
    }
    // Above the voxel on screen, inside the canvas.
    EXPECT_GT(BadgeRect().AnchoredPosition().y, canvas.Size().y * 0.3f);
    EXPECT_LT(BadgeRect().AnchoredPosition().y, canvas.Size().y);
}

TEST_F(GameCanvasTest, BadgeShowsAfterFourStillSecondsAndHidesOnAMove)
{
    Hud().StartPowerUIShowing();
    EXPECT_EQ(Text("PowerCost/Clear/PowerIcon/Cost"), std::to_string(scene.voxel->SuperPowerCurrentCost()));
    // 3.9 s and then 0.2 s more straddle the four-second mark: still hidden at 3.9, shown by 4.1.
    engine.Advance(3.9f);
    EXPECT_FALSE(Hud().IsPowerUIShowed());
    engine.Advance(0.2f);
    EXPECT_TRUE(Hud().IsPowerUIShowed());
    engine.Advance(0.25f + Step());
    EXPECT_FLOAT_EQ(Alpha("PowerCost"), 1.0f);

    // The HUD's handler is called directly, so the voxel itself does not move.
    Hud().Voxel_Moving();
    // The second spare step leaves room for the hiding to begin a frame after the move.
    engine.Advance(0.25f + 2 * Step());
    EXPECT_FALSE(Hud().IsPowerUIShowed());
    EXPECT_FLOAT_EQ(Alpha("PowerCost"), 0.0f);
    // Right after a move only a forced show brings it back at once.
    engine.Advance(1.0f);
    EXPECT_FALSE(Hud().IsPowerUIShowed());
    Hud().ForceShowPowerUI();
    engine.Frame();
    EXPECT_TRUE(Hud().IsPowerUIShowed());

    const WaitHandle hidden = Hud().StopPowerUIShowing();
    EXPECT_TRUE(hidden.IsRunning());
    engine.Advance(0.25f + Step());
    EXPECT_FLOAT_EQ(Alpha("PowerCost"), 0.0f);
    // With nothing left to hide, a repeated stop returns a handle that is not running, so a caller
    // has nothing to wait for.
    EXPECT_FALSE(Hud().StopPowerUIShowing().IsRunning());
}

TEST_F(GameCanvasTest, PowerMessageShowsTheMissingShardsForTwoSeconds)
{
    const WaitHandle first = Hud().ShowPowerMessage(3);
    EXPECT_EQ(Text("PowerCost/Clear/PowerMessage/Text"), "+3");
    engine.Advance(0.5f + Step());
    EXPECT_FLOAT_EQ(Alpha("PowerMessage"), 1.0f);
    // A second call restarts it: the first never completes.
    const WaitHandle second = Hud().ShowPowerMessage(5);
    EXPECT_EQ(Text("PowerCost/Clear/PowerMessage/Text"), "+5");
    // 1.9 s after the second call, but about 2.4 s after the first. A message still visible here
    // shows that the two seconds were counted anew.
    engine.Advance(1.9f);
    EXPECT_GT(Alpha("PowerMessage"), 0.0f);
    engine.Advance(0.1f + 2 * Step());
    EXPECT_FLOAT_EQ(Alpha("PowerMessage"), 0.0f);
    EXPECT_TRUE(second.IsComplete());
    EXPECT_FALSE(first.IsComplete());
}

TEST_F(GameCanvasTest, StopDialogNoPathResumesGesturesWithoutStopping)
{
    StartGame();
    Scores::Instance().IncreaseScores(7);
    engine.Advance(0.6f);
    ASSERT_TRUE(UiDriver::Click("StopButton"));
    EXPECT_TRUE(Hud().IsStopDialogOpen());
    EXPECT_FALSE(scene.gestures->Enabled());
    EXPECT_EQ(Text("StopDialog/Area/Header/Score/Value"), "7");
    int confirmed = 0;
    Hud().StopConfirmed.Add([&] { ++confirmed; });
    // The back button takes taps once the dialog is fully open.
    engine.Advance(0.3f + Step());
    EXPECT_TRUE(Blocks("StopDialog/Area"));
    ASSERT_TRUE(UiDriver::Click(At("StopDialog/Area/BackButton")));
    // The tap ends the dialog's raycasts at once, so a second tap during the 0.3 s of closing
    // cannot answer again.
    EXPECT_FALSE(Blocks("StopDialog/Area"));
    // The board hears gestures again once the dialog has slid out of the way.
    EXPECT_FALSE(scene.gestures->Enabled());
    engine.Advance(0.3f + Step());
    EXPECT_FALSE(Hud().IsStopDialogOpen());
    EXPECT_TRUE(scene.gestures->Enabled());
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(scene.controller->IsGameRunning());
}

TEST_F(GameCanvasTest, StopDialogYesPathConfirmsAfterClosingAndTheGameSettles)
{
    StartGame();
    ASSERT_TRUE(UiDriver::Click("StopButton"));
    engine.Advance(0.3f + Step());
    // A counter and not a flag, so that a confirmation fired twice would be noticed.
    int confirmed = 0;
    Hud().StopConfirmed.Add([&] { ++confirmed; });
    ASSERT_TRUE(UiDriver::Click(At("StopDialog/Area/Footer/YesButton")));
    EXPECT_EQ(confirmed, 0);
    // The confirmation belongs to the end of the 0.3 s close: at 0.2 s nothing has fired and the
    // game still runs, and one step past 0.3 s it has fired exactly once.
    engine.Advance(0.2f);
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(scene.controller->IsGameRunning());
    engine.Advance(0.1f + Step());
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Hud().IsStopDialogOpen());
    EXPECT_TRUE(scene.controller->IsStopping());
    // Stopping goes on over several frames, so the menu look and the cleared score are checked
    // only after it has ended.
    ASSERT_TRUE(RunUntil([this] { return !scene.controller->IsStopping(); }));
    EXPECT_TRUE(Hud().IsPreparedToMenu());
    EXPECT_EQ(Scores::Instance().Score(), 0);
}

TEST_F(GameCanvasTest, AdDialogResults)
{
    struct AdCase {
        const char* name;
        bool forBlocks;
        const char* button;
        bool result;
        const char* header;
        const char* shown;
        const char* value;
    };
    // The score and the block count differ, 12 against 31, so a dialog that showed the wrong one
    // would fail.
    Scores::Instance().IncreaseScores(12);
    scene.platform->SetDestroyedBlocksCount(31);
    engine.Advance(0.6f);
    // The order matters. Before the dialog closes, the test expects the opposite of the current
    // answer, which is the result left by the previous case. Alternating yes and no provides that,
    // and the first case relies on the result starting out false.
    const AdCase cases[] = {
        {"second chance, yes", false, "AdDialog/Area/Footer/YesButton", true, "continue", "CrystalsBonuses", "12"},
        {"second chance, no", false, "AdDialog/Area/BackButton", false, "continue", "CrystalsBonuses", "12"},
        {"double the blocks, yes", true, "AdDialog/Area/Footer/YesButton", true, "take bonus", "BlocksBonuses", "31"},
        {"double the blocks, no", true, "AdDialog/Area/BackButton", false, "take bonus", "BlocksBonuses", "31"},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WaitHandle opened = Hud().OpenAdDialog(c.forBlocks);
        // Taken while the dialog is open and before the tap, so the handle spans both the answer
        // and the closing.
        const WaitHandle closed = Hud().WaitWhileAdDialogClosed();
        EXPECT_TRUE(Hud().IsAdDialogOpen());
        EXPECT_EQ(Text("AdDialog/Area/Header/Title"), LocalizationManager::Instance().GetText(c.header));
        EXPECT_EQ(Text("AdDialog/Area/Header/Score/Value"), c.value);
        EXPECT_TRUE(UiDriver::Find(c.shown)->ActiveSelf());
        // The two bonus groups exclude each other: the one that belongs to the other kind of offer
        // must be inactive.
        EXPECT_FALSE(UiDriver::Find(c.forBlocks ? "CrystalsBonuses" : "BlocksBonuses")->ActiveSelf());
        engine.Advance(0.3f + Step());
        EXPECT_TRUE(opened.IsComplete());
        ASSERT_TRUE(UiDriver::Click(At(c.button)));
        // The result is written when the dialog has closed, not at the tap.
        EXPECT_EQ(Hud().LastAdSelectedResult(), !c.result);
        engine.Advance(0.3f + 2 * Step());
        EXPECT_FALSE(Hud().IsAdDialogOpen());
        EXPECT_TRUE(closed.IsComplete());
        EXPECT_EQ(Hud().LastAdSelectedResult(), c.result);
    }
}

TEST_F(GameCanvasTest, AFlyingShardRisesFromThePickToTheScoreCounter)
{
    Bonus& shard = scene.platform->CreateBonus(glm::ivec3(1, 0, 1));
    engine.Frame();
    Hud().Voxel_BonusPicked(shard);
    GameObject& container = *UiDriver::Find("Bonuses");
    // An ASSERT, because Child(0) below needs the icon to exist.
    ASSERT_EQ(container.ChildCount(), 1u);
    GameObject& icon = container.Child(0);
    const Canvas& canvas = *Canvas::Of(Hud().gameObject());
    // The shard's world position goes to screen pixels and then to canvas units, the space in
    // which the icon's centre is measured.
    const glm::vec2 picked =
        canvas.ScreenToCanvas(glm::vec2(scene.camera->WorldToScreenPoint(shard.transform().Position())));
    EXPECT_NEAR(glm::distance(canvas.CanvasRect(icon.TransformAs<RectTransform>()).Center(), picked), 0.0f, 0.5f);

    // The flight ends at the icon inside the score counter, not at the centre of the counter.
    const glm::vec2 counter =
        canvas.CanvasRect(UiDriver::Find(At("Header/Scores/ScoreCounter/Icon"))->TransformAs<RectTransform>()).Center();
    engine.Advance(0.5f);
    const float halfway = glm::distance(canvas.CanvasRect(icon.TransformAs<RectTransform>()).Center(), counter);
    EXPECT_LT(halfway, glm::distance(picked, counter));
    EXPECT_GT(icon.GetComponent<UI::Bonus>()->GetImage()->Alpha(), 0.5f);
    // The flight takes one second. This stops one step short of it, while the icon still exists,
    // so the icon is only near its goal and gets 3 units of tolerance.
    engine.Advance(0.5f - Step());
    EXPECT_NEAR(glm::distance(canvas.CanvasRect(icon.TransformAs<RectTransform>()).Center(), counter), 0.0f, 3.0f);
    // Passes the end of the flight, where the icon is removed; `icon` must not be used from here
    // on.
    engine.Advance(2 * Step());
    // Gone once invisible.
    EXPECT_EQ(container.ChildCount(), 0u);
}
}
