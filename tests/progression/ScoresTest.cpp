/*
 * Drives the score counters frame by frame in a headless engine and checks what they show, when
 * they tick and when they announce a record. The fixture builds the sound, message and HUD
 * objects; Record starts a count, steps frames and turns what it sees into a Trace of times. Two
 * numbers are kept apart throughout: the real score, which moves at once, and the shown one, which
 * catches up over later frames. Tests that need a starting score go through SettleAt first, so
 * that no earlier count is still running.
 */
#include "progression/Scores.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "feedback/SoundManager.h"
#include "localisation/LocalizationManager.h"
#include "pieces/Bonus.h"
#include "scene/HudWiring.h"
#include "screens/MessageCanvas.h"

namespace {
constexpr double Frame = 1.0 / 60.0;
constexpr double Tolerance = 1e-4;

// The canvas receives this by address, so it lives at namespace scope and outlasts the fixtures
// that use it.
const Template messageTemplate(
    "Message", [](GameObject& root) { root.AddComponent<Text>(); }, Template::Root::Rect);

struct Banner {
    MessageCanvas::MessageType type;
    MessageCanvas::ColorScheme scheme;
    std::string text;
};

// What one count did, in seconds from the call: every change of the counter, every coin tick and the
// moment its handle completed.
struct Trace {
    std::vector<double> changes;
    std::vector<double> coins;
    // Negative means not completed yet; zero can't serve for that, as a handle may complete within
    // the call itself.
    double finished = -1.0;
};

class ScoresTest : public ::testing::Test {
protected:
    ScoresTest()
    {
        GameObject& sound = GameObject::Create("SoundManager");
        effects = &GameObject::Create("Effects", sound).AddComponent<AudioSource>();
        SoundManager& manager = sound.AddComponent<SoundManager>();
        manager.SetSoundAudioSource(effects);
        Synth synth;
        // The name "coin" has to match the one Coins() asks the audio system for, or the tick
        // counts would stay at zero.
        manager._coinClip = synth.MakeClip("coin", synth.Tone(Synth::Wave::Square, 1560.0f, 0.05f));

        GameObject& messages = GameObject::Create("MessageCanvas", nullptr, GameObject::TransformKind::Rect);
        MessageCanvas& canvas = messages.AddComponent<MessageCanvas>();
        canvas.SetTextTemplate(&messageTemplate);
        canvas.MessageShown.Add(
            [this](MessageCanvas::MessageType type, MessageCanvas::ColorScheme scheme, const std::string& text) {
                banners.push_back({type, scheme, text});
            });

        GameObject& hud = GameObject::Create("Hud", nullptr, GameObject::TransformKind::Rect);
        scoreText = &GameObject::Create("Score", hud, GameObject::TransformKind::Rect).AddComponent<Text>();
        GameObject& destroyed = GameObject::Create("Destroyed", hud, GameObject::TransformKind::Rect);
        destroyedText = &destroyed.AddComponent<Text>();
        destroyedRect = &destroyed.TransformAs<RectTransform>();
        // A resting place away from the origin lets the shake test tell a return to rest from a
        // reset to zero.
        destroyedRect->SetAnchoredPosition({40.0f, -120.0f});
        scores = &hud.AddComponent<Scores>();
        scores->SetScoreText(scoreText);
        scores->SetDestroyedText(destroyedText);
        scores->SetDestroyedRect(destroyedRect);
        // The source reads the member each time it is called, so a test can change the best score
        // after the fixture is built.
        scores->SetBestScoreSource([this] { return best; });
        // A banner reaches the banners list by way of the canvas: this wiring passes the request
        // on, and the MessageShown listener above stores it.
        HudWiring::ShowBanners(scores->BannerRequested, canvas);

        bonus = &GameObject::Create("Shard").AddComponent<Bonus>();
    }

    int Coins() { return engine.Service<AudioSystem>().PlayCount("coin"); }

