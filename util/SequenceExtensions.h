#pragma once
#include <algorithm>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "util/ShuffledSequence.h"

// Random picks, shuffles and filters over any sequence.
class SequenceExtensions {
public:
    SequenceExtensions() = delete;

    // The element at a uniform random index in [0, count); an empty sequence is an index error.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandomElement(R&& sequence)
    {
        const auto count = std::distance(std::ranges::begin(sequence), std::ranges::end(sequence));
        if (count == 0)
            throw std::out_of_range("Can not take a random element of an empty sequence");
        const int index = Random::Range(0, static_cast<int>(count));
        return *std::ranges::next(std::ranges::begin(sequence), index);
    }

    template <typename R>
    static ShuffledSequence<R> Shuffled(R&& sequence)
    {
        return ShuffledSequence<R>(std::forward<R>(sequence));
    }

    // The elements that equal none of the given ones, in order, each distinct value once.
    template <std::ranges::input_range R, typename... Elements>
    static std::vector<std::ranges::range_value_t<R>> Except(const R& sequence, const Elements&... elements)
    {
        std::vector<std::ranges::range_value_t<R>> kept;
        for (const auto& element : sequence) {
            if (((element == elements) || ...))
                continue;
            if (std::find(kept.begin(), kept.end(), element) != kept.end())
                continue;
            kept.push_back(element);
        }
        return kept;
    }

    // Applies the action to every element at once, in order, and gives back the same sequence
    // (a temporary is moved into the result instead of dangling).
    template <std::ranges::input_range R, typename Action>
    static R ForEach(R&& sequence, Action&& action)
    {
        for (auto&& element : sequence)
            action(element);
        return std::forward<R>(sequence);
    }
};
