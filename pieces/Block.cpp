/*
 * Animates a block and lets it pick up shards as it goes. Pull and PopSilient share one fade that
 * also changes the height, while Move slides the block along an axis and carries the pushed blocks
 * ahead of it. Two per-frame routines look for shards: the lane sweep tests a given list along one
 * axis, and the free sweep tests the whole board's list around the block. Both hand what they find
 * to the virtual CollectBonus. Move ends the lane sweep on arrival but does not start it, so
 * StartCollectingBonuses must be called separately.
 */
#include "pieces/Block.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "pieces/Bonus.h"
#include "pieces/Cell.h"

namespace {
constexpr float RestHeight = 0.0f;
constexpr float LiftHeight = 5.0f;
constexpr float SecondsPerCell = 0.25f;
// A shard counts as passed once the block is within half a cell of it.
constexpr float SweepReach = 0.5f;
}

// State of one lane sweep, shared by the block and its running routine so that it outlives either
// one's hold on it. The shards are held as Refs because they may be destroyed during the slide;
// previous is the block's coordinate on the axis at the last test.
struct Block::LaneSweep {
    std::vector<Ref<Bonus>> bonuses;
    int axis;
    float side;
    float previous;
    WaitHandle routine;
};

Cell* Block::GetCell() const { return _cell.Get(); }

void Block::SetCell(Cell* cell) { _cell = cell; }

WaitHandle Block::Pull() { return AnimateFade(RestHeight, 1.0f); }

WaitHandle Block::PopSilient() { return AnimateFade(LiftHeight, 0.0f); }

void Block::OnAnimateFade(float) {}

// Runs the height and alpha tweens side by side over the same duration. The alpha starts from 1 -
// a, whatever it was before, so this suits only full fades: Pull goes from 0 to 1 and PopSilient
// from 1 to 0.
WaitHandle Block::AnimateFade(float y, float a)
{
    OnAnimateFade(a);
    ::Sequence sequence = Tweens::Sequence();
    sequence.Insert(0.0f, Tweens::MoveY(transform(), y, _animationDuration).SetEase(_animationEase));
    sequence.Insert(
        0.0f, Tweens::To(
                  *this, [this] { return Alpha(); }, [this](float alpha) { SetAlpha(alpha); }, a, _animationDuration)
                  .SetEase(_animationEase)
                  .From(1.0f - a));
    return sequence.Handle();
}

void Block::CollectBonus(Bonus& bonus)
{
    SoundManager::Instance().PlayBonusLostSound();
    bonus.Collect();
}

WaitHandle Block::Move(Cell& cell, std::vector<Block*> blocksToPush, Axis axis, AxisSide side)
{
    const glm::vec3 target(cell.Position());
    const Cell* from = GetCell();
    // Measured from the cell rather than the transform when there is one, so a block that is off
    // its cell's exact position still gets a duration for whole cells. Three cells at a move time
    // of 1 take 0.75 s.
    const glm::vec3 start = from ? glm::vec3(from->Position()) : transform().Position();
    const float distance = glm::length(target - start);
    Moving();

    // Held as Refs because a pushed block may be destroyed before the slide ends; both callbacks
    // skip the ones that are gone.
    std::vector<Ref<Block>> pushed(blocksToPush.begin(), blocksToPush.end());
    const int a = static_cast<int>(axis);
    const float sign = static_cast<float>(static_cast<int>(side));
    Tween slide = Tweens::Move(transform(), target, distance * SecondsPerCell * _moveTime).SetEase(_moveEase);
    // A pushed block stands still until the mover comes within its gap, then travels that gap ahead.
    slide.OnUpdate([this, pushed, a, sign] {
        const float mover = transform().Position()[a];
        for (std::size_t k = 0; k < pushed.size(); ++k) {
            Block* block = pushed[k].Get();
            if (!block)
                continue;
            // The nearest block keeps 1 cell ahead of the mover, the next 2, and so on, which is
            // why the list must be ordered nearest first. Sliding in the positive direction with a
            // block at 2, nothing happens until the mover passes 1; at 1.4 the block is placed at
            // 2.4.
            const float gap = static_cast<float>(k + 1);
            glm::vec3 position = block->transform().Position();
            const bool reached = sign > 0 ? mover > position[a] - gap : mover < position[a] + gap;
            if (reached) {
                position[a] = mover + sign * gap;
                block->transform().SetPosition(position);
            }
        }
    });
    // The order matters: the lane sweep makes its last test at the final position, then the pushed
    // blocks are rounded to whole coordinates, and only then is Moved raised, so its listeners
    // read exact positions.
    slide.OnComplete([this, pushed] {
        StopCollectingBonuses();
        for (const Ref<Block>& block : pushed) {
            if (!block)
                continue;
            const glm::vec3 position = block->transform().Position();
            block->transform().SetPosition(
                glm::vec3(std::round(position.x), std::round(position.y), std::round(position.z)));
        }
        Moved();
    });
    return slide.Handle();
}

