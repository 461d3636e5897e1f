/*
 * Forwards each building call on a sequence handle to the SequenceCore behind it and returns the
 * same handle, so calls can be chained. Timeline stands in front of them all and throws on an
 * empty handle.
 */
#include "engine/tween/Sequence.h"

#include <stdexcept>

#include "engine/tween/SequenceCore.h"

SequenceCore& Sequence::Timeline() const
{
    if (!_core)
        throw std::logic_error("An empty sequence handle; make sequences with Tweens::Sequence()");
    // The cast is unchecked: the core given to the handle must really be a SequenceCore.
    return static_cast<SequenceCore&>(*_core);
}

Sequence& Sequence::Append(const Tween& tween)
{
    Timeline().Append(tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween)
{
    Timeline().Insert(time, tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    Timeline().Join(tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float interval)
{
    Timeline().AppendInterval(interval);
    return *this;
}

Sequence& Sequence::PrependInterval(float interval)
{
    Timeline().PrependInterval(interval);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback)
{
    Timeline().AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback callback)
{
    Timeline().InsertCallback(time, std::move(callback));
    return *this;
}
