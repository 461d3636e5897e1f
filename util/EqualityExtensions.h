#pragma once

// Equality against a handful of values.
class EqualityExtensions {
public:
    EqualityExtensions() = delete;

    // False when no values are given.
    template <typename T, typename... Values>
    static bool EqualsToAny(const T& value, const Values&... values)
    {
        return ((value == values) || ...);
    }

    // True when no values are given.
    template <typename T, typename... Values>
    static bool EqualsToAll(const T& value, const Values&... values)
    {
        return ((value == values) && ...);
    }
};
