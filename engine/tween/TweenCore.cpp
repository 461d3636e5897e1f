/*
 * Turns played time into a loop and an eased fraction and hands both to the subclass through
 * Apply. A manager's Step and a sequence's SequenceGoto both lead to Goto, which walks over the
 * loop ends in between, shows the value and runs the callbacks. EnsureStarted has to come before
 * the first Apply, because Startup captures the start value. Callbacks may kill the tween, so
 * Halted() is asked again after they run; once killed or completed, a tween stays so. On its own a
 * tween ends in Finish, while a child stays replayable until its sequence calls EndInSequence.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/tween/SequenceCore.h"

TweenCore::TweenCore(float duration)
    : _duration(std::max(0.0f, duration)), _completion(WaitHandle::Pending()), _createdFrame(Time::FrameCount())
{
}

TweenCore::~TweenCore() = default;

double TweenCore::FullDuration() const
{
    if (_loops < 0)
        return std::numeric_limits<double>::infinity();
    return _duration * _loops;
}

double TweenCore::Elapsed(bool includeLoops) const
{
    if (includeLoops || _duration <= 0.0)
        return _time;
    // With 0.25 s loops, a playhead at 0.6 in loop 2 gives 0.1. The playhead may sit a hair before
    // the loop it was counted into, hence the floor at zero.
    return std::max(0.0, _time - static_cast<double>(_loop) * _duration);
}

void TweenCore::SetLoops(int loops, LoopType type)
{
    if (type == LoopType::Incremental && !SupportsIncremental())
        throw std::invalid_argument("Incremental loops need a tween of one value");
    // Any negative count means endless and is stored as -1; zero becomes one loop.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = type;
}

void TweenCore::SetTarget(const Object& target)
{
    _target = &target;
    // The raw pointer is followed only while this token reads true, so it may dangle once the
    // object is gone.
    _targetAlive = target.LifeToken();
}

void TweenCore::ReleaseCallbacks()
{
    _onComplete = nullptr;
    _onUpdate = nullptr;
    _onKill = nullptr;
    _onStepComplete = nullptr;
}

bool TweenCore::TargetsAlive() const { return !_targetAlive || *_targetAlive; }

void TweenCore::VisitTargets(const std::function<void(const Object&)>& visit) const
{
    if (_target && _targetAlive && *_targetAlive)
        visit(*_target);
}

TweenCore& TweenCore::Root()
{
    TweenCore* root = this;
    while (root->_sequence)
        root = root->_sequence;
    return *root;
}

void TweenCore::Step(double delta)
{
    if (Halted() || _paused)
        return;
    if (!TargetsAlive()) {
        DieSilently();
        return;
    }
    if (_delayElapsed < _delay) {
        _delayElapsed += delta;
        // A delay within Epsilon of its end counts as over; the max below then keeps the leftover
        // from going negative. With a 0.1 s delay, 0.09 already waited and a delta of 0.03, the
        // tween starts with 0.02.
        if (_delayElapsed + Time::Epsilon < _delay)
            return;
        // What the frame had left after the delay is the tween's first time.
        delta = std::max(0.0, _delayElapsed - _delay);
        _delayElapsed = _delay;
    }
    EnsureStarted();
    Goto(_time + delta);
}

double TweenCore::SecondsUntilMove() const
{
    if (Halted() || _paused)
        return std::numeric_limits<double>::infinity();
    if (_delayElapsed + Time::Epsilon < _delay)
        return _delay - _delayElapsed;
    if (_snapping <= 0.0 || !_started)
        return 0.0;
    return SecondsUntilNextStep();
}

double TweenCore::SecondsUntilNextStep() const
{
    // The value is a pure function of the playhead, so the next step is found by looking ahead: in
    // small strides first, then narrowed down between the last stride that showed the same and the first
    // that did not. Past the look-ahead the question is simply asked again.
    constexpr double Stride = 1.0 / 480.0;
    constexpr double LookAhead = 0.5;
    const double last = std::min(FullDuration(), _time + LookAhead);
    // Asks the subclass whether the value at that time would look like the one on show, without
    // applying anything.
    const auto same = [this](double time) {
        const Place place = PlaceAt(time);
        return ShowsSameAs(place.loop, EasedAt(place.loop, place.fraction));
    };
    double before = _time;
    for (int stride = 1;; ++stride) {
        const double at = std::min(_time + stride * Stride, last);
        if (!same(at)) {
            double low = before;
            double high = at;
            // Sixteen halvings narrow a 1/480 s stride to about 0.03 microseconds. The upper bound
            // is returned because it is known to look different, so a wake at that time finds the
            // change.
            for (int i = 0; i < 16; ++i) {
                const double middle = 0.5 * (low + high);
                (same(middle) ? low : high) = middle;
            }
            return std::max(0.0, high - _time);
        }
        if (at >= last)
            return std::max(0.0, last - _time);
        before = at;
    }
}

double TweenCore::SecondsUntilEnd() const
{
    constexpr double Never = std::numeric_limits<double>::infinity();
    if (Halted() || _paused)
        return Never;
    const double delayLeft = std::max(0.0, static_cast<double>(_delay) - _delayElapsed);
    if (_loops >= 0)
        return delayLeft + std::max(0.0, FullDuration() - _time);
    // An endless tween never ends by itself, so only a step callback gives it a moment worth
    // waking for. Loops of no length have no such moment.
    if (!_onStepComplete || _duration <= 0.0)
        return Never;
    return delayLeft + std::max(0.0, static_cast<double>(_loop + 1) * _duration - _time);
}

void TweenCore::EnsureStarted()
{
    if (_started)
        return;
    _started = true;
    Startup();
}

double TweenCore::EasedAt(std::int64_t loop, double fraction) const
{
    // Yoyo mirrors the time, not the eased value: a quarter into loop 1 the curve is read at 0.75,
    // so the way back retraces the way out.
    const bool backwards = _loopType == LoopType::Yoyo && loop % 2 == 1;
    const double t = backwards ? 1.0 - fraction : fraction;
    return _ease == Ease::Linear ? t : static_cast<double>(Evaluate(_ease, static_cast<float>(t)));
}

void TweenCore::ApplyFraction(std::int64_t loop, double fraction) { Apply(loop, EasedAt(loop, fraction)); }

TweenCore::Place TweenCore::PlaceAt(double time) const
{
    Place place;
    const double full = FullDuration();
    if (time + Time::Epsilon >= full) {
        time = full;
        place.atEnd = true;
    }
    place.time = std::max(0.0, time);
    if (place.atEnd) {
        // The end belongs to the last loop at fraction 1, not to a new loop at fraction 0: two
        // loops of 0.5 s at time 1.0 give loop 1. An endless tween of no length gets neither
        // branch and keeps loop 0 at fraction 1.
        place.loop = std::max(1, _loops) - 1;
    } else if (_duration > 0.0) {
        // A playhead a hair short of a loop's end belongs to the next loop.
        const double tolerance = std::min(Time::Epsilon, _duration * 1e-3);
        place.loop = static_cast<std::int64_t>(std::floor((place.time + tolerance) / _duration));
        place.fraction = std::clamp((place.time - static_cast<double>(place.loop) * _duration) / _duration, 0.0, 1.0);
    }
    return place;
}

void TweenCore::Goto(double target)
{
    const Place place = PlaceAt(target);
    const double time = place.time;
    const std::int64_t loop = place.loop;
    const double fraction = place.fraction;
    const bool atEnd = place.atEnd;

    const bool forward = time >= _time;
    // A long step finishes each loop it passes. From 0.2 to 0.6 with 0.25 s loops, it shows the
    // ends of loops 0 and 1, calls OnStepComplete for both, then shows loop 2 at fraction 0.4.
    while (forward && _loop < loop) {
        ApplyFraction(_loop, 1.0);
        if (Halted())
            return;
        ++_loop;
        if (_onStepComplete)
            _onStepComplete();
        if (Halted())
            return;
    }
    // Going back passes through the loop starts in reverse order and calls no OnStepComplete.
    while (!forward && _loop > loop) {
        ApplyFraction(_loop, 0.0);
        if (Halted())
            return;
        --_loop;
    }
    _time = time;
    _appliedOnce = true;
    ApplyFraction(loop, fraction);
    if (Halted())
        return;
    if (_onUpdate)
        _onUpdate();
    if (Halted())
        return;
    if (!atEnd) {
        _passComplete = false;
        return;
    }
    // The end is reported once per pass, even if the playhead is set there again. Moving off the
    // end or rewinding arms it again.
    if (_passComplete)
        return;
    _passComplete = true;
    if (_onStepComplete)
        _onStepComplete();
    if (!Halted())
        ReachedEnd();
}

void TweenCore::ReachedEnd()
{
    if (_sequence) {
        // A child completes each time its sequence plays it through; its handle completes the first time.
        _completion.Complete();
        if (_onComplete)
            _onComplete();
        // _completed stays false here, so the sequence can still rewind the child and play it
        // again.
        return;
    }
    Finish();
}

void TweenCore::Finish()
{
    // Set before any callback runs, so a Kill from inside OnComplete or OnKill returns at once
    // instead of ending the tween twice.
    _completed = true;
    _completion.Complete();
    if (_onComplete)
        _onComplete();
    EndChildren(true);
    if (_onKill)
        _onKill();
}

void TweenCore::StopHandle()
{
    // The manager's stopper calls Kill, so it is taken off before the handle is stopped.
    _completion.SetStopper(nullptr);
    _completion.Stop();
}

void TweenCore::Kill(bool complete)
{
    if (Halted())
        return;
    if (_sequence) {
        Log::Error("A tween inside a sequence is run by its sequence; kill the sequence instead");
        return;
    }
    if (complete && TargetsAlive()) {
        EnsureStarted();
        if (_loops >= 0) {
            // Jumps over whatever is left of the delay and passes the remaining loops, so their
            // OnStepComplete calls still come. Goto finishes the tween when it arrives.
            Goto(FullDuration());
            return;
        }
        // Endless: the end of the loop it is in.
        ApplyFraction(_loop, 1.0);
        if (Halted())
            return;
        if (_onStepComplete)
            _onStepComplete();
        if (!Halted())
            Finish();
        return;
    }
    // A dead target wins over complete: no value is written and no callback runs.
    if (!TargetsAlive()) {
        DieSilently();
        return;
    }
    _killed = true;
    StopHandle();
    EndChildren(true);
    if (_onKill)
        _onKill();
}

void TweenCore::DieSilently()
{
    if (Halted())
        return;
    _killed = true;
    StopHandle();
    EndChildren(false);
}

void TweenCore::SequenceGoto(double time)
{
    if (time < 0.0) {
        // Before its place in the sequence: back to the start if it had moved.
        if (_started && _time > 0.0)
            Goto(0.0);
        return;
    }
    EnsureStarted();
    time = std::min(time, FullDuration());
    // Unchanged: leave the property alone, a later child may be animating it.
    if (_appliedOnce && time == _time)
        return;
    Goto(time);
}

void TweenCore::Rewind()
{
    if (!_started)
        return;
    // The playhead is reset directly rather than through Goto, so a rewind calls no OnUpdate. The
    // captured start value is kept, as _started stays set.
    _loop = 0;
    _time = 0.0;
    _passComplete = false;
    RewindValue();
}

void TweenCore::EndInSequence(bool completed, bool callOnKill)
{
    if (Halted())
        return;
    // OnComplete is not called here; for a child that happens in ReachedEnd, at the end of each
    // pass.
    if (completed) {
        _completed = true;
        _completion.Complete();
    } else {
        _killed = true;
        StopHandle();
    }
    EndChildren(callOnKill);
    if (callOnKill && _onKill)
        _onKill();
}