    // Calls start, then steps frames until the handle completes and no coin has ticked for a second.
    Trace Record(const std::function<int()>& counter, const std::function<WaitHandle()>& start)
    {
        Trace trace;
        const double begin = Time::TimeAsDouble();
        // Both baselines are taken before the call, so a change made inside it is seen by the
        // first look and stamped 0.0.
        int value = counter();
        int coins = Coins();
        const WaitHandle handle = start();
        double lastEvent = 0.0;
        auto look = [&] {
            const double now = Time::TimeAsDouble() - begin;
            // One entry per look, whatever the size of the step: a jump of two units in a frame
            // would leave one entry fewer than the amount counted.
            if (counter() != value) {
                value = counter();
                trace.changes.push_back(now);
                lastEvent = now;
            }
            // Ticks that fall in the same frame get an entry each, with the same time.
            for (; coins < Coins(); ++coins) {
                trace.coins.push_back(now);
                lastEvent = now;
            }
            if (trace.finished < 0.0 && handle.IsComplete()) {
                trace.finished = now;
                lastEvent = now;
            }
        };
        look();
        // Coin ticks can outlast the handle: a count of 15 completes after 15 frames (0.25 s) but
        // ticks until 0.5 s. Each event therefore extends the run by another second.
        while (trace.finished < 0.0 || Time::TimeAsDouble() - begin < lastEvent + 1.0) {
            engine.Frame();
            look();
            // A count that hangs ends here with finished still at -1, which the timing checks then
            // reject.
            if (Time::TimeAsDouble() - begin > 10.0)
                break;
        }
        return trace;
    }

    // Adds the difference to the current score and waits the count out, ticks included. The ASSERT
    // leaves just this helper, not the test that called it.
    void SettleAt(int score)
    {
        Record([this] { return scores->ShownScore(); },
               [&] { return scores->IncreaseScores(score - scores->Score()); });
        ASSERT_EQ(scores->Score(), score);
    }

