/*
 * Tests the experience panel: how it formats bonuses, pours collected blocks into the bar, levels
 * up, reads the last level and opens its details. The panel is built on a screen of its own with a
 * small level table and usually reads progress from a record kept in memory. A pour is an
 * animation: the call returns a handle, and the engine has to run until it completes before the
 * final texts can be read. Levels count from 0 in the record and the code, but from 1 on the
 * badge.
 */
#include "progression/Experience.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "localisation/LocalizationManager.h"
#include "screens/ExperiencePanel.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

namespace {
// The player's progress as a record keeps it (the panel only reads it).
class MemoryRecord final : public ExperienceRecord {
public:
    // The fields are public so that a test can change the progress directly, while the panel gets
    // it only through the two const getters.
    MemoryRecord(int level, int collected) : level(level), collected(collected) {}
    int Level() const override { return level; }
    int CollectedBlocks() const override { return collected; }
    int level;
    int collected;
};

// Builds a row from one number: Level(2.5f, 50) gives bonuses of 2.5 with the third and fourth
// negated, and 50 blocks to collect. The signs let a test tell a raised value from a lowered one.
LevelData Level(float bonus, int blocks) { return {bonus, bonus, -bonus, -bonus, bonus, bonus, blocks}; }

// The panel as the HUD lays it out: over the HUD's block button, on a screen of its own.
Experience& BuildPanel(const Levels& levels)
{
    GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    Screen& screen = Screen::Make("Hud", 20, [](const Screen::Frame& frame) {
        return Layout("Hud").Stretch().Children(
            {Layout("BlockButton").Stretch().Plate(glm::vec4(0.0f)).Button().Inactive(),
             ExperiencePanel::Describe(frame)});
    });
    Experience& experience = ExperiencePanel::Wire(screen, screen.Part<Button>("BlockButton"));
    // The table is handed over by address, so the caller keeps it in a variable of its own and
    // does not pass a temporary.
    experience.SetLevels(&levels);
    return experience;
}

// The panel as the HUD lays it out, over a level table of the test's own.
class ExperienceTest : public ::testing::Test {
protected:
    // Three levels with the indexes 0, 1 and 2. Index 2 is the last, so the panel reads max there
    // and its 70 blocks are not shown.
    explicit ExperienceTest(std::vector<LevelData> table = {Level(0, 100), Level(2.5f, 50), Level(5, 70)})
        : levels(std::move(table))
    {
        engine.Service<UiSystem>();
        experience = &BuildPanel(levels);
        experience->SetRecord(&record);
        engine.Frame();
    }

    // Runs the pour to its end and reads the panel.
    void Pour(WaitHandle handle, float limit = 60.0f)
    {
        // RunUntil gives false when the limit passes first. A failed ASSERT leaves only this
        // helper, so the calling test goes on to its own checks.
        ASSERT_TRUE(engine.RunUntil([&] { return handle.IsComplete(); }, limit));
    }
    std::string Badge() const { return Find("Level")->GetComponent<Text>()->String(); }
    std::string Blocks() const { return Find("Blocks")->GetComponent<Text>()->String(); }
    std::string NextLevel() const { return Find("NextLevel")->GetComponent<Text>()->String(); }
    // Several lines have a part named Percent, so the line is found first and the part is looked
    // up inside it.
    std::string Percent(const char* line) const { return Find(line)->Find("Percent")->GetComponent<Text>()->String(); }
    float Bar() const { return Find("Slider")->GetComponent<Slider>()->Value(); }
    GameObject* Find(const char* name) const { return experience->gameObject().Find(name); }