void Block::StartCollectingBonuses(const std::vector<Bonus*>& bonuses, Axis axis, AxisSide side)
{
    // A sweep still running is replaced without the closing test that StopCollectingBonuses would
    // make.
    if (_startCollectingBonusesEnumerator)
        _startCollectingBonusesEnumerator->routine.Stop();
    auto sweep = std::make_shared<LaneSweep>();
    sweep->bonuses.assign(bonuses.begin(), bonuses.end());
    sweep->axis = static_cast<int>(axis);
    sweep->side = static_cast<float>(static_cast<int>(side));
    sweep->previous = transform().Position()[sweep->axis];
    _startCollectingBonusesEnumerator = sweep;
    sweep->routine = StartRoutine(LaneSweepRoutine(sweep));
}

Routine Block::LaneSweepRoutine(std::shared_ptr<LaneSweep> sweep)
{
    while (true) {
        co_await Wait::NextFrame();
        SweepLane(*sweep);
    }
}

void Block::SweepLane(LaneSweep& sweep)
{
    // The whole stretch covered since the last test, so a fast slide cannot jump over a shard.
    const float current = transform().Position()[sweep.axis];
    // The tested stretch reaches half a cell behind the last position and half a cell ahead of the
    // current one. Going from 1 to 2.2 in the positive direction covers 0.5 to 2.7; in the
    // negative direction the ends swap, hence the min and max below.
    const float from = sweep.previous - sweep.side * SweepReach;
    const float to = current + sweep.side * SweepReach;
    const float low = std::min(from, to);
    const float high = std::max(from, to);
    for (const Ref<Bonus>& bonus : sweep.bonuses) {
        Bonus* shard = bonus.Get();
        // A collected shard still exists while it shrinks, and consecutive stretches overlap, so
        // without this test it would be collected again.
        if (!shard || shard->Collected())
            continue;
        const float s = shard->transform().Position()[sweep.axis];
        if (s >= low && s <= high)
            CollectBonus(*shard);
    }
    sweep.previous = current;
}

void Block::StopCollectingBonuses()
{
    // Taken out of the member first, so a repeated call finds nothing to stop. The local pointer
    // keeps the state alive for the closing test after the routine has ended.
    std::shared_ptr<LaneSweep> sweep = std::move(_startCollectingBonusesEnumerator);
    _startCollectingBonusesEnumerator.reset();
    if (!sweep)
        return;
    sweep->routine.Stop();
    SweepLane(*sweep);
}

void Block::StartFreeCollectingBonuses()
{
    _startFreeCollectingRoutine.Stop();
    _startFreeCollectingRoutine = StartRoutine(FreeSweepRoutine());
}

void Block::StopFreeCollectingBonuses()
{
    _startFreeCollectingRoutine.Stop();
    _startFreeCollectingRoutine = {};
}

Routine Block::FreeSweepRoutine()
{
    while (true) {
        co_await Wait::NextFrame();
        SweepFree();
    }
}

void Block::SweepFree()
{
    const glm::vec3 b = transform().Position();
    if (!_boardBonuses)
        return;
    // The list is a copy, so collecting a shard may change the board's own list without disturbing
    // this loop.
    const std::vector<Bonus*> shards = _boardBonuses();
    for (Bonus* shard : shards) {
        const glm::vec3 s = shard->transform().Position();
        // A box one cell wide centred on the block in x and z, reaching from the block's own
        // height to 1 above it.
        if (s.x >= b.x - SweepReach && s.x <= b.x + SweepReach && s.y >= b.y && s.y <= b.y + 1.0f &&
            s.z >= b.z - SweepReach && s.z <= b.z + SweepReach)
            CollectBonus(*shard);
    }
}
