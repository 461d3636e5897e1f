#pragma once
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

// The answer of a game service that a routine waits for. The service may answer late or never, so the
// wait gives up after a time; an answer that comes after that is dropped. The callback side holds only
// this shared slot, so it is safe to answer after the routine and its owner are gone.
template <typename T>
class ServiceAnswer {
public:
    ServiceAnswer() : _slot(std::make_shared<Slot>()) {}

    // For the service's callback: the first answer counts.
    void Set(T value) const
    {
        if (!_slot->value && !_slot->closed)
            _slot->value = std::move(value);
    }

    // co_await answer.Within(seconds): resumes when the answer is there or the time is up.
    Wait::UntilTag Within(float seconds) const
    {
        const double deadline = Time::TimeAsDouble() + seconds;
        return Wait::Until([slot = _slot, deadline] {
            if (!slot->value && Time::TimeAsDouble() + Time::Epsilon >= deadline)
                slot->closed = true;
            return slot->value.has_value() || slot->closed;
        });
    }

    bool Arrived() const { return _slot->value.has_value(); }
    const T& Value() const { return *_slot->value; }

private:
    struct Slot {
        std::optional<T> value;
        bool closed = false;
    };
    std::shared_ptr<Slot> _slot;
};
