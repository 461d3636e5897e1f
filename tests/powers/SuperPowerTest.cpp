/*
 * Tests the rules a super power follows whatever its effect is: its cost, the check against the
 * score, payment or refusal, the shards settled afterwards and the damage it deals to blocks. A
 * small power with a countable effect is mounted on the voxel of a test board. UseSuperPower is
 * then settled, which runs the engine until the returned handle is done, and the board is asked
 * what was drawn, played, shown and paid. The score has to be set before the use, because the
 * payment and the refusal depend on it.
 */
#include "powers/SuperPower.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "feedback/VibrationManager.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "tests/powers/SkinnedBoard.h"

namespace {
// A power whose effect takes half a second, or damages the block it is given.
class TestPower : public SuperPower {
public:
    int runs = 0;
    DestroyableBlock* damage = nullptr;
    WaitHandle damageDone;

protected:
    // With no block given it waits half a second, so the length of a use shows whether the effect
    // ran. With one it waits for the damage, so the use cannot end before the blast or crack does.
    Routine SuperPowerRoutine() override
    {
        ++runs;
        if (damage) {
            damageDone = TakeDamage(*damage);
            co_await damageDone;
        } else {
            co_await Wait::Seconds(0.5f);
        }
    }
};

// The voxel needs a skin offset, which becomes the parent of the new object. The reference
// returned belongs to the scene, so it is good only while the board lives.
TestPower& MountPower(Voxel& voxel, int cost)
{
    auto& power = GameObject::Create("TestSkin", *voxel.SkinOffset()).AddComponent<TestPower>();
    power.SetVoxel(&voxel);
    power.SetSuperPowerCost(cost);
    return power;
}

constexpr TestBoard::Rows VoxelAlone{".....", ".....", "..V..", ".....", "....."};
}

TEST(SuperPower, CostIsSetAtInstallationAndResetToIt)
{
    SkinnedBoard board(VoxelAlone);
    TestPower& power = MountPower(board.GetVoxel(), 10);
    EXPECT_EQ(power.SuperPowerCost(), 10);
    power.SetSuperPowerCost(4);
    EXPECT_EQ(power.SuperPowerCost(), 4);
    // A reset goes back to the cost set last: after 10 and then 4 it gives 4, not the first 10.
    power.ResetSuperPowerCost();
    EXPECT_EQ(power.SuperPowerCost(), 4);
}

TEST(SuperPower, AwailableWithAtLeastTheCostInScore)
{
    struct Case {
        int score;
        bool awailable;
    };
    // The cases sit on both sides of the limit: 9 of 10 is refused and 10 of 10 is enough, so the
    // comparison includes the cost itself.
    for (const Case c : {Case{0, false}, Case{9, false}, Case{10, true}, Case{25, true}}) {
        SCOPED_TRACE(c.score);
        SkinnedBoard board(VoxelAlone);
        TestPower& power = MountPower(board.GetVoxel(), 10);
        board.SetScore(c.score);
        EXPECT_EQ(power.Awailable(), c.awailable);
    }
}

