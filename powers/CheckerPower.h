#pragma once
#include <memory>

#include "engine/tween/Sequence.h"
#include "powers/SuperPower.h"

class AudioClip;
class GameObject;

// The draughts piece: on a hold the voxel jumps diagonally over a block onto the empty cell behind it,
// damaging the block, and goes on jumping for as long as it can. While worn, the piece now and then
// hops and lands with a knock.
class CheckerPower : public SuperPower {
public:
    static constexpr float JumpHeight = 1.0f;
    static constexpr float RiseDuration = 0.4f;
    static constexpr float AcrossDuration = 0.4f;
    static constexpr float DropDuration = 0.7f;
    static constexpr float FallSoundAt = 0.5f;
    static constexpr float FallVolume = 0.5f;
    static constexpr float IdleHopAt = 12.0f;
    static constexpr float IdleHopHeight = 0.5f;
    static constexpr float IdleRiseDuration = 0.25f;
    static constexpr float IdleFallAt = 12.25f;
    static constexpr float IdleFallDuration = 0.6f;
    static constexpr float IdleSoundAt = 12.35f;
    static constexpr float IdleVolume = 0.2f;
    static constexpr float IdleLength = 12.85f;

    static void BuildTemplate(GameObject& root);

protected:
    Routine SuperPowerRoutine() override;
    void Start() override;
    void OnDestroy() override;

private:
    // One pass over the four diagonals in random order; true when it made a jump.
    Routine PassRoutine(bool& jumped);

    ::Sequence _sequence;
    std::shared_ptr<AudioClip> _fallClip;
    Tween _jump;
};
