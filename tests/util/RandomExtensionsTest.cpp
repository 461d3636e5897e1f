/*
 * Checks weighted index draws and the random name pickers, both of which read the one global
 * Random source. Tests that need repeatable draws seed it first, so the order of draws within a
 * test is part of what they check. Counts and SecondWord turn many draws into numbers the
 * assertions can compare.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "util/RandomExtensions.h"

namespace {

// Tallies how often each index comes up; the result has one slot per weight, so an index that was
// not drawn shows as 0.
std::vector<int> Counts(const std::vector<float>& weights, int draws)
{
    std::vector<int> counts(weights.size(), 0);
    for (int i = 0; i < draws; ++i) {
        // Probability rewrites the array it is given, so each draw starts from a new copy. Reusing
        // one would test normalised weights from the second draw on.
        std::vector<float> fresh = weights;
        ++counts[static_cast<std::size_t>(RandomExtensions::Probability(fresh))];
    }
    return counts;
}

// Returns everything after the first space, or an empty string when there is none: "a b c" gives
// "b c".
std::string SecondWord(const std::string& name)
{
    const auto space = name.find(' ');
    return space == std::string::npos ? std::string() : name.substr(space + 1);
}

}

TEST(RandomExtensionsProbability, FrequenciesFollowTheWeights)
{
    Random::Seed(20261222);
    // With 100000 draws the share of the first weight has a standard deviation of about 0.0011, so
    // a tolerance of 0.01 leaves ample room for chance and still catches a wrong weight.
    const int draws = 100000;
    const std::vector<int> counts = Counts({85, 5, 10}, draws);
    EXPECT_NEAR(counts[0] / double(draws), 0.85, 0.01);
    EXPECT_NEAR(counts[1] / double(draws), 0.05, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 0.10, 0.01);
}

// Each weight is divided by the sum: 85 of 85 + 5 + 10 becomes 0.85. Negatives turn into 0 before
// summing, so {-3, 1} gives {0, 1} and not a division by -2. A sum of 0 has to leave zeros, where
// dividing would give NaN.
TEST(RandomExtensionsProbability, NormalisesTheCallersArray)
{
    struct Case {
        const char* name;
        std::vector<float> weights;
        std::vector<float> after;
    };
    const Case cases[] = {
        {"weights need not sum to 100", {85, 5, 10}, {0.85f, 0.05f, 0.10f}},
        {"negative weights become 0", {-3, 1}, {0.0f, 1.0f}},
        {"all zero stays zero", {0, 0, 0}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> weights = c.weights;
        RandomExtensions::Probability(weights);
        ASSERT_EQ(weights.size(), c.after.size());
        for (std::size_t i = 0; i < weights.size(); ++i)
            EXPECT_FLOAT_EQ(weights[i], c.after[i]) << "index " << i;
    }
}

TEST(RandomExtensionsProbability, ZeroWeightsAreNeverChosenExceptTheLastAsAFallback)
{
    struct Case {
        const char* name;
        std::vector<float> weights;
        // The indexes that may come up. Each of them must also turn up at least once in the 2000
        // draws, so the list has to be exact, not just wide enough.
        std::vector<int> allowed;
    };
    const Case cases[] = {
        {"only the last has weight", {0, 0, 5}, {2}},      {"only the first has weight", {5, 0, 0}, {0}},
        {"all zero gives the last", {0, 0, 0}, {2}},       {"a negative weight is never chosen", {-3, 1}, {1}},
        {"a weight of 1 first covers r = 1", {1, 0}, {0}}, {"one element", {7}, {0}},
        {"zero in the middle", {1, 0, 1}, {0, 2}},
    };
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> counts = Counts(c.weights, 2000);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            // The count must be zero for an index outside the list and above zero for one in it,
            // so both kinds of mistake fail.
            const bool allowed = std::find(c.allowed.begin(), c.allowed.end(), int(i)) != c.allowed.end();
            if (!allowed)
                EXPECT_EQ(counts[i], 0) << "index " << i << " was chosen";
            else
                EXPECT_GT(counts[i], 0) << "index " << i << " was never chosen";
        }
    }
}

TEST(RandomExtensionsProbability, EmptyArrayFails)
{
    std::vector<float> none;
    try {
        RandomExtensions::Probability(none);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Probabilities can't an array woth zero length");
    }
}

// After one call the source must stand exactly one value further. The next value is therefore
// compared with the second value after the same seed; a call that drew twice would return the
// third here.
TEST(RandomExtensionsProbability, DrawsOnceFromTheGlobalSource)
{
    Random::Seed(99);
    std::vector<float> weights{1, 1, 1, 1};
    RandomExtensions::Probability(weights);
    const float next = Random::Value();
    Random::Seed(99);
    Random::Value();
    EXPECT_EQ(Random::Value(), next);
}

TEST(RandomExtensionsNames, EachListHasTenEntriesAndOneOverLongFirst)
{
    struct Case {
        const char* name;
        std::string (*pick)();
        // Length of everything after the first space in the one over-long entry of the list.
        std::size_t fillerLength;  // 0: no entry has a second word
    };
    const Case cases[] = {
        {"given names", &RandomExtensions::Name, 13},
        {"surnames", &RandomExtensions::Surame, 14},
        {"patronymics", &RandomExtensions::Patronymic, 0},
    };
    Random::Seed(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> seen;
        // If ten entries are drawn evenly, 1000 draws miss a given one with a chance of 0.9 to the
        // power 1000, so the set ends up holding the whole list.
        for (int i = 0; i < 1000; ++i)
            seen.insert(c.pick());
        EXPECT_EQ(seen.size(), 10u);
        int overLong = 0;
        for (const std::string& entry : seen) {
            EXPECT_FALSE(entry.empty());
            const std::string second = SecondWord(entry);
            if (second.empty())
                continue;
            ++overLong;
            EXPECT_EQ(second.size(), c.fillerLength) << entry;
        }
        // A filler length of 0 means that no entry may have a second word; any other length means
        // exactly one does.
        EXPECT_EQ(overLong, c.fillerLength ? 1 : 0);
    }
}

TEST(RandomExtensionsNames, CompositesJoinTheirPartsWithSpacesInDrawOrder)
{
    struct Case {
        const char* name;
        std::string (*composite)();
        std::string (*parts)();
    };
    const Case cases[] = {
        {"Fullname", &RandomExtensions::Fullname,
         [] {
             // The first name is drawn in its own statement because C++ does not fix the order in
             // which the operands of + are evaluated. Inside one expression the surname could be
             // drawn first and the comparison would depend on the compiler.
             std::string name = RandomExtensions::Name();
             return name + " " + RandomExtensions::Surame();
         }},
        {"NamePatronymic", &RandomExtensions::NamePatronymic,
         [] {
             std::string name = RandomExtensions::Name();
             return name + " " + RandomExtensions::Patronymic();
         }},
        {"FullnamePatronymic", &RandomExtensions::FullnamePatronymic,
         [] {
             std::string name = RandomExtensions::Name();
             // The surname gets its own statement as well, so the three draws happen as name,
             // surname, patronymic.
             std::string surname = RandomExtensions::Surame();
             return name + " " + surname + " " + RandomExtensions::Patronymic();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Many seeds, so a wrong draw order that happens to match under one of them still shows
        // under another.
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            Random::Seed(seed);
            const std::string made = c.composite();
            // Seeding again rewinds the source, so the parts see the same values the composite
            // just used.
            Random::Seed(seed);
            EXPECT_EQ(made, c.parts()) << "seed " << seed;
        }
    }
}
