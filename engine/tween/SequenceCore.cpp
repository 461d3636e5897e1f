/*
 * Plays child tweens and callbacks along one timeline. Building calls fill a list of entries
 * sorted by start time and stretch _duration; CheckOpen ends that phase once the sequence starts.
 * Apply then turns the eased fraction into a playhead time and walks there from _position,
 * stopping at each entry boundary, where Visit moves the children and runs callbacks. _appliedLoop
 * and each entry's firedLoop tell one loop from the next.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"

SequenceCore::SequenceCore() : TweenCore(0.0f) { _ease = Ease::Linear; }

SequenceCore::~SequenceCore() = default;

void SequenceCore::CheckOpen() const
{
    if (IsStarted() || !IsActive())
        throw std::logic_error("A sequence can not change once it has started");
}

void SequenceCore::Add(Entry entry)
{
    // upper_bound lands after entries of equal time, which keeps them in insertion order.
    auto at = std::upper_bound(_entries.begin(), _entries.end(), entry.time,
                               [](double time, const Entry& other) { return time < other.time; });
    _entries.insert(at, std::move(entry));
}

void SequenceCore::Insert(double time, const std::shared_ptr<TweenCore>& tween)
{
    CheckOpen();
    if (!tween || tween.get() == this)
        throw std::invalid_argument("A sequence needs a tween to add");
    if (tween->InSequence() || tween->IsStarted() || !tween->IsActive())
        throw std::logic_error("A tween joins one sequence only, before it starts");
    if (tween->loops() < 0)
        throw std::invalid_argument("An endless tween can not be part of a sequence");
    tween->SetSequence(this);
    // The child's delay becomes part of its place on the timeline. Inserted at 1 with delay 0.5
    // and a full duration of 2, it occupies 1.5 to 3.5, while _lastTime stays 1, so a joined tween
    // counts its own delay from 1.
    const double start = std::max(0.0, time) + tween->delay();
    _duration = std::max(_duration, start + tween->FullDuration());
    _lastTime = std::max(0.0, time);
    Add({start, start + tween->FullDuration(), tween, nullptr});
}

void SequenceCore::InsertCallback(double time, Callback callback)
{
    CheckOpen();
    time = std::max(0.0, time);
    _duration = std::max(_duration, time);
    _lastTime = time;
    Add({time, time, nullptr, std::move(callback)});
}

void SequenceCore::AppendInterval(double interval)
{
    CheckOpen();
    // Taken before the duration grows, so a Join after this starts together with the interval, not
    // after it.
    _lastTime = _duration;
    _duration += std::max(0.0, interval);
}

void SequenceCore::PrependInterval(double interval)
{
    CheckOpen();
    interval = std::max(0.0, interval);
    // Every entry shifts by the same amount, so the list stays sorted.
    for (Entry& entry : _entries) {
        entry.time += interval;
        entry.end += interval;
    }
    _duration += interval;
    _lastTime = 0.0;
}

void SequenceCore::SetFrom(const TweenValue*) { throw std::logic_error("A sequence has no from value"); }

void SequenceCore::ReleaseCallbacks()
{
    TweenCore::ReleaseCallbacks();
    for (Entry& entry : _entries) {
        entry.callback = nullptr;
        if (entry.tween)
            entry.tween->ReleaseCallbacks();
    }
}

bool SequenceCore::TargetsAlive() const
{
    if (!TweenCore::TargetsAlive())
        return false;
    // One child with a dead target is enough to fail the whole sequence; a nested sequence checks
    // its own children in the same way.
    for (const Entry& entry : _entries)
        if (entry.tween && !entry.tween->TargetsAlive())
            return false;
    return true;
}

double SequenceCore::SecondsUntilMove() const
{
    const double own = TweenCore::SecondsUntilMove();
    // The gap is measured only for linear, non-yoyo play, where timeline time runs forward evenly.
    // Otherwise the base answer stands.
    if (own != 0.0 || _loopType == LoopType::Yoyo || _ease != Ease::Linear)
        return own;
    const double at = _position;
    // Starts from the loop's end and is lowered by whatever comes sooner. At position 1 with the
    // next entry at 3 and a duration of 5, the answer is 2; a nested sequence playing now that
    // moves in 0.5 lowers it to 0.5.
    double next = _duration;
    for (const Entry& entry : _entries) {
        if (entry.tween && entry.time <= at + Time::Epsilon && at + Time::Epsilon < entry.end) {
            // A child that is playing moves now, unless it is a sequence between children of its own.
            const double child = entry.tween->SecondsUntilMove();
            if (child <= 0.0)
                return 0.0;
            next = std::min(next, at + child);
        } else if (entry.time > at + Time::Epsilon) {
            next = std::min(next, entry.time);
        }
    }
    return std::max(0.0, next - at);
}

void SequenceCore::VisitTargets(const std::function<void(const Object&)>& visit) const
{
    TweenCore::VisitTargets(visit);
    for (const Entry& entry : _entries)
        if (entry.tween)
            entry.tween->VisitTargets(visit);
}

void SequenceCore::Apply(std::int64_t loop, double eased)
{
    const double time = eased * _duration;
    if (loop != _appliedLoop) {
        // Only Restart puts the children back. A yoyo loop carries on from where the playhead
        // stands, and the first loop has nothing to undo.
        if (_appliedLoop >= 0 && _loopType == LoopType::Restart) {
            RewindEntries();
            _position = 0.0;
        }
        _appliedLoop = loop;
    }
    const bool forward = time >= _position;
    // A long step is cut at every start and end it passes, so that callbacks and completions inside
    // it run in the order of their times.
    double at = _position;
    for (;;) {
        // Going from 0.5 to 2.5 past a child at 1 to 2 visits 1, 2 and 2.5. Without a boundary in
        // between, NextBoundary returns time itself, so the exact comparison below ends the walk.
        const double next = NextBoundary(at, time, forward);
        _position = next;
        Visit(next, loop, forward);
        // A callback may have stopped the sequence during Visit, so nothing further may be shown.
        if (Halted() || next == time)
            return;
        at = next;
    }
}

double SequenceCore::NextBoundary(double from, double to, bool forward) const
{
    double next = to;
    for (const Entry& entry : _entries) {
        for (const double boundary : {entry.time, entry.end}) {
            // Strict on both sides: a boundary equal to from is skipped, which guarantees that
            // Apply advances, and shared boundaries count once.
            if (forward ? (boundary > from && boundary < next) : (boundary < from && boundary > next))
                next = boundary;
        }
    }
    return next;
}

// Each step goes through all the entries, not just those under the playhead, so a child is also
// given times before its start (negative) or past its end.
void SequenceCore::Visit(double time, std::int64_t loop, bool forward)
{
    const std::size_t count = _entries.size();
    for (std::size_t k = 0; k < count; ++k) {
        Entry& entry = _entries[forward ? k : count - 1 - k];
        if (entry.tween) {
            // A callback earlier in this step may have freed a child's object.
            if (!entry.tween->TargetsAlive()) {
                // Ends the outermost sequence, not just this one, since a nested sequence can not
                // die alone.
                Root().DieSilently();
                return;
            }
            entry.tween->SequenceGoto(time - entry.time);
        } else if (entry.firedLoop != loop &&
                   (forward ? time + Time::Epsilon >= entry.time : time <= entry.time + Time::Epsilon)) {
            // Marked before the call, so the callback counts as run for this loop whatever it
            // does.
            entry.firedLoop = loop;
            if (entry.callback)
                entry.callback();
        }
        if (Halted())
            return;
    }
}

void SequenceCore::RewindEntries()
{
    // Last to first, so that when several children move the same object, the earliest one's start
    // value is written last and stays.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->tween)
            it->tween->Rewind();
        it->firedLoop = -1;
    }
}

void SequenceCore::RewindValue()
{
    RewindEntries();
    // Makes the next Apply count as the first, so it does not rewind a second time.
    _appliedLoop = -1;
    _position = 0.0;
}

void SequenceCore::EndChildren(bool callOnKill)
{
    for (Entry& entry : _entries)
        if (entry.tween)
            entry.tween->EndInSequence(IsComplete(), callOnKill);
}
