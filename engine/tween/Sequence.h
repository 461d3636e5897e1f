#pragma once
#include <functional>

#include "engine/tween/Tween.h"

class SequenceCore;

// A timeline of tweens, intervals and callbacks, itself a tween (it can loop, be eased, be nested, be waited
// for). Made by Tweens::Sequence(); like any tween it takes its first step in the next frame.
//
// - A tween added to a sequence belongs to it: the manager no longer steps it, Kill on it is refused, and it
//   reads its start value only when the sequence's playhead first reaches it, so an appended move starts
//   from where the one before it ended. Add tweens in the frame they were made, before they step, with
//   their settings (delay, loops) already set; a tween belongs to one sequence only; endless ones are refused.
// - Within one step, children and callbacks are visited in the order of their times (in insertion order for
//   equal times), backwards while a yoyo loop plays backwards.
// - A callback runs once per loop, when the playhead first reaches its time.
// - SetEase maps the sequence's own time (a whole sequence eased out-bounce bounces once), not each child's;
//   a sequence's default curve is Linear. Loops: Restart (children back to their start values) or Yoyo.
// - When a child's target dies the whole sequence dies silently, so no callback runs on a missing object.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}

    // At the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // At this time from the sequence's start; the sequence grows if the tween ends later.
    Sequence& Insert(float time, const Tween& tween);
    // At the same time as the tween, callback or interval added last (at 0 if none).
    Sequence& Join(const Tween& tween);
    // Empty time at the end.
    Sequence& AppendInterval(float interval);
    // Empty time at the start: everything already added moves later.
    Sequence& PrependInterval(float interval);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float time, Callback callback);

    // The common settings, returning the sequence so that a chain can go on adding.
    Sequence& SetEase(Ease ease)
    {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart)
    {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& SetDelay(float delay)
    {
        Tween::SetDelay(delay);
        return *this;
    }
    Sequence& SetId(std::string id)
    {
        Tween::SetId(std::move(id));
        return *this;
    }
    Sequence& SetTarget(const Object& target)
    {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetTarget(const Transform& target)
    {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnComplete(Callback callback)
    {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(Callback callback)
    {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence& OnKill(Callback callback)
    {
        Tween::OnKill(std::move(callback));
        return *this;
    }
    Sequence& OnStepComplete(Callback callback)
    {
        Tween::OnStepComplete(std::move(callback));
        return *this;
    }

private:
    SequenceCore& Timeline() const;
};
