/*
 * Lets a Monkey act at random on a whole game scene, one run per seeded case, and stops at the
 * first step that reports a problem. The fixture replaces the process-wide hooks for screen
 * density and browser and puts them back afterwards. Each run must then still bring a game to its
 * end, and prints how much it covered.
 */
#include "devtools/Monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "board/Platform.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/WebBrowser.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "tests/support/TempPlayerFolder.h"

namespace {
// `make soak` asks for more steps through the environment; `make test` runs a few seconds' worth.
int StepsPerRun()
{
    const char* asked = std::getenv("QUARRION_MONKEY_STEPS");
    // atoi gives 0 for text that is no number, so an unset, unreadable, zero or negative value
    // falls back to 200.
    const int steps = asked ? std::atoi(asked) : 0;
    return steps > 0 ? steps : 200;
}

struct MonkeyCase {
    const char* name;
    std::uint64_t seed;
    GameScene::Options::TutorialStart tutorial;
    // Whole stones around the voxel: the first game ends at once and offers a second chance.
    bool lockedIn;
};

class MonkeyTest : public ::testing::TestWithParam<MonkeyCase> {
protected:
    MonkeyTest()
    {
        // 254 dots per inch make 10 per millimetre, whatever machine runs the test.
        Device::SetDpiQuery([] { return 254.0f; });
        // The developer's page opens nowhere.
        WebBrowser::SetOpener([](const std::string&) {});
    }
    ~MonkeyTest() override
    {
        WebBrowser::SetOpener({});
        Device::Reset();
    }
    TempPlayerFolder playerFolder;
};

TEST_P(MonkeyTest, RandomPressesKeysAndWaitsNeverBreakTheScreensRules)
{
    const MonkeyCase& c = GetParam();
    // Seeded before the engine and the scene exist, so what they draw from Random while being
    // built repeats from run to run too.
    Random::Seed(c.seed);
    Engine engine;
    engine.Service<UiSystem>();
    GameScene::Objects scene = GameScene::Build({.tutorial = c.tutorial});
    engine.Frame();
    ASSERT_TRUE(engine.RunUntil([&scene] { return scene.controller->IsStarted(); }, 10.0f));
    if (c.lockedIn) {
        // The four cells beside the voxel at (0, 0) are filled before Start is pressed. Tap
        // answers with an empty string when the press worked.
        for (const glm::ivec2 at : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)})
            scene.platform->SilientCreateBlock(BlockType::Stone, *scene.platform->GetCellByPosition(at.x, at.y));
        ASSERT_EQ(UiDriver::Tap("StartButton", 5.0f), "");
    }

    Monkey monkey(scene, engine, c.seed);
    const int steps = StepsPerRun();
    for (int step = 0; step < steps; ++step) {
        const std::vector<std::string> problems = monkey.Step();
        for (const std::string& problem : problems)
            ADD_FAILURE() << "step " << step << ": " << problem;
        // A broken state could be reported again by each later step, so the first bad one ends the
        // loop.
        if (!problems.empty())
            break;
    }
    EXPECT_EQ(monkey.EndWithAGame(), "");
    std::cout << "[ monkey   ] " << c.name << ": " << monkey.StepsRun() << " steps, " << monkey.ChecksMade()
              << " invariant checks, " << monkey.Pressed().size() << " different buttons pressed\n";
    RecordProperty("steps", monkey.StepsRun());
    RecordProperty("checks", static_cast<int>(monkey.ChecksMade()));
}

// The case name becomes the test's suffix, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Seeds, MonkeyTest,
    ::testing::Values(MonkeyCase{"tutorial", 1, GameScene::Options::TutorialStart::FirstRun, false},
                      MonkeyCase{"menu_and_play", 2, GameScene::Options::TutorialStart::Never, false},
                      MonkeyCase{"locked_in", 3, GameScene::Options::TutorialStart::Never, true},
                      MonkeyCase{"tutorial_again", 4, GameScene::Options::TutorialStart::FirstRun, false},
                      MonkeyCase{"play_again", 5, GameScene::Options::TutorialStart::Never, false}),
    [](const ::testing::TestParamInfo<MonkeyCase>& info) { return std::string(info.param.name); });
}
