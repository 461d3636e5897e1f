#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <variant>

#include "engine/routine/WaitHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

class Object;
class SequenceCore;

// A start value given to From(value): the tween's own value type (a float tween also takes an int).
using TweenValue = std::variant<float, int, glm::vec2, glm::vec3, glm::vec4, glm::quat>;

// The shared state behind a Tween handle: settings, the playhead, callbacks and the completion handle.
// Subclasses say how start values are captured and how a value is applied; the timeline (delay, loops,
// easing, callbacks, completion) lives here. Game code uses Tween, Sequence and Tweens, not this class.
//
// Time: the playhead is the time since the delay ended, in double precision, loops included. The value
// shown is a pure function of it, and whatever a frame leaves over past a loop's end is the next loop's
// start, so nothing drifts. A playhead within Time::Epsilon of the end counts as the end.
class TweenCore {
public:
    using Callback = std::function<void()>;

    explicit TweenCore(float duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // One manager step: the delay first, then the playhead moves on by what is left of delta.
    void Step(double delta);
    // Killed: stops at once, no OnComplete; the handle is stopped. With complete: jumps to the end (of the
    // current loop when endless), calls OnComplete, completes the handle. OnKill runs in both cases.
    void Kill(bool complete);
    // The target is gone: stops without any callback; the handle is stopped.
    void DieSilently();

    // A sequence moves a child's playhead to this time (measured from the child's place in the sequence).
    void SequenceGoto(double time);
    // A restarting sequence puts its children back to their start values, last child first.
    void Rewind();
    // The sequence it belongs to ended (completed or not): so does this child.
    void EndInSequence(bool completed, bool callOnKill);

    // Drops the callbacks of an ended tween, so that a callback holding a handle to its own tween does not
    // keep it alive for ever. Called by the manager outside any callback.
    virtual void ReleaseCallbacks();

    // Every target this tween animates is still alive (a sequence asks its children too).
    virtual bool TargetsAlive() const;
    // Calls visit with every live target this tween animates (a sequence visits its children's too).
    virtual void VisitTargets(const std::function<void(const Object&)>& visit) const;
    virtual bool IsSequence() const { return false; }
    virtual void SetFrom(const TweenValue* value) = 0;

    bool IsActive() const { return !_killed && !_completed; }
    bool IsComplete() const { return _completed; }
    bool IsKilled() const { return _killed; }
    bool IsPaused() const { return _paused; }
    bool IsStarted() const { return _started; }
    bool InSequence() const { return _sequence != nullptr; }
    // Made during this frame: the manager leaves it for the next one.
    std::uint64_t CreatedFrame() const { return _createdFrame; }

    // Seconds of play until this tween next moves what it animates: 0 while it moves, what is left of
    // its delay before it starts, for a sequence between its children the time to the next one, for a
    // snapping tween the time until it shows its next step (at most a look-ahead of half a second);
    // infinity when paused or ended.
    virtual double SecondsUntilMove() const;
    // Seconds of play until it ends by itself (its delay included), or until the end of the current
    // loop of an endless one that calls back at every loop's end; infinity when neither comes.
    double SecondsUntilEnd() const;
    // The value is shown in whole steps of this size from the start (0: continuously): a slow motion
    // then changes the picture only now and then, and each change comes at a time known in advance.
    void SetSnapping(double step) { _snapping = step > 0.0 ? step : 0.0; }
    double Snapping() const { return _snapping; }

    // Loops included, delay excluded; infinity for endless loops.
    double FullDuration() const;
    double Elapsed(bool includeLoops) const;
    std::int64_t CompletedLoops() const { return _loop; }

    double duration() const { return _duration; }
    float delay() const { return _delay; }
    int loops() const { return _loops; }

    void SetEase(Ease ease) { _ease = ease; }
    void SetLoops(int loops, LoopType type);
    void SetDelay(float delay) { _delay = delay; }
    void SetRelative(bool relative) { _relative = relative; }
    void SetId(std::string id) { _id = std::move(id); }
    const std::string& Id() const { return _id; }
    void SetTarget(const Object& target);
    const Object* Target() const { return _target; }
    void SetPaused(bool paused) { _paused = paused; }
    void SetOnComplete(Callback callback) { _onComplete = std::move(callback); }
    void SetOnUpdate(Callback callback) { _onUpdate = std::move(callback); }
    void SetOnKill(Callback callback) { _onKill = std::move(callback); }
    void SetOnStepComplete(Callback callback) { _onStepComplete = std::move(callback); }
    const WaitHandle& Completion() const { return _completion; }
    void SetSequence(SequenceCore* sequence) { _sequence = sequence; }
    // The outermost sequence this tween is part of (itself when it is on its own).
    TweenCore& Root();

protected:
    // Called once, at the first step after the delay (or when a sequence first reaches the tween):
    // reads the start value from the property unless From fixed it already.
    virtual void Startup() = 0;
    // Shows the value of this loop at this eased fraction (0 start, 1 end; Back and Elastic go beyond).
    virtual void Apply(std::int64_t loop, double eased) = 0;
    virtual bool SupportsIncremental() const { return true; }
    // The tween ended or was killed: a sequence ends its children too.
    virtual void EndChildren(bool callOnKill) { (void)callOnKill; }
    // Shows the start again after a rewind (a sequence rewinds its children instead).
    virtual void RewindValue() { ApplyFraction(0, 0.0); }

    // A snapping tween: whether the value at this loop and eased fraction shows as the one shown last.
    virtual bool ShowsSameAs(std::int64_t loop, double eased) const
    {
        (void)loop;
        (void)eased;
        return false;
    }

    bool Halted() const { return _killed || _completed; }
    void ApplyFraction(std::int64_t loop, double fraction);
    double EasedAt(std::int64_t loop, double fraction) const;

    double _duration;
    float _delay = 0.0f;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    bool _relative = false;
    double _snapping = 0.0;

private:
    // Where a playhead falls: the loop, the fraction of it, and whether it is the end of the whole tween.
    struct Place {
        double time = 0.0;
        std::int64_t loop = 0;
        double fraction = 1.0;
        bool atEnd = false;
    };
    Place PlaceAt(double time) const;
    double SecondsUntilNextStep() const;
    void Goto(double time);
    void ReachedEnd();
    void Finish();
    void StopHandle();
    void EnsureStarted();

    std::string _id;
    const Object* _target = nullptr;
    std::shared_ptr<bool> _targetAlive;
    Callback _onComplete;
    Callback _onUpdate;
    Callback _onKill;
    Callback _onStepComplete;
    WaitHandle _completion;
    SequenceCore* _sequence = nullptr;
    std::uint64_t _createdFrame;

    double _delayElapsed = 0.0;
    double _time = 0.0;
    std::int64_t _loop = 0;
    bool _started = false;
    bool _appliedOnce = false;
    bool _passComplete = false;
    bool _killed = false;
    bool _completed = false;
    bool _paused = false;
};
