/*
 * Checks how a block is made and what a slide sounds and feels like, against the board's live
 * platform and the engine's audio and haptics counters. One test calls the factory directly and
 * reads the new block back before any further frame runs; the other slides a block and compares
 * the counters before and after the slide settles.
 */
#include <gtest/gtest.h>

#include "board/Platform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "tests/board/TestBoard.h"

TEST(DestroyableBlockFactory, MakesAnInvisibleHoveringBlockLinkedToItsCell)
{
    TestBoard board({".....", ".....", "..V..", ".....", "....."});
    Platform& platform = board.Board();
    Cell& cell = *platform.GetCellByPosition(1, -2);
    GameObject& container = GameObject::Create("Blocks");
    DestroyableBlock& block =
        DestroyableBlock::Factory::Create(platform.GetBlockTemplate(BlockType::Simple), cell, 0.3f, Ease::Linear, 2.0f,
                                          Ease::InOutSine, container.transform());
    EXPECT_EQ(block.transform().Parent(), &container.transform());
    // Cell (1, -2) gives the world x and z, and the block hangs above it at height 5.
    EXPECT_EQ(block.transform().Position(), glm::vec3(1.0f, 5.0f, -2.0f));
    EXPECT_FLOAT_EQ(block.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(block.AnimationDuration(), 0.3f);
    EXPECT_EQ(block.AnimationEase(), Ease::Linear);
    EXPECT_FLOAT_EQ(block.MoveTime(), 2.0f);
    EXPECT_EQ(block.MoveEase(), Ease::InOutSine);
    EXPECT_EQ(cell.GetBlock(), &block);
    EXPECT_EQ(block.GetCell(), &cell);
}

TEST(DestroyableBlockFactory, SlidesSoundWhenTheyStartAndBuzzWhenTheyEnd)
{
    TestBoard board({".....", ".....", "b....", ".....", "....."});
    SoundManager& sound = SoundManager::Instance();
    // Clips and a source are in place before the move, since the plays are looked up by the move
    // clip's name.
    sound.UseSynthesisedClips();
    sound.SetSoundAudioSource(&GameObject::Create("Effects").AddComponent<AudioSource>());
    AudioSystem& audio = board.GetEngine().Service<AudioSystem>();
    Haptics& haptics = board.GetEngine().Service<Haptics>();

    Block& block = *board.BlockAt(-2, 0);
    const WaitHandle slide = block.Move(*board.Board().GetCellByPosition(2, 0), {}, Axis::X, AxisSide::Greater);
    EXPECT_EQ(audio.PlayCount(sound._moveClip->Name()), 1);
    EXPECT_EQ(haptics.PulseCount(VibrationManager::LightMilliseconds), 0);
    board.Settle(slide);
    // Still one after the slide has settled: the end of the move adds the pulse but no second
    // sound.
    EXPECT_EQ(audio.PlayCount(sound._moveClip->Name()), 1);
    EXPECT_EQ(haptics.PulseCount(VibrationManager::LightMilliseconds), 1);
}
