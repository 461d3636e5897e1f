/*
 * Slides some of the whole stones nearest the voxel, one after another, each in a random open
 * direction, while the skin's spirals scroll endlessly. BuildTemplate passes the renderers and
 * their offsets to the power and Start turns each pair into a looping tween, which OnDestroy
 * kills. SuperPowerRoutine chooses its stones once at the beginning, but works out their moves
 * only when each one's turn comes.
 */
#include "powers/HipnosisPower.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/Platform.h"
#include "content/skins/HipnosisModel.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "pieces/Cell.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/StoneBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"

void HipnosisPower::BuildTemplate(GameObject& root)
{
    const HipnosisModel::Parts parts = HipnosisModel::Build(root);
    auto& power = root.AddComponent<HipnosisPower>();
    power._leftRenderer = parts.left;
    power._rightRenderer = parts.right;
    power._topRenderer = parts.top;
    power._leftOffset = HipnosisModel::LeftOffset;
    power._rightOffset = HipnosisModel::RightOffset;
    power._topOffset = HipnosisModel::TopOffset;
}

void HipnosisPower::Start()
{
    const std::array<std::pair<MeshRenderer*, glm::vec2>, 3> spirals{
        {{_leftRenderer.Get(), _leftOffset}, {_rightRenderer.Get(), _rightOffset}, {_topRenderer.Get(), _topOffset}}};
    // The index ties each spiral to its own tween slot; a missing renderer leaves its slot
    // untouched.
    for (std::size_t i = 0; i < spirals.size(); ++i) {
        MeshRenderer* renderer = spirals[i].first;
        if (!renderer)
            continue;
        const glm::vec2 offset = spirals[i].second;
        // One whole texture unit a loop, so the restart is seamless.
        _tweens[i] = Tweens::MaterialVector(renderer->material(), "_Offset", glm::vec4(offset.x, offset.y, 0.0f, 0.0f),
                                            ScrollDuration)
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Restart)
                         .SetTarget(renderer->gameObject());
        IdleMotions::Current().HoldAndRest(_tweens[i]);
    }
}

void HipnosisPower::OnDestroy()
{
    for (Tween& tween : _tweens)
        tween.Kill();
}

Routine HipnosisPower::SuperPowerRoutine()
{
    const Cell* centre = VoxelCell();
    if (!centre)
        co_return;
    Platform& platform = Platform::Instance();
    std::vector<StoneBlock*> stones;
    // Stones without a cell are left out here, because the distance below reads each one's cell.
    for (DestroyableBlock* block : platform.Blocks())
        if (auto* stone = dynamic_cast<StoneBlock*>(block);
            stone && stone->GetCell() && stone->Health() == StoneBlock::State::Whole)
            stones.push_back(stone);
    const glm::vec3 from(centre->Position());
    auto distance = [&from](const StoneBlock* stone) {
        return glm::distance(glm::vec3(stone->GetCell()->Position()), from);
    };
    // Stones equally far away keep the board's order.
    std::stable_sort(stones.begin(), stones.end(),
                     [&distance](const StoneBlock* a, const StoneBlock* b) { return distance(a) < distance(b); });
    const auto count = static_cast<std::size_t>(Random::Range(MinStones, MaxStones));
    // The cut comes before it is known which stones can move, so a blocked stone uses up its place
    // and no farther one steps in.
    if (stones.size() > count)
        stones.resize(count);

    // Slides suspend this routine while the board changes, so the stones are held by references
    // that can come back empty rather than by bare pointers.
    const std::vector<Ref<StoneBlock>> kept(stones.begin(), stones.end());
    for (const Ref<StoneBlock>& reference : kept) {
        StoneBlock* stone = reference.Get();
        // A stone an earlier slide destroyed or lifted is passed over.
        if (!stone || !stone->GetCell())
            continue;
        std::vector<std::pair<Direction, Platform::Move>> moves;
        for (const Direction direction : {Direction::Forward, Direction::Backward, Direction::Left, Direction::Right}) {
            Platform::Move move = platform.CalculateMove(direction, *stone->GetCell(), true, true);
            if (move.target)
                moves.emplace_back(direction, std::move(move));
        }
        if (moves.empty())
            continue;
        // The upper bound is excluded, so three open moves give an index from 0 to 2; the check
        // above keeps the range from being empty.
        auto& [direction, move] = moves[static_cast<std::size_t>(Random::Range(0, static_cast<int>(moves.size())))];
        co_await platform.MoveBlock(direction, *stone, *move.target, move.blocksToPush.value_or(std::vector<Block*>{}));
        co_await Wait::Seconds(StonePause);
    }
}
