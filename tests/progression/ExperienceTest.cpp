/*
 * Checks how blocks poured into the player's progress raise the level, what the panel shows
 * meanwhile, and which bonuses a level gives. The panel is built from its own layout, over a small
 * level table and a record held in memory. IncreaseBlocks settles the record during the call and
 * returns a handle for the animation, so the record can be read at once, while the labels need the
 * engine to advance. The record counts levels from 0 and the badge from 1, until the last level
 * reads "max".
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
// The player's progress as a record keeps it, with every write seen.
class MemoryRecord final : public ExperienceRecord {
public:
    MemoryRecord(int level, int collected) : level(level), collected(collected) {}
    int Level() const override { return level; }
    int CollectedBlocks() const override { return collected; }
    void WriteLevel(int value) override
    {
        level = value;
        ++writes;
    }
    void WriteCollectedBlocks(int value) override
    {
        collected = value;
        ++writes;
    }
    // Public so that a test can set up a state directly; such assignments do not add to the write
    // count.
    int level;
    int collected;
    // Counts calls of both write methods, so 0 means that the code under test stored nothing.
    int writes = 0;
};

// Spreads one bonus over the six bonus fields, two of them negated, so a single number tells which
// level a shown value came from and whether its sign is right. The last argument is the number of
// blocks the level asks for.
LevelData Level(float bonus, int blocks) { return {bonus, bonus, -bonus, -bonus, bonus, bonus, blocks}; }

// The panel as the HUD lays it out: over the HUD's block button, on a screen of its own.
Experience& BuildPanel(const Levels& levels)
{
    GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    Screen& screen = Screen::Make("Hud", 20, [](const Screen::Frame& frame) {
        return Layout("Hud").Stretch().Children({Layout("BlockButton").Stretch().Plate(glm::vec4(0.0f)).Button().Inactive(),
                                                 ExperiencePanel::Describe(frame)});
    });
    // No record is set here; callers give their own before they pour.
    Experience& experience = ExperiencePanel::Wire(screen, screen.Part<Button>("BlockButton"));
    // The table is passed by address, so callers keep it alive while the panel is in use.
    experience.SetLevels(&levels);
    return experience;
}

// The panel as the HUD lays it out, over a level table of the test's own.
class ExperienceTest : public ::testing::Test {
protected:
    explicit ExperienceTest(std::vector<LevelData> table = {Level(0, 100), Level(2.5f, 50), Level(5, 70)})
        : levels(std::move(table))
    {
        // The UI service comes before the panel. The closing frame runs with table and record in
        // place, so a test body starts with a panel that has already been through a frame.
        engine.Service<UiSystem>();
        experience = &BuildPanel(levels);
        experience->SetRecord(&record);
        engine.Frame();
    }

    // Runs the pour to its end and reads the panel.
    void Pour(WaitHandle handle, float limit = 60.0f) { ASSERT_TRUE(engine.RunUntil([&] { return handle.IsComplete(); }, limit)); }
    std::string Badge() const { return Find("Level")->GetComponent<Text>()->String(); }
    std::string Blocks() const { return Find("Blocks")->GetComponent<Text>()->String(); }
    std::string NextLevel() const { return Find("NextLevel")->GetComponent<Text>()->String(); }
    // Goes through the line first, because the name "Percent" is looked up within each bonus line
    // and would not tell them apart alone.
    std::string Percent(const char* line) const { return Find(line)->Find("Percent")->GetComponent<Text>()->String(); }
    float Bar() const { return Find("Slider")->GetComponent<Slider>()->Value(); }
    GameObject* Find(const char* name) const { return experience->gameObject().Find(name); }

    Engine engine;
    Levels levels;
    MemoryRecord record{0, 0};
    // Set in the constructor and not owned: the component belongs to its scene object.
    Experience* experience = nullptr;
};

TEST(ExperienceFormat, BonusesReadWithASignAndAtMostTwoDecimals)
{
    // Rounding comes before the sign and the trimming of zeros: 1.005f rounds to 1.00 and reads
    // "+1%", and -0.001f rounds to zero and reads "+0%", not "-0%".
    const std::pair<float, const char*> cases[] = {
        {5.0f, "+5%"}, {2.5f, "+2.5%"}, {0.0f, "+0%"}, {-1.25f, "-1.25%"}, {-3.5f, "-3.5%"}, {1.005f, "+1%"}, {-0.001f, "+0%"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(Experience::FormatBonus(value), shown) << value;
}

struct SettleCase {
    const char* name;
    // With 2 entries, index 1 is already the last level.
    int levels;  // how many entries of the 100 / 50 / 70 table
    int level;
    int collected;
    int blocks;
    int levelAfter;
    int collectedAfter;
};

TEST(ExperienceSettle, TheRecordTakesTheBlocksBeforeTheFirstWait)
{
    // Worked through: 90 + 25 = 115, less 100, carries 15 into level 1. 90 + 80 = 170, less 100
    // and then 50, leaves 20, but level 2 is the last, so they are dropped and 0 is stored.
    const SettleCase cases[] = {
        {"nothing to add", 3, 0, 90, 0, 0, 90},
        {"inside the level", 3, 0, 10, 25, 0, 35},
        {"past the level, rest carried", 3, 0, 90, 25, 1, 15},
        {"exactly the requirement", 3, 0, 90, 10, 1, 0},
        {"two levels in one pour", 3, 0, 90, 80, 2, 0},
        {"past the last level: the rest is lost", 2, 0, 90, 25, 1, 0},
        {"at the maximum nothing is taken", 3, 2, 0, 40, 2, 0},
        {"a level beyond the table counts as the maximum", 3, 7, 0, 40, 2, 0},
    };
    const std::vector<LevelData> full{Level(0, 100), Level(2.5f, 50), Level(5, 70)};
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that no panel or running animation carries over.
        Engine engine;
        engine.Service<UiSystem>();
        const Levels levels(std::vector<LevelData>(full.begin(), full.begin() + c.levels));
        Experience& experience = BuildPanel(levels);
        MemoryRecord record(c.level, c.collected);
        experience.SetRecord(&record);
        const WaitHandle pour = experience.IncreaseBlocks(c.blocks);
        // Read with no frame in between, so the result cannot depend on the animation.
        EXPECT_EQ(record.level, c.levelAfter);
        EXPECT_EQ(record.collected, c.collectedAfter);
        // Nothing is read afterwards; this proves that the animation comes to an end in each case,
        // and leaves no pour running when the locals go away.
        ASSERT_TRUE(engine.RunUntil([&pour] { return pour.IsComplete(); }, 60.0f));
    }
}

TEST_F(ExperienceTest, APourPastTheLevelFillsTheBarLevelsUpAndFillsTheRest)
{
    record.collected = 90;
    // The fields were changed behind the panel's back, so it has to read the record again before
    // its labels can be checked.
    experience->SilientUpdateFromFile();
    EXPECT_EQ(Badge(), "1");
    EXPECT_EQ(Blocks(), "90/100");
    EXPECT_EQ(NextLevel(), "2");

    // 25 is split at the level's border: 10 take 90 to 100, and the other 15 go towards the 50 of
    // the next level.
    const WaitHandle pour = experience->IncreaseBlocks(25);
    // The first portion fills what level 1 still asks for.
    engine.Advance(Experience::PortionDuration + 0.1f);
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_EQ(Blocks(), "100/100");
    // The level-up refreshes the panel for level 2 at 2.2 s into its sequence.
    engine.Advance(Experience::PortionPause + 2.3f);
    EXPECT_EQ(Badge(), "2");
    EXPECT_EQ(NextLevel(), "3");
    // The panel's level 2 is entry 1 of the table, whose bonus is 2.5; the stone line shows it
    // negated.
    EXPECT_EQ(Percent("Bomb"), "+2.5%");
    EXPECT_EQ(Percent("Stone"), "-2.5%");
    Pour(pour);
    EXPECT_EQ(Blocks(), "15/50");
    EXPECT_FLOAT_EQ(Bar(), 15.0f / 50.0f);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.collected, 15);
}

TEST_F(ExperienceTest, TheLastLevelReadsMaxWithAFullBarAndNoCount)
{
    record.level = 1;
    record.collected = 40;
    // 40 + 30 = 70 passes the 50 asked for. The 20 left over have no further level to go to.
    Pour(experience->IncreaseBlocks(30));
    EXPECT_EQ(record.level, 2);
    EXPECT_TRUE(experience->IsMaxLevel());
    EXPECT_EQ(Badge(), "max");
    EXPECT_EQ(NextLevel(), "max");
    EXPECT_EQ(Blocks(), "");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);

    // Nothing more is taken, and nothing is animated.
    const int writes = record.writes;
    const WaitHandle more = experience->IncreaseBlocks(10);
    engine.Frame();
    EXPECT_TRUE(more.IsComplete());
    EXPECT_EQ(record.writes, writes);
}

TEST_F(ExperienceTest, SimulatedPourLeavesTheRecordAlone)
{
    // At the last level a real pour would take nothing, so the panel can only get to 20/50 from
    // the starting values passed as arguments.
    record.level = 2;
    record.collected = 0;
    const WaitHandle pour = experience->SimulateIncreaseBlocks(120, 0, 0);
    Pour(pour);
    EXPECT_EQ(record.writes, 0);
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
    // The bonuses follow the record at the time of the call, with no refresh of the panel. 12 is
    // clamped to the last entry, 2, and -3 below to the first, 0.
    record.level = 12;
    EXPECT_EQ(experience->Level(), 2);
    EXPECT_FLOAT_EQ(experience->GetSimpleBonus(), 5.0f);
    record.level = -3;
    EXPECT_EQ(experience->Level(), 0);
    EXPECT_FLOAT_EQ(experience->GetSimpleBonus(), 0.0f);
}

TEST_F(ExperienceTest, DetailsOpenFromTheBadgeAndCloseFromTheBlockButton)
{
    experience->StartSwimming();
    experience->Show();
    engine.Advance(1.0f);
    EXPECT_TRUE(experience->IsSwimming());
    experience->ExperienceButton_OnClick();
    // Checked before any time passes: opening stops the swimming at once, not when the panel has
    // finished growing.
    EXPECT_FALSE(experience->IsSwimming());
    engine.Advance(1.0f);
    const RectTransform& panel = experience->gameObject().TransformAs<RectTransform>();
    EXPECT_FLOAT_EQ(panel.SizeDelta().x, 900.0f);
    EXPECT_FALSE(Find("ExperienceButton")->ActiveSelf());
    // The details take input only while open; otherwise the invisible group would catch clicks
    // meant for what lies beneath.
    EXPECT_TRUE(Find("DetailsGroup")->GetComponent<UiGroup>()->BlocksRaycasts());
    EXPECT_FLOAT_EQ(Find("DetailsGroup")->GetComponent<UiGroup>()->Alpha(), 1.0f);

    experience->BlockButton_OnClick();
    engine.Advance(1.0f);
    // Closing has to undo each part of the opening: the width goes from 900 back to 170, the badge
    // button returns, the details let clicks through and the swimming resumes.
    EXPECT_FLOAT_EQ(panel.SizeDelta().x, 170.0f);
    EXPECT_TRUE(Find("ExperienceButton")->ActiveSelf());
    EXPECT_FALSE(Find("DetailsGroup")->GetComponent<UiGroup>()->BlocksRaycasts());
    EXPECT_TRUE(experience->IsSwimming());
}
}
