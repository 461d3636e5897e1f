/*
 * Replaces the board's blocks by a fixed mix of kinds, each new block on the cell of the one it
 * replaces. Two or three blocks have rules of their own; from four up, blocks are drawn at random
 * in groups of four, and the remainder takes the first kinds of the same series. Replacements
 * start a step apart and overlap. Apart from this, the icon turns endlessly from Start until
 * OnDestroy.
 */
#include "powers/YinYangPower.h"

#include <vector>

#include "board/Platform.h"
#include "content/skins/YinYangModel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"
#include "util/ListExtensions.h"

void YinYangPower::BuildTemplate(GameObject& root)
{
    const YinYangModel::Parts parts = YinYangModel::Build(root);
    root.AddComponent<YinYangPower>()._icon = parts.icon;
}

Routine YinYangPower::SuperPowerRoutine()
{
    Platform& platform = Platform::Instance();
    // A private copy: the board's list changes with each replacement, while this one holds just
    // the old blocks, so a new block is not replaced again.
    std::vector<DestroyableBlock*> blocks(platform.Blocks().begin(), platform.Blocks().end());
    // The block must still stand on a cell when this is called, as its cell is read to place the
    // new one.
    auto replace = [&platform](DestroyableBlock& block, BlockType kind) {
        return platform.SilientPopAndPullNewBlock(block, kind, *block.GetCell());
    };

    if (blocks.size() < 2)
        co_return;
    if (blocks.size() == 2) {
        DestroyableBlock& first = *blocks[0];
        DestroyableBlock& second = *blocks[1];
        // A mixed pair is left as it is; two simple blocks or two bombs get their second one
        // turned to stone.
        if (first.Type() != second.Type())
            co_return;
        if (first.Type() != BlockType::Stone) {
            replace(second, BlockType::Stone);
        } else {
            // Two stones: a damaged first one asks for a whole second one; two whole ones make a bomb.
            const bool firstDamaged = static_cast<StoneBlock&>(first).Health() != StoneBlock::State::Whole;
            replace(second, firstDamaged ? BlockType::Stone : BlockType::Bomb);
        }
        co_return;
    }
    if (blocks.size() == 3) {
        // Three blocks are taken in list order, not drawn, and become simple, stone and bomb.
        replace(*blocks[0], BlockType::Simple);
        co_await Wait::Seconds(StepDelay);
        replace(*blocks[1], BlockType::Stone);
        co_await Wait::Seconds(StepDelay);
        co_await WaitSettled(replace(*blocks[2], BlockType::Bomb));
        co_return;
    }

    // Eleven blocks make two groups and a rest of three: three simple, three bombs, three stones
    // and two stones from DamagedStoneRoutine.
    const std::size_t groups = blocks.size() / 4;
    const std::size_t rest = blocks.size() % 4;
    WaitHandle last;
    for (std::size_t group = 0; group < groups; ++group) {
        for (const BlockType kind : {BlockType::Simple, BlockType::Bomb, BlockType::Stone}) {
            replace(*ListExtensions::PopRandom(blocks), kind);
            co_await Wait::Seconds(StepDelay);
        }
        last = StartRoutine(DamagedStoneRoutine(*ListExtensions::PopRandom(blocks)));
        co_await Wait::Seconds(StepDelay);
    }
    // The rest is at most three, so the index stays inside this array; a rest of two gives a
    // simple block and a bomb.
    const BlockType restKinds[] = {BlockType::Simple, BlockType::Bomb, BlockType::Stone};
    for (std::size_t j = 0; j < rest; ++j) {
        last = replace(*ListExtensions::PopRandom(blocks), restKinds[j]);
        co_await Wait::Seconds(StepDelay);
    }
    // With no rest, this is the handle of the last group's DamagedStoneRoutine.
    co_await WaitSettled(last);
}

Routine YinYangPower::DamagedStoneRoutine(DestroyableBlock& block)
{
    Platform& platform = Platform::Instance();
    // Kept before the pop, because the old block can not be asked for its cell once it is
    // destroyed.
    Cell& cell = *block.GetCell();
    co_await platform.SilientPopBlockAndDestroy(block);
    auto& stone = static_cast<StoneBlock&>(platform.SilientCreateBlock(BlockType::Stone, cell));
    // Done between creation and pull, so the stone comes in already changed. The cast above holds
    // because a stone was asked for.
    stone.DestructImmediate(true);
    co_await platform.SilientPullBlock(stone, cell);
}

void YinYangPower::Start()
{
    if (!_icon)
        return;
    // A turn of -360 about z ends in the pose of 0, so with linear easing the restart shows no
    // jump.
    _rotateTween =
        Tweens::LocalRotate(_icon->transform(), {90.0f, 0.0f, -360.0f}, TurnDuration, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    IdleMotions::Current().HoldAndRest(_rotateTween);
}

// The loop count of -1 has no end of its own, so the tween must be killed before the icon's
// transform goes.
void YinYangPower::OnDestroy() { _rotateTween.Kill(); }