    Engine engine;
    AudioSource* effects = nullptr;
    Text* scoreText = nullptr;
    Text* destroyedText = nullptr;
    RectTransform* destroyedRect = nullptr;
    Scores* scores = nullptr;
    Bonus* bonus = nullptr;
    int best = 0;
    std::vector<Banner> banners;
};

TEST_F(ScoresTest, CountingTimingsAndCoinTicks)
{
    // At 60 frames a second. Changes come one per wait of tick / n seconds, a wait lasting at least one
    // frame; the k = min(n, 15) ticks keep their own schedule over 0.5 s.
    struct Case {
        int n;
        double lastChange;
        double finished;
        int coins;
        double tick;
    };
    // For n = 5 the tick is 0.5 / 5 = 0.1 s and the wait 0.1 / 5 = 0.02 s, which takes two frames:
    // four gaps put the last change at frame 8, and one more wait ends at frame 10. For n = 40 the
    // tick is 0.5 / 15 s and the wait far below a frame, so one unit goes by per frame: last
    // change at 39, end at 40.
    const Case cases[] = {
        {1, 0.0, 0.5, 1, 0.5},
        {5, 8 * Frame, 10 * Frame, 5, 0.1},
        {15, 14 * Frame, 15 * Frame, 15, 1.0 / 30.0},
        {40, 39 * Frame, 40 * Frame, 15, 1.0 / 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        // The score carries over between cases (0, 1, 6, 21), so the expectations are relative to
        // it.
        const int before = scores->Score();
        const Trace trace =
            Record([this] { return scores->ShownScore(); }, [&] { return scores->IncreaseScores(c.n); });

        EXPECT_EQ(scores->Score(), before + c.n);
        EXPECT_EQ(scoreText->String(), std::to_string(before + c.n));
        ASSERT_EQ(trace.changes.size(), static_cast<std::size_t>(c.n));
        EXPECT_NEAR(trace.changes.front(), 0.0, Tolerance) << "the first change is in the frame of the call";
        EXPECT_NEAR(trace.changes.back(), c.lastChange, Tolerance);
        EXPECT_NEAR(trace.finished, c.finished, Tolerance);
        ASSERT_EQ(trace.coins.size(), static_cast<std::size_t>(c.coins));
        for (std::size_t i = 0; i < trace.coins.size(); ++i)
            EXPECT_NEAR(trace.coins[i], c.tick * static_cast<double>(i + 1), Tolerance) << "tick " << i;
    }
}

TEST_F(ScoresTest, CountsMoveTheirOwnCounterEachWay)
{
    SettleAt(12);
    const Trace down = Record([this] { return scores->ShownScore(); }, [this] { return scores->DecreaseScores(5); });
    EXPECT_EQ(scores->Score(), 7);
    EXPECT_EQ(scoreText->String(), "7");
    EXPECT_EQ(down.changes.size(), 5u);
    EXPECT_EQ(down.coins.size(), 5u);

    // Sets the block counter directly to 3, without a count, as the starting point for the four
    // steps that follow.
    scores->Platform_DestroyedBlocksCountChanged(3);
    EXPECT_EQ(destroyedText->String(), "3");
    const Trace blocks =
        Record([this] { return scores->ShownDestroyedScore(); }, [this] { return scores->IncreaseDestroyedBlocks(4); });
    EXPECT_EQ(scores->DestroyedScore(), 7);
    EXPECT_EQ(destroyedText->String(), "7");
    EXPECT_EQ(blocks.changes.size(), 4u);
    // Both numbers happen to be 7 here, by different routes: 12 - 5 for the score and 3 + 4 for
    // the blocks.
    EXPECT_EQ(scores->Score(), 7) << "the score is left alone";
}

TEST_F(ScoresTest, TheTruthMovesAtOnceAndTheCounterCountsToIt)
{
    // A power paid while the count-up of a second chance still runs: the session has both at once.
    SettleAt(10);
    const WaitHandle counting = scores->IncreaseScores(50);
    (void)counting;
    EXPECT_EQ(scores->Score(), 60);
    EXPECT_EQ(scores->ShownScore(), 11) << "one unit in the frame of the call";
    scores->DecreaseScores(8);
    EXPECT_EQ(scores->Score(), 52);
    scores->Voxel_BonusPicked(*bonus);
    EXPECT_EQ(scores->Score(), 53);
    // Fifty steps at one per frame take about 0.83 s, so two seconds see all three changes
    // through: 10 + 50 - 8 + 1 = 53.
    engine.Advance(2.0f);
    EXPECT_EQ(scores->ShownScore(), 53);
    EXPECT_EQ(scoreText->String(), "53");
    EXPECT_EQ(scores->Session().ShardsCollected(), 1);
}

TEST_F(ScoresTest, HugeAmountsCountInBoundedTimeAndSumsStopAtTheTop)
{
    struct Case {
        const char* name;
        int start;
        int add;
        int after;
    };
    constexpr int Max = std::numeric_limits<int>::max();
    // The second sum would pass the largest int: 2147483600 is 47 short of it and 1000 is added,
    // so the score has to stop at 2147483647 instead of wrapping to a negative number.
    const Case cases[] = {
        {"a huge starting score", 0, 2147483600, 2147483600},
        {"past the largest score", 2147483600, 1000, Max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scores->Session().Restore(c.start, 0, 0, false, false);
        const WaitHandle counting = scores->IncreaseScores(c.add);
        EXPECT_EQ(scores->Score(), c.after);
        // MaxCountSteps frames at the most (a step lasts at least a frame).
        engine.Advance(static_cast<float>(Scores::MaxCountSteps + 2) / 60.0f);
        EXPECT_TRUE(counting.IsComplete());
        EXPECT_EQ(scores->ShownScore(), c.after);
        EXPECT_EQ(scoreText->String(), std::to_string(c.after));
    }
    // Relies on the last case having left the score at the maximum.
    scores->Voxel_BonusPicked(*bonus);
    EXPECT_EQ(scores->Score(), Max) << "a shard at the top does not wrap";
}

TEST_F(ScoresTest, CountingNothingEndsAtOnceInSilence)
{
    const WaitHandle handle = scores->IncreaseScores(0);
    EXPECT_TRUE(handle.IsComplete());
    // The handle is already complete; the extra second is there to catch a tick that comes late.
    engine.Advance(1.0f);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(scores->Score(), 0);
}

TEST_F(ScoresTest, CountsAtTheSameTimeEachApplyTheirOwnSteps)
{
    SettleAt(20);
    // The two counts overlap, and 20 - 10 + 3 = 13 comes out only if each moves the counter by its
    // own units. If they wrote absolute values, one would overwrite the other's steps.
    const WaitHandle paying = scores->DecreaseScores(10);
    const WaitHandle picking = scores->IncreaseScores(3);
    engine.Advance(1.0f);
    EXPECT_TRUE(paying.IsComplete());
    EXPECT_TRUE(picking.IsComplete());
    EXPECT_EQ(scores->Score(), 13);
    EXPECT_EQ(scoreText->String(), "13");
}

TEST_F(ScoresTest, ClearScoreCountsDownOverTheDuration)
{
    SettleAt(7);
    std::vector<int> values;
    const Trace trace = Record(
        [&] {
            // Record may call this more than once per look, so values holds repeats. The sorted
            // check below accepts equal neighbours, and by running in reverse it proves the
            // counter never rose.
            values.push_back(scores->ShownScore());
            return scores->ShownScore();
        },
        [this] { return scores->ClearScore(1.0f); });

    EXPECT_EQ(scores->ShownScore(), 0);
    EXPECT_EQ(scoreText->String(), "0");
    EXPECT_EQ(scores->Score(), 7) << "the game's score is the session's until the next game";
    scores->Session().Start();
    EXPECT_EQ(scoreText->String(), "0");
    EXPECT_NEAR(trace.finished, 1.0, Frame + Tolerance);
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend())) << "it only counts down";
    ASSERT_EQ(trace.coins.size(), 7u);
    for (std::size_t i = 0; i < trace.coins.size(); ++i) {
        // 1/7 s apart: each tick at the first frame that reaches its time.
        const double due = static_cast<double>(i + 1) / 7.0;
        EXPECT_GE(trace.coins[i] + Tolerance, due);
        EXPECT_LT(trace.coins[i], due + Frame);
    }
}

TEST_F(ScoresTest, ClearingAnEmptyScoreEndsAtOnceInSilence)
{
    EXPECT_TRUE(scores->ClearScore(1.0f).IsComplete());
    engine.Advance(1.0f);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(ScoresTest, ClearBlocksScoreTicksUpToThirtyTimesAndShakesTheCounter)
{
    scores->Platform_DestroyedBlocksCountChanged(50);
    const glm::vec2 rest = destroyedRect->AnchoredPosition();
    bool shook = false;
    float farthest = 0.0f;
    const Trace trace = Record(
        [&] {
            // Record calls this on each look, which makes it a convenient place to sample the
            // shake along with the counter.
            const float offset = glm::length(destroyedRect->AnchoredPosition() - rest);
            shook = shook || offset > 0.0f;
            farthest = std::max(farthest, offset);
            return scores->ShownDestroyedScore();
        },
        [this] { return scores->ClearBlocksScore(2.0f, 40); });

    EXPECT_EQ(scores->ShownDestroyedScore(), 10) << "lowered by exactly 40";
    EXPECT_EQ(scores->DestroyedScore(), 50) << "only what is shown moves";
    EXPECT_EQ(destroyedText->String(), "10");
    EXPECT_NEAR(trace.finished, 2.0, Frame + Tolerance);
    ASSERT_EQ(trace.coins.size(), 30u) << "30 here, not 15";
    for (std::size_t i = 0; i < trace.coins.size(); ++i)
        EXPECT_NEAR(trace.coins[i], static_cast<double>(i + 1) / 15.0, Tolerance) << "tick " << i;
    EXPECT_TRUE(shook);
    EXPECT_LE(farthest, 1.5f + 1e-4f);
    EXPECT_EQ(destroyedRect->AnchoredPosition(), rest) << "the shake ends where it began";
}

TEST_F(ScoresTest, NewRecordBanner)
{
    struct Case {
        const char* name;
        int best;
        int startScore;
        bool show;
        int increaseBy;  // through IncreaseScores after the start, before the shards
        int shards;
        int banners;  // shown at the first shard past the best, if any
    };
    // A banner needs a shard that carries the score past a best above zero. In the first case 10
    // becomes 11 and shows one, and the two later shards add none. In the third, counting reaches
    // 14 before any shard, so the crossing has already happened. In the last, 5 + 5 = 10 equals
    // the best without passing it.
    const Case cases[] = {
        {"the shard past the best, once", 10, 10, true, 0, 3, 1},
        {"no best score yet", 0, 0, true, 0, 5, 0},
        {"counted past the best", 10, 9, true, 5, 3, 0},
        {"switched off by the tutorial", 10, 10, false, 0, 3, 0},
        {"short of the best", 10, 5, true, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins a new game, so a banner shown in an earlier one has no bearing on it.
        scores->Session().Start();
        SettleAt(c.startScore);
        best = c.best;
        scores->SetShowNewBestRecord(c.show);
        // Cleared after settling, so that only what the case itself does is counted.
        banners.clear();
        if (c.increaseBy > 0)
            Record([this] { return scores->ShownScore(); }, [&] { return scores->IncreaseScores(c.increaseBy); });
        EXPECT_TRUE(banners.empty()) << "counting never announces a record";

        for (int i = 0; i < c.shards; ++i) {
            scores->Voxel_BonusPicked(*bonus);
            // The conditional binds last: one banner is expected when the case has any and the
            // score is past the best, otherwise none. Checking after each shard pins the one that
            // triggers it.
            EXPECT_EQ(banners.size(), c.banners > 0 && scores->Score() >= c.best + 1 ? 1u : 0u) << "shard " << i;
        }
        EXPECT_EQ(scores->Score(), c.startScore + c.increaseBy + c.shards);
        EXPECT_EQ(scoreText->String(), std::to_string(scores->Score()));
        ASSERT_EQ(banners.size(), static_cast<std::size_t>(c.banners));
        if (c.banners > 0) {
            EXPECT_EQ(banners[0].type, MessageCanvas::MessageType::Level);
            EXPECT_EQ(banners[0].scheme, MessageCanvas::ColorScheme::LightBlue);
            EXPECT_EQ(banners[0].text, LocalizationManager::Instance().GetText("new record"));
        }
        scores->SetShowNewBestRecord(true);
    }
}
}
