/*
 * Checks random picks, lazy shuffling, exclusion and in-place visiting over standard containers.
 * The shuffle tests rest on the shared random generator: ExpectedShuffle seeds it, draws one key
 * for each element and sorts by key, then the test seeds it again with the same number and
 * enumerates the real shuffle. Any extra draw between the seeding and the enumeration would shift
 * the keys and break the match. Enumerate walks a range with a plain loop, so iteration and ToList
 * are tested apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "util/SequenceExtensions.h"

namespace {

// The order a shuffle must give after Random::Seed(seed): keys drawn in input order, ascending.
std::vector<int> ExpectedShuffle(const std::vector<int>& input, std::uint64_t seed)
{
    Random::Seed(seed);
    std::vector<std::pair<float, int>> keyed;
    for (int element : input)
        keyed.emplace_back(Random::Value(), element);
    // Only the keys are compared, so the sort has to be stable: elements with equal keys then keep
    // their input order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& [key, element] : keyed)
        order.push_back(element);
    return order;
}

std::vector<int> Enumerate(const auto& range)
{
    std::vector<int> out;
    for (int element : range)
        out.push_back(element);
    return out;
}

}

TEST(SequenceExtensionsGetRandomElement, PicksEveryElementAndOnlyThose)
{
    // The seed makes the run repeatable. With 500 draws over six values, the chance of missing a
    // given one is (5/6)^500, below 10^-39, so a missing value means a wrong index range.
    Random::Seed(11);
    const std::vector<int> values{4, 8, 15, 16, 23, 42};
    const std::list<std::string> names{"a", "b", "c"};
    std::set<int> seenValues;
    std::set<std::string> seenNames;
    for (int i = 0; i < 500; ++i) {
        seenValues.insert(SequenceExtensions::GetRandomElement(values));
        seenNames.insert(SequenceExtensions::GetRandomElement(names));
    }
    EXPECT_EQ(seenValues, std::set<int>(values.begin(), values.end()));
    EXPECT_EQ(seenNames, std::set<std::string>(names.begin(), names.end()));
}

TEST(SequenceExtensionsGetRandomElement, EmptySequenceIsAnIndexError)
{
    const std::vector<int> none;
    EXPECT_THROW(SequenceExtensions::GetRandomElement(none), std::out_of_range);
}

TEST(SequenceExtensionsShuffled, OrdersByFreshKeysDrawnAtEnumeration)
{
    const std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Built once, before any seeding, and enumerated again for each seed: keys drawn at this point
    // would make the later comparisons fail.
    const auto shuffled = SequenceExtensions::Shuffled(input);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<int> expected = ExpectedShuffle(input, seed);
        Random::Seed(seed);
        EXPECT_EQ(Enumerate(shuffled), expected);
        // The enumeration above used up ten keys, so the generator is set back before ToList draws
        // its own.
        Random::Seed(seed);
        EXPECT_EQ(shuffled.ToList(), expected);
    }
}

TEST(SequenceExtensionsShuffled, EqualKeysKeepTheInputOrder)
{
    // Keys come from 2^24 + 1 steps, so 20,000 elements share a few; the order must still match a
    // stable sort of the keys.
    std::vector<int> input(20000);
    // Each element equals its position, so two tied elements in the wrong order show up as a
    // difference.
    for (int i = 0; i < int(input.size()); ++i)
        input[std::size_t(i)] = i;
    // A dry run proves that this seed really gives ties. About 20000 * 20000 / 2 / 2^24, or 12,
    // equal pairs are to be expected.
    Random::Seed(12);
    std::set<float> keys;
    for (std::size_t i = 0; i < input.size(); ++i)
        keys.insert(Random::Value());
    ASSERT_LT(keys.size(), input.size()) << "no two keys were equal: pick another seed";
    const std::vector<int> expected = ExpectedShuffle(input, 12);
    Random::Seed(12);
    EXPECT_EQ(SequenceExtensions::Shuffled(input).ToList(), expected);
}

TEST(SequenceExtensionsShuffled, TwoEnumerationsMayDiffer)
{
    Random::Seed(5);
    const std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8};
    const auto shuffled = SequenceExtensions::Shuffled(input);
    // Both walks draw from one running generator, so the second gets the next eight keys. The
    // fixed seed keeps the result the same from run to run.
    const std::vector<int> first = Enumerate(shuffled);
    const std::vector<int> second = Enumerate(shuffled);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), input.begin()));
    EXPECT_TRUE(std::is_permutation(second.begin(), second.end(), input.begin()));
}

TEST(SequenceExtensionsShuffled, ReadsAnLvalueAtEnumerationAndKeepsATemporary)
{
    Random::Seed(8);
    std::vector<int> source{1, 2, 3};
    const auto ofSource = SequenceExtensions::Shuffled(source);
    // Growing the vector may move its storage, so the shuffle has to refer to the vector itself
    // and look up its elements only when enumerated.
    source.push_back(4);
    std::vector<int> seen = Enumerate(ofSource);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));

    // The temporary is gone after this statement, so the shuffle must own its elements for ToList
    // to read them on the next line.
    const auto ofTemporary = SequenceExtensions::Shuffled(std::vector<int>{7, 8, 9});
    seen = ofTemporary.ToList();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 9}));
}

TEST(SequenceExtensionsShuffled, CopiesOfAnIteratorWalkTheSameEnumeration)
{
    Random::Seed(21);
    const std::vector<int> input{1, 2, 3, 4, 5, 6};
    const auto shuffled = SequenceExtensions::Shuffled(input);
    static_assert(std::ranges::forward_range<decltype(shuffled)>);
    // Both walks start from a single begin() call. A second begin() would draw new keys and could
    // give another order, so the copy has to share the order already made.
    auto it = shuffled.begin();
    auto copy = it;
    std::vector<int> a;
    std::vector<int> b;
    for (; it != shuffled.end(); ++it)
        a.push_back(*it);
    for (; copy != shuffled.end(); ++copy)
        b.push_back(*copy);
    EXPECT_EQ(a, b);
}

TEST(SequenceExtensionsShuffled, EmptySequence)
{
    const std::vector<int> none;
    const auto shuffled = SequenceExtensions::Shuffled(none);
    EXPECT_TRUE(shuffled.begin() == shuffled.end());
    EXPECT_TRUE(shuffled.ToList().empty());
}

TEST(SequenceExtensionsExcept, KeepsTheOthersInOrderEachOnce)
{
    struct Case {
        const char* name;
        std::vector<int> input;
        std::vector<int> expected;
    };
    const Case withThree[] = {
        {"duplicates fold, excluded value dropped", {1, 2, 2, 3}, {1, 2}},
        {"only the excluded value", {3, 3}, {}},
        {"empty", {}, {}},
        {"order kept", {5, 3, 4, 5, 1}, {5, 4, 1}},
    };
    for (const Case& c : withThree) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SequenceExtensions::Except(c.input, 3), c.expected);
    }
    // With nothing to exclude, only the folding of duplicates is left: the second 2 goes and the 3
    // stays.
    EXPECT_EQ(SequenceExtensions::Except(std::vector<int>{1, 2, 2, 3}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SequenceExtensions::Except(std::vector<int>{1, 2, 3, 4}, 1, 4), (std::vector<int>{2, 3}));
    EXPECT_EQ(SequenceExtensions::Except(std::vector<std::string>{"a", "b", "a"}, std::string("b")),
              (std::vector<std::string>{"a"}));
}

TEST(SequenceExtensionsForEach, AppliesInOrderAndReturnsTheSameSequence)
{
    std::vector<int> values{1, 2, 3};
    std::vector<int> visited;
    // The callback gets the element itself, not a copy. It records the value before multiplying,
    // so visited keeps 1, 2, 3 while the vector ends as 10, 20, 30.
    std::vector<int>& returned = SequenceExtensions::ForEach(values, [&](int& v) {
        visited.push_back(v);
        v *= 10;
    });
    EXPECT_EQ(&returned, &values);
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));

    // A temporary has no later owner, so the result is taken into a new vector here instead of
    // being held by reference.
    const std::vector<int> moved = SequenceExtensions::ForEach(std::vector<int>{4, 5}, [](int& v) { ++v; });
    EXPECT_EQ(moved, (std::vector<int>{5, 6}));
}
