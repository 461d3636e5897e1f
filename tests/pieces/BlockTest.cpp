/*
 * Checks how blocks slide, push one another and pick up shards, mostly by stepping the engine and
 * comparing world positions. Each test draws a board of five rows of five characters: V is the
 * voxel, b a block and * a shard. The middle character is x = 0, z = 0; x grows to the right and z
 * grows towards the first row. Moves begin through the board's TryMove, a swipe or the block
 * itself, and their handle tells when they are over. Shards taken by the voxel count as picked,
 * those taken by another block do not.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "board/Platform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "feedback/SoundManager.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "tests/board/TestBoard.h"

TEST(BlockMove, PushedBlocksWaitForTheirGap)
{
    TestBoard board({".....", ".....", "Vb.b.", ".....", "....."});
    Block* near = board.BlockAt(-1, 0);
    Block* far = board.BlockAt(1, 0);
    const Platform::MoveStart move = board.Board().TryMove(Direction::Right, board.GetVoxel(), false, false);
    ASSERT_TRUE(move.allowed);
    while (move.move.IsRunning()) {
        board.GetEngine().Frame();
        const float mover = board.GetVoxel().transform().Position().x;
        // The near block touches the voxel from the start, so it moves as soon as the voxel does
        // and stays exactly one cell ahead.
        if (mover > -2.0f) {
            EXPECT_FLOAT_EQ(near->transform().Position().x, mover + 1.0f);
        }
        // The far block stands at 1 and must end up two cells ahead of the voxel, so it waits
        // until the voxel passes 1 - 2 = -1. Starting earlier would open a gap, starting later
        // would make the blocks overlap.
        if (mover <= -1.0f) {
            EXPECT_FLOAT_EQ(far->transform().Position().x, 1.0f);
        } else if (move.move.IsRunning()) {
            // The frame that ends the move is left out here; the exact positions after the loop
            // cover it.
            EXPECT_NEAR(far->transform().Position().x, mover + 2.0f, 1e-5f);
        }
    }
    EXPECT_EQ(near->transform().Position(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(far->transform().Position(), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(board.Drawn()[2], "..Vbb");
}

TEST(BlockMove, PushesTheSameWayInEveryDirection)
{
    struct PushCase {
        const char* name;
        TestBoard::Rows rows;
        Direction direction;
        int axis;  // 0 for x, 2 for z
        float side;
        std::array<std::string, 5> after;
    };
    const PushCase cases[] = {
        {"left",
         {".....", ".....", ".b.bV", ".....", "....."},
         Direction::Left,
         0,
         -1.0f,
         {".....", ".....", "bbV..", ".....", "....."}},
        {"forward",
         {".....", "..b..", ".....", "..b..", "..V.."},
         Direction::Forward,
         2,
         1.0f,
         {"..b..", "..b..", "..V..", ".....", "....."}},
        {"backward",
         {"..V..", "..b..", ".....", "..b..", "....."},
         Direction::Backward,
         2,
         -1.0f,
         {".....", ".....", "..V..", "..b..", "..b.."}},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard board(c.rows);
        Voxel& voxel = board.GetVoxel();
        std::vector<Block*> pushed;
        // Walks from the voxel towards the far edge, so the blocks are collected nearest first and
        // index k belongs to a gap of k + 1 cells. The voxel starts on an edge, so four steps
        // reach the opposite one without leaving the board.
        for (int step = 1; step <= 4; ++step) {
            glm::vec3 at = voxel.transform().Position();
            at[c.axis] += c.side * static_cast<float>(step);
            if (Block* block = board.BlockAt(static_cast<int>(at.x), static_cast<int>(at.z)))
                pushed.push_back(block);
        }
        ASSERT_EQ(pushed.size(), 2u);
        std::vector<float> starts;
        for (Block* block : pushed)
            starts.push_back(block->transform().Position()[c.axis]);

        const Platform::MoveStart move = board.Board().TryMove(c.direction, voxel, false, false);
        ASSERT_TRUE(move.allowed);
        while (move.move.IsRunning()) {
            board.GetEngine().Frame();
            if (!move.move.IsRunning())
                break;
            const float mover = voxel.transform().Position()[c.axis];
            for (std::size_t k = 0; k < pushed.size(); ++k) {
                const float gap = static_cast<float>(k + 1);
                const float p = pushed[k]->transform().Position()[c.axis];
                // Still where it stood, or moved on and exactly its gap ahead of the mover.
                if (std::abs(p - starts[k]) > 1e-5f) {
                    EXPECT_GT(c.side * (p - starts[k]), 0.0f) << "block " << k;
                    EXPECT_NEAR(p, mover + c.side * gap, 1e-5f) << "block " << k;
                }
            }
        }
        EXPECT_EQ(board.Drawn(), c.after);
        EXPECT_EQ(board.Inconsistencies(), "");
    }
}

TEST(BlockMove, RaisesMovingAndMoved)
{
    TestBoard board({".....", ".....", "V....", ".....", "....."});
    int moving = 0;
    int moved = 0;
    // Both listeners are added before the move because Moving is raised inside TryMove, before any
    // frame has run.
    board.GetVoxel().Moving.Add([&] { ++moving; });
    board.GetVoxel().Moved.Add([&] { ++moved; });
    const Platform::MoveStart move = board.Board().TryMove(Direction::Right, board.GetVoxel(), false, false);
    EXPECT_EQ(moving, 1);
    EXPECT_EQ(moved, 0);
    board.Settle(move.move);
    EXPECT_EQ(moved, 1);
}

TEST(BlockMove, LastsAQuarterSecondPerCellTimesTheMoveTime)
{
    struct DurationCase {
        float moveTime;
        int toX;  // from x = -2
        float seconds;
    };
    // Seconds are cells * 0.25 * move time: from -2 to 1 is three cells, giving 0.75 at move time
    // 1 and 1.5 at 2, while four cells at 0.5 give 0.5. The check below allows 0.025 s, since time
    // passes in whole frames.
    const DurationCase cases[] = {{1.0f, 1, 0.75f}, {2.0f, 1, 1.5f}, {1.0f, -1, 0.25f}, {0.5f, 2, 0.5f}};
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "move time " << c.moveTime << ", to x " << c.toX);
        TestBoard board({".....", ".....", "b....", ".....", "....."});
        Block& block = *board.BlockAt(-2, 0);
        block.SetMove(c.moveTime, Ease::Linear);
        const WaitHandle slide = block.Move(*board.Board().GetCellByPosition(c.toX, 0), {}, Axis::X, AxisSide::Greater);
        EXPECT_NEAR(board.Settle(slide), c.seconds, 1.5f / 60.0f);
        EXPECT_EQ(block.transform().Position(), glm::vec3(static_cast<float>(c.toX), 0.0f, 0.0f));
    }
}

TEST(BlockSweep, ClosedIntervalHalfACellBehind)
{
    TestBoard board({".....", ".....", "..b..", ".....", "V...."});
    Block& block = *board.BlockAt(0, 0);
    Bonus& behind = board.AddShard(0, 0);
    // Exactly on the bound, so it has to be taken; the other shard lies 0.51 ahead and must be
    // left. Both belong to the block's own cell, so only their positions can make the difference.
    behind.transform().SetPosition(glm::vec3(-0.5f, 0.0f, 0.0f));
    Bonus& beyond = board.AddShard(0, 0);
    beyond.transform().SetPosition(glm::vec3(0.51f, 0.0f, 0.0f));
    block.StartCollectingBonuses({&behind, &beyond}, Axis::X, AxisSide::Greater);
    board.GetEngine().Frame();
    EXPECT_TRUE(behind.Collected());
    EXPECT_FALSE(beyond.Collected());
    block.StopCollectingBonuses();
    EXPECT_FALSE(beyond.Collected());
    // Another block loses the shard: nobody is credited.
    EXPECT_EQ(board.Picked(), 0);
}

TEST(BlockSweep, FastSlideStillCollectsWhatItJumpsOver)
{
    // A slide of four cells in 0.1 s covers more than a cell per frame.
    BoardLayout::Settings settings;
    settings.moveDuration = 0.1f;
    TestBoard board({".....", ".....", "V.*.*", ".....", "....."}, 1, settings);
    // The shards lie at x = 0, which the voxel passes, and at x = 2, where it stops, so the sweep
    // has to cover the end cell as well.
    board.Swipe(Direction::Right);
    board.Advance(0.5f);
    EXPECT_EQ(board.Picked(), 2);
    EXPECT_TRUE(board.Board().Bonuses().empty());
}

TEST(BlockSweep, FreeSweepTakesShardsWithinReach)
{
    struct ReachCase {
        glm::vec3 offset;  // from the voxel's world position
        bool taken;
    };
    // Half a cell either way across, from the voxel's own height up to one unit above it, bounds included.
    const ReachCase cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},    {{0.5f, 0.0f, 0.0f}, true},   {{-0.5f, 0.0f, 0.5f}, true},
        {{0.0f, 1.0f, -0.5f}, true},   {{0.51f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -0.51f}, false},
        {{0.0f, -0.01f, 0.0f}, false}, {{0.0f, 1.01f, 0.0f}, false}, {{2.0f, 0.0f, 0.0f}, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.offset.x << ", " << c.offset.y << ", " << c.offset.z << ")");
        TestBoard board({".....", ".....", "..V..", ".....", "....."});
        Voxel& voxel = board.GetVoxel();
        Bonus& shard = board.AddShard(0, 0);
        // The shard is always added to the voxel's cell and then shifted, so reach is measured
        // from world positions, not from cells. The offset starts at the voxel's own height,
        // whatever that is.
        shard.transform().SetPosition(voxel.transform().Position() + c.offset);
        voxel.StartFreeCollectingBonuses();
        // The first step only waits a frame.
        EXPECT_FALSE(shard.Collected());
        board.GetEngine().Frame();
        voxel.StopFreeCollectingBonuses();
        board.GetEngine().Frame();
        EXPECT_EQ(shard.Collected(), c.taken);
        EXPECT_EQ(board.Picked(), c.taken ? 1 : 0);
    }
}

TEST(BlockSweep, AnotherBlockLosesTheShardWithASound)
{
    TestBoard board({".....", ".....", "b.*..", ".....", "V...."});
    SoundManager& sound = SoundManager::Instance();
    // The clips and a source must be in place before the move, as the check counts plays by the
    // name of the lost clip.
    sound.UseSynthesisedClips();
    sound.SetSoundAudioSource(&GameObject::Create("Effects").AddComponent<AudioSource>());
    AudioSystem& audio = board.GetEngine().Service<AudioSystem>();
    // The shard may be destroyed while the move settles. A Ref can be tested for that afterwards,
    // where a plain reference would dangle.
    const Ref<Bonus> shard(board.Board().Bonuses().front());

    const Platform::MoveStart move = board.Board().TryMove(Direction::Right, *board.BlockAt(-2, 0), false, false);
    ASSERT_TRUE(move.allowed);
    board.Settle(move.move);
    // Lost: taken off the board, and gone once its shrink has played.
    EXPECT_TRUE(!shard || shard->Collected());
    EXPECT_EQ(audio.PlayCount(sound._bonusLostClip->Name()), 1);
    EXPECT_EQ(board.Picked(), 0);
    board.Advance(1.0f);
    EXPECT_TRUE(board.ShardCells().empty());
}
