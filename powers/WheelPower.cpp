/*
 * Moves the blocks around the voxel one cell along a ring while the wheel spins the same way.
 * RingCells lists the neighbouring cells in order, SuperPowerRoutine picks a direction and
 * arranges that list so its end is the best place to start, then moves blocks from the end
 * backwards. Idling must be stopped first and is started again on both ways out, since the
 * flourish and the spin drive the same transform.
 */
#include "powers/WheelPower.h"

#include <algorithm>
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "board/Platform.h"
#include "content/skins/WheelModel.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "pieces/Cell.h"
#include "pieces/Voxel.h"

namespace {
// Offsets as x and z. Consecutive entries, the last and first included, differ by one step on one
// axis, so a full ring of eight closes on itself.
constexpr std::array<glm::ivec2, 8> Cycle{glm::ivec2{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                          glm::ivec2{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
}

void WheelPower::BuildTemplate(GameObject& root)
{
    WheelModel::Build(root);
    root.AddComponent<WheelPower>();
}

void WheelPower::OnDestroy()
{
    _spinTween.Kill();
    _hopTween.Kill();
    _rollTween.Kill();
}

// Starting at a missing side puts the hole at the ends of the list. At the right border the walk
// starts at {1, 0}, skips the three offsets beyond the edge and yields five cells in a row, from
// {0, -1} round to {0, 1}.
std::vector<Cell*> WheelPower::RingCells(const Cell& centre)
{
    const Platform& platform = Platform::Instance();
    const glm::ivec3 at = centre.Position();
    auto missing = [&](Direction direction) { return platform.GetCellNeighbour(centre, direction) == nullptr; };
    glm::ivec2 start{0, 1};
    if (missing(Direction::Forward))
        start = {0, 1};
    else if (missing(Direction::Right))
        start = {1, 0};
    else if (missing(Direction::Backward))
        start = {0, -1};
    else if (missing(Direction::Left))
        start = {-1, 0};
    const auto first = static_cast<std::size_t>(std::find(Cycle.begin(), Cycle.end(), start) - Cycle.begin());
    std::vector<Cell*> ring;
    for (std::size_t i = 0; i < Cycle.size(); ++i) {
        const glm::ivec2 offset = Cycle[(first + i) % Cycle.size()];
        if (Cell* cell = platform.GetCellByPosition(at.x + offset.x, at.z + offset.y))
            ring.push_back(cell);
    }
    return ring;
}

// An empty chain or a single cell gives false, as the loop starts at the second cell.
bool WheelPower::CanAdvance(const std::vector<Cell*>& chain)
{
    for (std::size_t i = 1; i < chain.size(); ++i)
        if (chain[i]->IsEmpty() && !chain[i - 1]->IsEmpty() && chain[i - 1]->IsNeighbour(*chain[i]))
            return true;
    return false;
}

Routine WheelPower::SuperPowerRoutine()
{
    co_await StopIdling();
    const Cell* centre = VoxelCell();
    std::vector<Cell*> ring = centre ? RingCells(*centre) : std::vector<Cell*>{};
    // Also true for an empty ring, so no voxel and no free cell both end here. Past this point the
    // ring holds at least one gap, which the search for the last gap and the size() - 1 below
    // depend on.
    if (std::none_of(ring.begin(), ring.end(), [](const Cell* cell) { return cell->IsEmpty(); })) {
        StartIdling();
        co_return;
    }

    float turn = 360.0f;
    // The list order and the sign of the turn must flip together, or the wheel would spin against
    // its blocks.
    if (Random::Range(0, 2) != 0) {
        std::reverse(ring.begin(), ring.end());
        turn = -360.0f;
    }
    if (ring.size() == Cycle.size()) {
        // The list ends with its last gap, so every block behind that gap can move up one cell.
        const auto lastEmpty =
            std::find_if(ring.rbegin(), ring.rend(), [](const Cell* cell) { return cell->IsEmpty(); });
        // base() points just past the gap found. With gaps at 1 and 3 of eight, the list restarts
        // at 4 and the gap from 3 comes last.
        std::rotate(ring.begin(), lastEmpty.base(), ring.end());
    } else if (!CanAdvance(ring)) {
        // At the border the ring is an open chain whose two ends are not neighbours, so it does not wrap:
        // when no block lies behind a gap this way round, the wheel turns the other way.
        std::reverse(ring.begin(), ring.end());
        turn = -turn;
    }
    _spinTween = Tweens::LocalRotate(transform(), transform().LocalEulerAngles() + glm::vec3(0.0f, turn, 0.0f),
                                     SpinDuration, RotateMode::FastBeyond360)
                     .SetEase(Ease::OutExpo);

    Platform& platform = Platform::Instance();
    // Going backwards lets each block move into the cell just freed ahead of it, and at most once.
    // In block, block, gap both advance; going forwards, the first would find its way still
    // blocked, and a block before two gaps would move twice.
    for (std::size_t i = ring.size() - 1; i >= 1; --i) {
        Cell& to = *ring[i];
        Cell& from = *ring[i - 1];
        if (to.IsEmpty() && !from.IsEmpty() && from.IsNeighbour(to))
            co_await platform.MoveBlock(*from.GetBlock(), to);
    }
    // The spin began before the moves and runs beside them, so the use lasts as long as the slower
    // of the two.
    co_await _spinTween;
    // The wheel idles again after its turn, as the die does.
    StartIdling();
}

float WheelPower::IdleRestSeconds() { return static_cast<float>(Random::Looks().Range(IdleWaitMin, IdleWaitMax)); }

Routine WheelPower::RollRoutine(float hopDuration, float degrees)
{
    _hopTween = Tweens::LocalMoveY(transform(), HopHeight, hopDuration);
    co_await _hopTween;
    // Taken after the hop and multiplied on the right, so the roll is about the wheel's own x axis
    // wherever a spin has left it facing.
    const glm::quat rolled = transform().LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    _rollTween = Tweens::LocalRotateQuaternion(transform(), rolled, RollDuration);
    _hopTween = Tweens::LocalMoveY(transform(), 0.0f, FallDuration).SetEase(Ease::OutBounce);
    PlayDiceSoundAfter(RollSoundDelay);
    // Waiting for the fall covers the roll too: they start together and last 0.6 s and 0.2 s.
    co_await _hopTween;
}

// The second roll undoes the first, leaving the rotation as it was. The whole takes about 2.85 s:
// 0.25 + 0.6, a rest of 1, then 0.4 + 0.6.
Routine WheelPower::FlourishRoutine()
{
    co_await StartRoutine(RollRoutine(FirstHopDuration, -90.0f));
    co_await Wait::Seconds(BetweenRolls);
    co_await StartRoutine(RollRoutine(SecondHopDuration, 90.0f));
}
