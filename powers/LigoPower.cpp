/*
 * Chooses and plays one block move for the brick, and animates the brick's top while idle. The
 * effect first simulates every movable block in four directions and keeps the move with the most
 * pops. Only if no move pops anything does it try real moves at random until the platform allows
 * one. Both searches draw on the same candidate list, so the rule about stones holds for each.
 */
#include "powers/LigoPower.h"

#include <array>
#include <vector>

#include "board/Platform.h"
#include "content/skins/LigoModel.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"
#include "util/ListExtensions.h"
#include "util/SequenceExtensions.h"

namespace {
// The order matters for ties: if Forward and Left both pop two for the same block, Forward is
// kept.
constexpr std::array<Direction, 4> SearchOrder{Direction::Forward, Direction::Right, Direction::Backward,
                                               Direction::Left};

// Blocks other than stones can move; a stone must be in the Damaged state.
bool Movable(const DestroyableBlock& block)
{
    if (block.Type() != BlockType::Stone)
        return true;
    return static_cast<const StoneBlock&>(block).Health() == StoneBlock::State::Damaged;
}
}

void LigoPower::BuildTemplate(GameObject& root)
{
    const LigoModel::Parts parts = LigoModel::Build(root);
    root.AddComponent<LigoPower>()._top = parts.top;
}

void LigoPower::Start()
{
    if (!_top)
        return;
    Transform& top = _top->transform();
    // The resting height is read from the model, so the last step returns the top exactly there.
    // TopLiftHeight is a target local height, not an amount added to it.
    const float rest = top.LocalPosition().y;
    auto eased = [](Tween tween) { return tween.SetEase(Ease::InOutSine); };
    _sequence = Tweens::Sequence();
    // One loop lasts 12 s: the 10 s pause and five steps of 0.4 s. The middle turn covers 20
    // degrees, from 10 to -10, in the same time as the 10 degree turns.
    _sequence.AppendInterval(IdlePause);
    _sequence.Append(eased(Tweens::LocalMoveY(top, TopLiftHeight, IdleStepDuration)));
    _sequence.Append(eased(Tweens::LocalRotate(top, {0.0f, TopTurn, 0.0f}, IdleStepDuration)));
    _sequence.Append(eased(Tweens::LocalRotate(top, {0.0f, -TopTurn, 0.0f}, IdleStepDuration)));
    _sequence.Append(eased(Tweens::LocalRotate(top, {0.0f, 0.0f, 0.0f}, IdleStepDuration)));
    _sequence.Append(eased(Tweens::LocalMoveY(top, rest, IdleStepDuration)));
    _sequence.SetLoops(-1).SetTarget(gameObject());
    IdleMotions::Current().HoldAndRest(_sequence);
}

void LigoPower::OnDestroy() { _sequence.Kill(); }

Routine LigoPower::SuperPowerRoutine()
{
    Platform& platform = Platform::Instance();
    std::vector<DestroyableBlock*> candidates;
    for (DestroyableBlock* block : platform.Blocks())
        if (block && block->GetCell() && Movable(*block))
            candidates.push_back(block);

    DestroyableBlock* best = nullptr;
    Direction bestDirection = Direction::Forward;
    // Starting from zero means a move that pops nothing is never chosen, which leaves best null
    // and leads to the random search.
    std::size_t bestPops = 0;
    for (DestroyableBlock* block : candidates) {
        for (const Direction direction : SearchOrder) {
            const auto pops = platform.CalculateBlockMovePops(direction, *block, false, false);
            // Strictly more: on a tie the move found first stays.
            if (pops && pops->size() > bestPops) {
                best = block;
                bestDirection = direction;
                bestPops = pops->size();
            }
        }
    }
    if (best) {
        const Platform::MoveStart move = platform.TryMove(bestDirection, *best, false, false);
        if (move.allowed)
            co_await move.move;
        co_return;
    }

    for (DestroyableBlock* block : SequenceExtensions::Shuffled(candidates).ToList()) {
        std::vector<Direction> pool(SearchOrder.begin(), SearchOrder.end());
        // Each direction is removed as it is drawn, so a block gets at most four tries before the
        // next one.
        while (!pool.empty()) {
            const Direction direction = ListExtensions::PopRandom(pool);
            const Platform::MoveStart move = platform.TryMove(direction, *block, false, false);
            if (move.allowed) {
                co_await move.move;
                co_return;
            }
        }
    }
    // With no allowed move the routine still lasts until the next frame.
    co_await Wait::NextFrame();
}
