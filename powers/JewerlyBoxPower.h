#pragma once
#include <memory>

#include "engine/tween/Sequence.h"
#include "powers/SuperPower.h"

class AudioClip;
class GameObject;

// Calls every shard on the board: one after another, 0.1 s apart, they fly up, across and down into
// the box on the voxel, which picks them up as they arrive. Every ten seconds the box hops and rattles.
class JewerlyBoxPower : public SuperPower {
public:
    static constexpr float FlightDelay = 0.1f;
    static constexpr float FlightLegDuration = 0.2f;
    static constexpr float FlightHeight = 2.0f;
    static constexpr float IdleStart = 10.0f;
    static constexpr int ShakeSounds = 4;
    static constexpr float ShakeSoundVolume = 0.2f;
    static constexpr float ShakeSoundGap = 0.1f;

    static void BuildTemplate(GameObject& root);

    GameObject* Origin() const { return _origin; }

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine ShakeSoundRoutine();

    GameObject* _origin = nullptr;
    ::Sequence _sequence;
    std::shared_ptr<AudioClip> _shakeClip;
};