    // Members are built in this order before the constructor's body runs, so the engine, the table
    // and the record exist by the time the panel is built.
    Engine engine;
    Levels levels;
    MemoryRecord record{0, 0};
    Experience* experience = nullptr;
};

TEST(ExperienceFormat, BonusesReadWithASignAndAtMostTwoDecimals)
{
    // The last two cases are about rounding. The float nearest to 1.005 lies slightly below it, so
    // it rounds to 1.00 and loses its zeros; -0.001 rounds to zero and must not keep its minus
    // sign.
    const std::pair<float, const char*> cases[] = {
        {5.0f, "+5%"},    {2.5f, "+2.5%"}, {0.0f, "+0%"},    {-1.25f, "-1.25%"},
        {-3.5f, "-3.5%"}, {1.005f, "+1%"}, {-0.001f, "+0%"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(Experience::FormatBonus(value), shown) << value;
}

TEST(ExperienceRecordless, ARunWithoutARecordKeepsItsProgressInMemory)
{
    Engine engine;
    engine.Service<UiSystem>();
    const Levels levels(std::vector<LevelData>{Level(0, 100), Level(2.5f, 50), Level(5, 70)});
    Experience& experience = BuildPanel(levels);
    const WaitHandle pour = experience.IncreaseBlocks(115);
    // The progress is settled as soon as the call returns, before any frame runs: 115 fills the
    // 100 of level 0 and leaves 15. The shown values are checked only once the pour has ended.
    EXPECT_EQ(experience.Level(), 1);
    EXPECT_EQ(experience.CollectedBlocks(), 15);
    ASSERT_TRUE(engine.RunUntil([&pour] { return pour.IsComplete(); }, 60.0f));
    EXPECT_EQ(experience.ShownLevel(), 1);
    EXPECT_EQ(experience.ShownCollectedBlocks(), 15);
}

TEST_F(ExperienceTest, APourPastTheLevelFillsTheBarLevelsUpAndFillsTheRest)
{
    record.collected = 90;
    // Changing the record does not redraw the panel by itself, so it is told to read it again.
    experience->SilientUpdateFromFile();
    EXPECT_EQ(Badge(), "1");
    EXPECT_EQ(Blocks(), "90/100");
    EXPECT_EQ(NextLevel(), "2");

    // Of the 25 blocks, 10 complete 90/100 and the other 15 go to the next level, which ends at
    // 15/50.
    const WaitHandle pour = experience->IncreaseBlocks(25);
    // The first portion fills what level 1 still asks for.
    engine.Advance(Experience::PortionDuration + 0.1f);
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_EQ(Blocks(), "100/100");
    // The level-up refreshes the panel for level 2 at 2.2 s into its sequence.
    engine.Advance(Experience::PortionPause + 2.3f);
    EXPECT_EQ(Badge(), "2");
    EXPECT_EQ(NextLevel(), "3");
    EXPECT_EQ(Percent("Bomb"), "+2.5%");
    EXPECT_EQ(Percent("Stone"), "-2.5%");
    Pour(pour);
    EXPECT_EQ(Blocks(), "15/50");
    EXPECT_FLOAT_EQ(Bar(), 15.0f / 50.0f);
    EXPECT_EQ(experience->ShownLevel(), 1);
    EXPECT_EQ(experience->ShownCollectedBlocks(), 15);
    // The panel only shows: the record is the settlement's to change.
    EXPECT_EQ(record.level, 0);
    EXPECT_EQ(record.collected, 90);
}

TEST_F(ExperienceTest, TheLastLevelReadsMaxWithAFullBarAndNoCount)
{
    record.level = 1;
    // With 40 of 50 collected, 10 of the 30 blocks reach the last level, and the remaining 20 have
    // no bar to fill.
    record.collected = 40;
    experience->SilientUpdateFromFile();
    Pour(experience->IncreaseBlocks(30));
    // The panel does not write to the record, so the test moves it to the last level itself before
    // asking.
    record.level = 2;
    record.collected = 0;
    EXPECT_TRUE(experience->IsMaxLevel());
    EXPECT_TRUE(experience->ShowsMaxLevel());
    EXPECT_EQ(Badge(), "max");
    EXPECT_EQ(NextLevel(), "max");
    EXPECT_EQ(Blocks(), "");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);

    // Nothing more is animated.
    const WaitHandle more = experience->IncreaseBlocks(10);
    engine.Frame();
    // At the last level the handle is complete after a single frame, so code waiting for a pour
    // does not hang.
    EXPECT_TRUE(more.IsComplete());
    EXPECT_EQ(Badge(), "max");
}

TEST_F(ExperienceTest, SimulatedPourLeavesTheRecordAlone)
{
    record.level = 2;
    record.collected = 0;
    // The zeros make the pour start from an empty first level, although the record already stands
    // at the last one.
    const WaitHandle pour = experience->SimulateIncreaseBlocks(120, 0, 0);
    Pour(pour);
    EXPECT_EQ(record.level, 2);
    // 100 to level 2, then 20 of its 50.
    EXPECT_EQ(Badge(), "2");
    EXPECT_EQ(Blocks(), "20/50");
}

TEST_F(ExperienceTest, BonusesComeFromTheCurrentLevelAndAStoredLevelOutsideTheTableIsClamped)
{
    record.level = 1;
    EXPECT_FLOAT_EQ(experience->GetBombBonus(), 2.5f);
    EXPECT_FLOAT_EQ(experience->GetPerimeter1Bonus(), -2.5f);
    // The table ends at index 2, so 12 reads as 2 and, further down, -3 reads as 0. No refresh is
    // needed in between, because the bonuses follow the record at once.
    record.level = 12;
    EXPECT_EQ(experience->Level(), 2);
    EXPECT_FLOAT_EQ(experience->GetSimpleBonus(), 5.0f);
    record.level = -3;
    EXPECT_EQ(experience->Level(), 0);
    EXPECT_FLOAT_EQ(experience->GetSimpleBonus(), 0.0f);
}

TEST_F(ExperienceTest, DetailsOpenFromTheBadgeAndCloseFromTheBlockButton)
{
    // The idle swimming has to be running beforehand, or its stop on opening and its return on
    // closing would not show.
    experience->StartSwimming();
    experience->Show();
    engine.Advance(1.0f);
    EXPECT_TRUE(experience->IsSwimming());
    experience->ExperienceButton_OnClick();
    EXPECT_FALSE(experience->IsSwimming());
    engine.Advance(1.0f);
    const RectTransform& panel = experience->gameObject().TransformAs<RectTransform>();
    EXPECT_FLOAT_EQ(panel.SizeDelta().x, 900.0f);
    // While the details are open the badge's button is hidden and the details group takes the
    // clicks; closing reverses both.
    EXPECT_FALSE(Find("ExperienceButton")->ActiveSelf());
    EXPECT_TRUE(Find("DetailsGroup")->GetComponent<UiGroup>()->BlocksRaycasts());
    EXPECT_FLOAT_EQ(Find("DetailsGroup")->GetComponent<UiGroup>()->Alpha(), 1.0f);

    experience->BlockButton_OnClick();
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(panel.SizeDelta().x, 170.0f);
    EXPECT_TRUE(Find("ExperienceButton")->ActiveSelf());
    EXPECT_FALSE(Find("DetailsGroup")->GetComponent<UiGroup>()->BlocksRaycasts());
    EXPECT_TRUE(experience->IsSwimming());
}
}

TEST(ExperiencePour, ThePoursLastTextShowsExactlyWhatWasCollected)
{
    struct Case {
        int need;
        int collected;
        int blocks;
        const char* shown;
    };
    // None of these fractions has an exact float value, so a count worked back from the bar and
    // cut to a whole number could come out one too low, such as 48/75 for 49/75. The first two
    // cases reach the same text from different starting points.
    const Case cases[] = {
        {75, 0, 49, "49/75"}, {75, 10, 39, "49/75"}, {30, 0, 17, "17/30"}, {3, 0, 1, "1/3"}, {99, 0, 98, "98/99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Engine engine;
        engine.Service<UiSystem>();
        // The second level is there so that the first is not the last, which would read max and
        // show no count.
        const Levels levels(std::vector<LevelData>{Level(0, c.need), Level(0, 50)});
        Experience& experience = BuildPanel(levels);
        MemoryRecord record(0, c.collected);
        experience.SetRecord(&record);
        experience.SilientUpdateFromFile();
        const WaitHandle pour = experience.IncreaseBlocks(c.blocks);
        ASSERT_TRUE(engine.RunUntil([&pour] { return pour.IsComplete(); }, 60.0f));
        EXPECT_EQ(experience.gameObject().Find("Blocks")->GetComponent<Text>()->String(), c.shown);
    }
}