TEST(SuperPower, UsePaysAndRunsOrRefuses)
{
    struct Case {
        const char* name;
        int score;
        bool runs;
        int scoreAfter;
        const char* banner;
        MessageCanvas::ColorScheme scheme;
    };
    const Case cases[] = {
        {"more than the cost", 15, true, 5, "voxel skin power short", MessageCanvas::ColorScheme::LightBlue},
        {"exactly the cost", 10, true, 0, "voxel skin power short", MessageCanvas::ColorScheme::LightBlue},
        {"one short", 9, false, 9, "word not enough crystals", MessageCanvas::ColorScheme::Gray128},
        {"nothing collected", 0, false, 0, "word not enough crystals", MessageCanvas::ColorScheme::Gray128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(VoxelAlone);
        board.Wear("voxel");
        TestPower& power = MountPower(board.GetVoxel(), 10);
        board.SetScore(c.score);

        const float took = board.Settle(power.UseSuperPower());
        // Another second runs after the use has ended, so an effect, sound or payment that came
        // late or twice would still be counted below.
        board.Advance(1.0f);
        EXPECT_EQ(power.runs, c.runs ? 1 : 0);
        EXPECT_EQ(board.Score(), c.scoreAfter);
        // A refusal ends at once and a paid use lasts as long as the effect; two frames of a 60
        // per second clock are allowed for.
        EXPECT_NEAR(took, c.runs ? 0.5f : 0.0f, 2.0f / 60.0f);
        ASSERT_EQ(board.Banners().size(), 1u);
        EXPECT_EQ(board.Banners()[0].code, c.banner);
        EXPECT_EQ(board.Banners()[0].type, MessageCanvas::MessageType::Skill);
        EXPECT_EQ(board.Banners()[0].scheme, c.scheme);
        EXPECT_EQ(board.Sounds("super power"), c.runs ? 1 : 0);
        EXPECT_EQ(board.Sounds("not allowed"), c.runs ? 0 : 1);
        EXPECT_EQ(board.Pulses(VibrationManager::HeavyMilliseconds), c.runs ? 1 : 0);
        EXPECT_EQ(board.Pulses(VibrationManager::SoftMilliseconds), c.runs ? 0 : 1);
        EXPECT_EQ(board.BadgeUpdates(), c.runs ? 1 : 0);
        EXPECT_EQ(board.BadgeForced(), c.runs ? 0 : 1);
        // The refusal message carries the missing amount, not the cost: a score of 9 gives 1 and a
        // score of 0 gives 10.
        if (c.runs)
            EXPECT_TRUE(board.PowerMessages().empty());
        else
            EXPECT_EQ(board.PowerMessages(), std::vector<int>{10 - c.score});
    }
}

TEST(SuperPower, ShardsUnderBlocksAreSettledAfterTheEffect)
{
    // The voxel stands on a shard, the block on two; the lone shard on an empty cell stays.
    SkinnedBoard board({".....", ".....", "..Vb.", "....*", "....."});
    board.AddShard(0, 0);
    board.AddShard(1, 0);
    board.AddShard(1, 0);
    board.Wear("voxel");
    TestPower& power = MountPower(board.GetVoxel(), 1);
    board.SetScore(1);
    // Only the sounds played from here on matter, so the earlier count is subtracted.
    const int lostBefore = board.Sounds("bonus lost");

    board.Settle(power.UseSuperPower());
    board.Advance(1.0f);
    EXPECT_EQ(board.Picked(), 1);
    // The score goes from 1 to 0 for the cost and back to 1 for the shard picked up under the
    // voxel.
    EXPECT_EQ(board.Score(), 1);
    EXPECT_EQ(board.Sounds("bonus lost") - lostBefore, 1);
    // One of the two shards under the block is lost and the other stays at (1, 0). The vectors are
    // compared in order, so the order of the cells matters too.
    EXPECT_EQ(board.ShardCells(), (std::vector<glm::ivec2>{{2, -1}, {1, 0}}));
}

TEST(SuperPower, TakeDamageDetonatesBombsAndHitsOtherBlocks)
{
    struct Case {
        const char* name;
        TestBoard::Rows rows;
        TestBoard::Rows after;
    };
    const Case cases[] = {
        {"a whole stone cracks",
         {".....", ".....", "..VS.", ".....", "....."},
         {".....", ".....", "..Vs.", ".....", "....."}},
        {"a damaged stone breaks",
         {".....", ".....", "..Vs.", ".....", "....."},
         {".....", ".....", "..V*.", ".....", "....."}},
        {"a bomb blasts its row and column",
         {"...b.", ".....", "bbVBb", ".....", "....."},
         {"...*.", ".....", "**V**", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBoard board(c.rows);
        board.Wear("voxel");
        TestPower& power = MountPower(board.GetVoxel(), 1);
        // Cell (1, 0) is the one right of the voxel, the fourth character of the third row. The
        // cast is unchecked, so a new case must put a destroyable block there.
        power.damage = static_cast<DestroyableBlock*>(board.BlockAt(1, 0));
        board.SetScore(1);
        board.Settle(power.UseSuperPower());
        // The drawing is read only after three more seconds, so that a bomb's wave has run its
        // course.
        board.Advance(3.0f);
        EXPECT_EQ(board.Drawn(),
                  (std::array<std::string, 5>{c.after[0], c.after[1], c.after[2], c.after[3], c.after[4]}));
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}
