#pragma once
#include <compare>
#include <type_traits>

// The range test used on integers and floats.
class ComparableExtensions {
public:
    ComparableExtensions() = delete;

    // The smaller of a and b is the lower bound, whichever argument holds it; aInclusive always
    // governs the lower bound and bInclusive the upper one. Unordered values (NaN) are never between.
    template <std::three_way_comparable T>
    static bool IsBetween(const T& value, const std::type_identity_t<T>& a, const std::type_identity_t<T>& b,
                          bool aInclusive, bool bInclusive)
    {
        const bool swapped = (a <=> b) > 0;
        const T& lower = swapped ? b : a;
        const T& upper = swapped ? a : b;
        const auto low = value <=> lower;
        const auto high = value <=> upper;
        const bool aboveLower = low > 0 || (aInclusive && low == 0);
        const bool belowUpper = high < 0 || (bInclusive && high == 0);
        return aboveLower && belowUpper;
    }
};
