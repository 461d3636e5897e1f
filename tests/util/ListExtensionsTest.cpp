/*
 * Checks helpers that remove one element from a vector and return it, chosen by index, from either
 * end or at random. The cases look at the returned element and at what is left, including after a
 * refused call. Random picks draw on the shared Random source, which is seeded where several picks
 * are made in a row.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "util/ListExtensions.h"

TEST(ListExtensionsPop, RemovesAndReturnsTheElementAtTheIndex)
{
    struct Case {
        const char* name;
        int index;
        std::string popped;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"first", 0, "a", {"b", "c"}},
        {"middle", 1, "b", {"a", "c"}},
        {"last", 2, "c", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> list{"a", "b", "c"};
        EXPECT_EQ(ListExtensions::Pop(list, c.index), c.popped);
        EXPECT_EQ(list, c.left);
    }
}

TEST(ListExtensionsPop, BadIndexOrEmptyListIsAnIndexErrorAndChangesNothing)
{
    struct Case {
        const char* name;
        std::vector<int> list;
        // The lambdas capture nothing, so they convert to a plain function pointer and one table
        // can hold calls to different helpers.
        int (*pop)(std::vector<int>&);
    };
    const Case cases[] = {
        {"index below 0", {1, 2}, [](std::vector<int>& l) { return ListExtensions::Pop(l, -1); }},
        {"index at count", {1, 2}, [](std::vector<int>& l) { return ListExtensions::Pop(l, 2); }},
        {"index far out", {1, 2}, [](std::vector<int>& l) { return ListExtensions::Pop(l, 1000); }},
        {"PopFirst on empty", {}, [](std::vector<int>& l) { return ListExtensions::PopFirst(l); }},
        {"PopLast on empty", {}, [](std::vector<int>& l) { return ListExtensions::PopLast(l); }},
        {"PopRandom on empty", {}, [](std::vector<int>& l) { return ListExtensions::PopRandom(l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The helpers change their argument, so each case works on a copy and c.list stays as the
        // reference for the check below.
        std::vector<int> list = c.list;
        EXPECT_THROW(c.pop(list), std::out_of_range);
        EXPECT_EQ(list, c.list);
    }
}

TEST(ListExtensionsPop, FirstAndLast)
{
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ListExtensions::PopFirst(list), 1);
    EXPECT_EQ(ListExtensions::PopLast(list), 3);
    // PopLast works on the list that PopFirst has already shortened: {1, 2, 3} becomes {2, 3} and
    // then {2}.
    EXPECT_EQ(list, std::vector<int>{2});
}

TEST(ListExtensionsPopRandom, OneElementListIsEmptiedAndGivesItsElement)
{
    std::vector<std::string> list{"only"};
    EXPECT_EQ(ListExtensions::PopRandom(list), "only");
    EXPECT_TRUE(list.empty());
}

TEST(ListExtensionsPopRandom, EmptiesTheListOneElementAtATime)
{
    Random::Seed(4);
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    std::set<int> popped;
    while (!list.empty())
        popped.insert(ListExtensions::PopRandom(list));
    // The starting values are distinct, so the set holds all six only if each of them was returned
    // by some pop.
    EXPECT_EQ(popped, (std::set<int>{1, 2, 3, 4, 5, 6}));
}
