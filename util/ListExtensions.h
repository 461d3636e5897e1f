#pragma once
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

// Removing elements from a list and getting them back. A bad index or an empty list is an index
// error and leaves the list as it was.
class ListExtensions {
public:
    ListExtensions() = delete;

    template <typename T>
    static T Pop(std::vector<T>& list, int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            throw std::out_of_range("Index was out of range of the list");
        T element = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return element;
    }

    template <typename T>
    static T PopFirst(std::vector<T>& list)
    {
        return Pop(list, 0);
    }

    template <typename T>
    static T PopLast(std::vector<T>& list)
    {
        return Pop(list, static_cast<int>(list.size()) - 1);
    }

    template <typename T>
    static T PopRandom(std::vector<T>& list)
    {
        if (list.empty())
            throw std::out_of_range("Index was out of range of the list");
        return Pop(list, Random::Range(0, static_cast<int>(list.size())));
    }
};
