#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

// The elements of a sequence in random order, as SequenceExtensions::Shuffled gives them. Lazy:
// every enumeration gives each element a fresh key in [0, 1] and orders by ascending key, equal keys
// keeping their input order, so two enumerations may differ; a caller that needs one fixed order
// takes ToList() once. A sequence passed as an lvalue is read at each enumeration (it must outlive
// this); a temporary is kept inside.
template <typename Sequence>
class ShuffledSequence {
    using Container = std::remove_cvref_t<Sequence>;
    // An lvalue sequence is held by address and read at each enumeration; a temporary is moved in.
    using Stored = std::conditional_t<std::is_lvalue_reference_v<Sequence>, const Container*, Container>;

public:
    using value_type = std::remove_cvref_t<decltype(*std::begin(std::declval<const Container&>()))>;

    class Iterator {
    public:
        using value_type = ShuffledSequence::value_type;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::forward_iterator_tag;

        Iterator() = default;
        const value_type& operator*() const { return (*_order)[_index]; }
        const value_type* operator->() const { return &(*_order)[_index]; }
        Iterator& operator++()
        {
            ++_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return _order == other._order && _index == other._index; }
        bool operator==(std::default_sentinel_t) const { return !_order || _index >= _order->size(); }

    private:
        friend class ShuffledSequence;
        explicit Iterator(std::shared_ptr<const std::vector<value_type>> order) : _order(std::move(order)) {}

        // Shared so that copies of an iterator walk the same enumeration.
        std::shared_ptr<const std::vector<value_type>> _order;
        std::size_t _index = 0;
    };

    explicit ShuffledSequence(Sequence&& sequence) : _source(Keep(std::forward<Sequence>(sequence))) {}

    // Each call starts a new enumeration with fresh keys.
    Iterator begin() const { return Iterator(std::make_shared<const std::vector<value_type>>(Enumerate())); }
    std::default_sentinel_t end() const { return std::default_sentinel; }

    std::vector<value_type> ToList() const { return Enumerate(); }

private:
    static Stored Keep(Sequence&& sequence)
    {
        if constexpr (std::is_pointer_v<Stored>)
            return &sequence;
        else
            return std::move(sequence);
    }

    const Container& Source() const
    {
        if constexpr (std::is_pointer_v<Stored>)
            return *_source;
        else
            return _source;
    }

    std::vector<value_type> Enumerate() const
    {
        std::vector<std::pair<float, value_type>> keyed;
        // Keys are drawn in input order, so a seed gives the same order on every platform.
        for (const auto& element : Source())
            keyed.emplace_back(Random::Value(), element);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<value_type> order;
        order.reserve(keyed.size());
        for (auto& [key, element] : keyed)
            order.push_back(std::move(element));
        return order;
    }

    Stored _source;
};
