#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A typed event: listeners are added and removed by the id Add returns. Removing any listener
// (itself or another) while the event is being invoked is safe: the slot is emptied and compacted
// after the outermost invoke. A listener added during an invoke is first called by the next invoke.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Listener listener)
    {
        const Id id = ++_lastId;
        _slots.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }

    bool Remove(Id id)
    {
        for (Slot& slot : _slots) {
            if (slot.id == id && slot.listener) {
                if (_depth > 0) {
                    slot.listener = nullptr;
                    _dirty = true;
                } else {
                    std::erase_if(_slots, [id](const Slot& s) { return s.id == id; });
                }
                return true;
            }
        }
        return false;
    }

    void Clear()
    {
        if (_depth > 0) {
            for (Slot& slot : _slots)
                slot.listener = nullptr;
            _dirty = true;
        } else {
            _slots.clear();
        }
    }

    bool Empty() const
    {
        for (const Slot& slot : _slots)
            if (slot.listener)
                return false;
        return true;
    }

    void Invoke(Args... args)
    {
        ++_depth;
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Hold a reference: the listener may remove itself, which empties the slot we are calling from.
            if (std::shared_ptr<Listener> listener = _slots[i].listener)
                (*listener)(args...);
        }
        if (--_depth == 0 && _dirty) {
            std::erase_if(_slots, [](const Slot& s) { return !s.listener; });
            _dirty = false;
        }
    }

    void operator()(Args... args) { Invoke(args...); }

private:
    struct Slot {
        Id id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Slot> _slots;
    Id _lastId = 0;
    int _depth = 0;
    bool _dirty = false;
};
