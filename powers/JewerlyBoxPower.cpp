/*
 * Gathers the board's shards into the box on the voxel and runs the box's idle hop. The effect
 * launches one flight per shard without waiting for the previous one to end, then waits for all
 * flights together. Free collecting stays switched on from before the first launch until the
 * flights have settled. The idle sequence is separate, looping from Start until OnDestroy kills
 * it.
 */
#include "powers/JewerlyBoxPower.h"

#include <vector>

#include "board/Platform.h"
#include "content/skins/JewerlyBoxModel.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "feedback/SoundManager.h"
#include "pieces/Bonus.h"
#include "pieces/Voxel.h"
#include "util/IdleMotions.h"

void JewerlyBoxPower::BuildTemplate(GameObject& root)
{
    const JewerlyBoxModel::Parts parts = JewerlyBoxModel::Build(root);
    auto& power = root.AddComponent<JewerlyBoxPower>();
    power._origin = parts.origin;
    power._shakeClip = JewerlyBoxModel::ShakeClip();
}

Routine JewerlyBoxPower::SuperPowerRoutine()
{
    ::Voxel* voxel = Voxel();
    if (!voxel)
        co_return;
    voxel->StartFreeCollectingBonuses();
    const std::vector<Bonus*> shards = Platform::Instance().Bonuses();
    // References are kept because shards can be picked up during the waits between launches; each
    // one is checked again when its turn comes.
    std::vector<Ref<Bonus>> flying(shards.begin(), shards.end());
    std::vector<WaitHandle> flights;
    for (const Ref<Bonus>& reference : flying) {
        Bonus* shard = reference.Get();
        // Picked up already by the sweep, on the way of an earlier one.
        if (!shard || shard->Collected())
            continue;
        Transform& moving = shard->transform();
        const glm::vec3 start = moving.Position();
        const glm::vec3 end = transform().Position();
        ::Sequence flight = Tweens::Sequence();
        auto leg = [&moving](const glm::vec3& to) {
            return Tweens::Move(moving, to, FlightLegDuration).SetEase(Ease::Linear);
        };
        // Three linear legs of 0.2 s make a 0.6 s flight, and the ease on the whole sequence
        // shapes its speed. With launches 0.1 s apart, several shards are in the air at once.
        flight.Append(leg(start + glm::vec3(0.0f, FlightHeight, 0.0f)));
        flight.Append(leg(glm::vec3(end.x, end.y + FlightHeight, end.z)));
        flight.Append(leg(end));
        flight.SetEase(Ease::OutQuart);
        flights.push_back(flight.Handle());
        // A shard picked up in flight stops where it is.
        shard->Popping.Add([flight](Element&) mutable { flight.Kill(); });
        co_await Wait::Seconds(FlightDelay);
    }
    if (!flights.empty())
        co_await WaitSettled(std::move(flights));
    voxel->StopFreeCollectingBonuses();
}

void JewerlyBoxPower::Start()
{
    if (!_origin)
        return;
    // Inserts use absolute times, so the parts overlap: the box rises and squashes at 10.0 s,
    // shakes from 10.25 s to 10.75 s, then stretches back and lands by 11.55 s, where the loop
    // restarts.
    Transform& box = _origin->transform();
    _sequence = Tweens::Sequence();
    _sequence.Insert(IdleStart, Tweens::LocalMoveY(box, 0.5f, 0.25f).SetEase(Ease::OutExpo));
    _sequence.Insert(IdleStart, Tweens::ScaleY(box, 0.75f, 0.6f).SetEase(Ease::OutElastic));
    _sequence.Insert(IdleStart + 0.25f, Tweens::ShakeRotation(box, 0.5f, 5.0f, 20, 90.0f, false));
    _sequence.InsertCallback(IdleStart + 0.25f, [this] { StartRoutine(ShakeSoundRoutine()); });
    _sequence.Insert(IdleStart + 0.75f, Tweens::ScaleY(box, 1.0f, 0.6f).SetEase(Ease::OutElastic));
    _sequence.Insert(IdleStart + 0.75f, Tweens::LocalMoveY(box, 0.0f, 0.8f).SetEase(Ease::OutBounce));
    _sequence.SetLoops(-1).SetTarget(*this);
    IdleMotions::Current().HoldAndRest(_sequence);
}

// The four sounds start 0.3 s apart from first to last, which fits inside the 0.5 s shake.
Routine JewerlyBoxPower::ShakeSoundRoutine()
{
    for (int i = 0; i < ShakeSounds; ++i) {
        SoundManager::Instance().PlaySound(_shakeClip, ShakeSoundVolume);
        co_await Wait::Seconds(ShakeSoundGap);
    }
}

void JewerlyBoxPower::OnDestroy() { _sequence.Kill(); }
