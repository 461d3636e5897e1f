#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/WaitHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenCore.h"

class Object;
class Transform;

// A handle to a running tween (or sequence, or shake): cheap to copy, every copy sees the same tween.
// Made by the factories in Tweens; the tween has started when the factory returns, and the handle stays
// safe to use after the tween has ended (it then reports inactive and ignores control calls).
//
// Timing rule: a tween made during frame F takes its first step in frame F + 1's tween step. That first
// step reads the start value from the property and already advances the tween by the frame's delta, so
// at 1/60 s a 0.25 s tween made in frame F shows its end value in the tween step of frame F + 15, and a
// routine waiting on it resumes in the routine step of frame F + 16 (routines step before tweens).
// From values are the exception: they are written to the property at once, inside From().
//
// Settings are chained: Tweens::LocalMoveY(t, 5.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).
// Set them before the first step (in the frame the tween is made); a tween that goes into a sequence must
// be set up before it is added.
//
// Waiting: co_await a Tween inside a Routine; the wait ends when the tween completes. A tween that is
// killed without completing, or whose target dies, stops its handle: whatever waits on it never resumes.
class Tween {
public:
    using Callback = std::function<void()>;

    // An empty handle: inactive, and waiting on it lasts one frame.
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    // The curve over each loop; OutQuad unless set (sequences and shakes: Linear).
    Tween& SetEase(Ease ease);
    // count loops in all, -1 for endless. Yoyo plays every other loop backwards with the same curve;
    // Incremental starts each loop where the last ended (not on sequences).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Game seconds before the first step reads the start value; counted once, not per loop.
    Tween& SetDelay(float delay);
    // The end value is an offset from the start value read at the first step.
    Tween& SetRelative(bool relative = true);
    // Swaps the ends: the given end value becomes the start and the property's current value the end.
    // The start is written to the property at once. With SetRelative (called first) the start is the
    // current value plus the given one.
    Tween& From();
    // An explicit start value, written to the property at once; the end stays as given. Rotation tweens
    // take Euler degrees (glm::vec3). Sequences and shakes have no from value (std::logic_error).
    Tween& From(const TweenValue& start);
    // Shows the value in whole steps of this size from its start, the ends exactly (floats and float
    // vectors; 0: continuously). A slow drift snapped to one screen pixel changes the picture only when
    // it moves a pixel, and the window can sleep until the next step is due.
    Tween& SetSnapping(float step);
    // A tag for Tweens::Kill(id).
    Tween& SetId(std::string id);
    // The object whose death kills this tween silently and that Tweens::Kill(target) finds. The
    // factories that animate a transform set its game object already.
    Tween& SetTarget(const Object& target);
    Tween& SetTarget(const Transform& target);

    // Once, when the tween ends by itself or through Complete() / Kill(true); after the last value.
    Tween& OnComplete(Callback callback);
    // After every step that wrote a value.
    Tween& OnUpdate(Callback callback);
    // When the tween stops for good, completed or killed (not when its target dies).
    Tween& OnKill(Callback callback);
    // At the end of every loop, the last one included (before OnComplete).
    Tween& OnStepComplete(Callback callback);

    // Stops the tween where it is; with complete, jumps to the end first and calls OnComplete.
    // A tween inside a sequence is run by its sequence: these calls log an error and do nothing.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Holds the tween where it is (time does not pass for it) until Play().
    void Pause();
    void Play();

    // Neither completed nor killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop, or all loops when includeLoops (infinity when endless); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    // Game seconds played since the delay ended, of all loops or of the current one.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    const std::string& Id() const;

    // Completes when the tween completes; stopped when it is killed without completing or its target dies.
    WaitHandle Handle() const;
    operator WaitHandle() const { return Handle(); }

    explicit operator bool() const { return _core != nullptr; }
    bool operator==(const Tween& other) const { return _core == other._core; }
    const std::shared_ptr<TweenCore>& Core() const { return _core; }

protected:
    std::shared_ptr<TweenCore> _core;
};
