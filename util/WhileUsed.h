#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

// A set of things (a skin's meshes) made when first asked for and kept only while something holds a
// part of it: a model built again while one of its copies is still in a scene shares the same set, and
// a model nobody shows (a skin seen only as the store's picture) does not keep its meshes for the run.
template <typename Set>
class WhileUsed {
public:
    explicit WhileUsed(std::function<Set()> make) : _make(std::move(make)) {}

    std::shared_ptr<const Set> Get()
    {
        const std::scoped_lock lock(_mutex);
        if (std::shared_ptr<const Set> held = _held.lock())
            return held;
        auto made = std::make_shared<const Set>(_make());
        _held = made;
        return made;
    }

    // `part` of the set, holding the whole set while it is held.
    template <typename Part>
    static std::shared_ptr<const Part> Share(const std::shared_ptr<const Set>& set, const std::shared_ptr<Part>& part)
    {
        return part ? std::shared_ptr<const Part>(set, part.get()) : nullptr;
    }
    template <typename Part>
    static std::shared_ptr<const Part> Share(const std::shared_ptr<const Set>& set,
                                             const std::shared_ptr<const Part>& part)
    {
        return part ? std::shared_ptr<const Part>(set, part.get()) : nullptr;
    }

private:
    std::function<Set()> _make;
    std::mutex _mutex;
    std::weak_ptr<const Set> _held;
};
