#include "powers/SurprisePower.h"

#include <algorithm>
#include <vector>

#include "board/Platform.h"
#include "content/skins/SurpriseModel.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "pieces/BombBlock.h"
#include "pieces/DestroyableBlock.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"
#include "util/RandomExtensions.h"
#include "util/SequenceExtensions.h"

namespace {
// The first block of that kind, other than `except`, in a fresh random order of the board's blocks.
DestroyableBlock* RandomOfKind(BlockType kind, const DestroyableBlock* except = nullptr)
{
    const std::vector<DestroyableBlock*> blocks = Platform::Instance().Blocks();
    for (DestroyableBlock* block : SequenceExtensions::Shuffled(blocks).ToList())
        if (block->Type() == kind && block != except)
            return block;
    return nullptr;
}
}

void SurprisePower::BuildTemplate(GameObject& root)
{
    const SurpriseModel::Parts parts = SurpriseModel::Build(root);
    auto& power = root.AddComponent<SurprisePower>();
    power._origin = parts.origin;
    power._bow = parts.bow;
}

Routine SurprisePower::SuperPowerRoutine()
{
    Platform& platform = Platform::Instance();
    std::array<float, 3> weights = GiftWeights;
    const int gift = RandomExtensions::Probability(weights);
    _lastGift = gift;

    // The gift spaces its pops and detonations 0.2 s apart; it ends only once they have all run out, since
    // a blast still running when the board rebuilds or the voxel moves would break blocks that are being
    // moved and leave cells naming blocks the board no longer lists.
    std::vector<WaitHandle> started;
    DestroyableBlock* first = RandomOfKind(BlockType::Simple);
    if (first) {
        started.push_back(first->TakeDamage());
        co_await Wait::Seconds(StepDelay);
    }
    if (gift < 1) {
        co_await WaitSettled(std::move(started));
        co_return;
    }
    if (DestroyableBlock* second = RandomOfKind(BlockType::Simple, first)) {
        started.push_back(second->TakeDamage());
        co_await Wait::Seconds(StepDelay);
    }
    DestroyableBlock* bomb = RandomOfKind(BlockType::Bomb);
    if (bomb) {
        started.push_back(platform.DetonateBomb(static_cast<BombBlock&>(*bomb)));
        co_await Wait::Seconds(StepDelay);
    }
    if (gift < 2) {
        co_await WaitSettled(std::move(started));
        co_return;
    }
    if (DestroyableBlock* other = RandomOfKind(BlockType::Bomb, bomb)) {
        started.push_back(platform.DetonateBomb(static_cast<BombBlock&>(*other)));
        co_await Wait::Seconds(StepDelay);
    }
    std::vector<Ref<DestroyableBlock>> stones;
    for (DestroyableBlock* block : SequenceExtensions::Shuffled(platform.Blocks()).ToList())
        if (block->Type() == BlockType::Stone && stones.size() < 2)
            stones.emplace_back(block);
    for (const Ref<DestroyableBlock>& stone : stones) {
        // A blast may have broken it in the meantime: a popping stone has left the board's list, and a
        // second pop of it would leave a second shard and undo the board's links.
        const std::vector<DestroyableBlock*>& standing = platform.Blocks();
        if (!stone || std::find(standing.begin(), standing.end(), stone.Get()) == standing.end())
            continue;
        started.push_back(stone->TakeDamage());
        co_await Wait::Seconds(StepDelay);
    }
    co_await WaitSettled(std::move(started));
}

void SurprisePower::Start()
{
    if (_origin && _bow)
        StartRoutine(IdleRoutine());
}

Routine SurprisePower::IdleRoutine()
{
    Transform& origin = _origin->transform();
    while (true) {
        co_await Wait::Seconds(static_cast<float>(Random::Looks().Range(IdleWaitMin, IdleWaitMax)));
        // Not under a covering screen, nor on a game left alone: the flourish waits for the player.
        if (!IdleMotions::Current().MayFlourish(Time::TimeAsDouble())) {
            co_await IdleMotions::Current().UntilMayFlourish(Time::TimeAsDouble());
            continue;
        }
        _sequence = Tweens::Sequence();
        _sequence.Append(Tweens::LocalMoveY(origin, LiftY, _moveDuration).SetEase(Ease::InOutQuad));
        _sequence.Insert(_moveDuration, Tweens::ShakeRotation(origin, _shakeDuration, _rotationShakeStrenght,
                                                              _rotationShakeVibrato, 90.0f, false));
        _sequence.Insert(_moveDuration, Tweens::ShakePosition(_bow->transform(), _shakeDuration, _bowShakeStrenght,
                                                              _bowShakeVibrato, 90.0f, false, false));
        _sequence.Append(
            Tweens::LocalMoveY(origin, SurpriseModel::OriginRestY, _moveDuration).SetEase(Ease::OutBounce));
        for (int k = 1; k <= 4; ++k)
            _sequence.InsertCallback(_moveDuration + static_cast<float>(k) * _shakeDuration / 4.0f,
                                     [] { SoundManager::Instance().PlaySurpriceSound(); });
        _sequence.SetTarget(*this);
        co_await _sequence;
    }
}

void SurprisePower::OnDestroy() { _sequence.Kill(); }
