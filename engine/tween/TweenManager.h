#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"

class Object;

// Steps every tween in the engine's tween phase (after routines, before late work), in creation order.
// A tween made during a frame takes its first step in the next frame. Killed and finished tweens are
// dropped at the end of the step; a step in which no tween starts or ends allocates nothing.
class TweenManager : public EngineService {
public:
    TweenManager() = default;
    ~TweenManager() override;

    // The current engine's manager, made on first use.
    static TweenManager& Current();

    // Takes a freshly made tween into the manager and returns its handle.
    Tween Add(std::shared_ptr<TweenCore> core);

    void OnTweens(float delta) override;

    // Every tween whose target is this object (tweens inside sequences are the sequence's business).
    void Kill(const Object& target, bool complete);
    // Every tween with this id; returns how many.
    int Kill(const std::string& id, bool complete);
    bool IsTweening(const Object& target) const;
    // Some running tween that will end by itself (not an endless loop) animates a target that matches,
    // on its own or inside a sequence: a transition still under way.
    bool IsTransitioning(const std::function<bool(const Object&)>& matches) const;
    void KillAll(bool complete);
    // Tweens the manager still steps (not finished, not killed, not inside a sequence).
    std::size_t ActiveCount() const;
    // When a tween next does something by itself, in seconds of play (infinity: never).
    struct Wake {
        // The first tween that waits (in its delay, or a sequence between children) starts to move, or
        // one ends (its completion may start what waits on it).
        double event = std::numeric_limits<double>::infinity();
        // A snapping tween shows its next step.
        double step = std::numeric_limits<double>::infinity();
    };
    // Tweens that move now continuously are not counted: whether what they move shows is for the
    // picture to tell.
    Wake NextWake() const;
    // Tweens taken in since the manager was made.
    std::uint64_t AddedCount() const { return _added; }

private:
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    std::uint64_t _added = 0;
};
