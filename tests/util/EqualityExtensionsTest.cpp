/*
 * Checks one value against a variable number of candidates, for equality with any or with all of
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/EqualityExtensions.h"

TEST(EqualityExtensions, AnyAndAll)
{
    EXPECT_TRUE(EqualityExtensions::EqualsToAny(2, 1, 2, 3));
    EXPECT_FALSE(EqualityExtensions::EqualsToAny(4, 1, 2, 3));
    // With no candidates nothing can match, so "any" is false, while "all" below is true.
    EXPECT_FALSE(EqualityExtensions::EqualsToAny(4));

    EXPECT_TRUE(EqualityExtensions::EqualsToAll(2, 2, 2));
    EXPECT_FALSE(EqualityExtensions::EqualsToAll(2, 2, 3));
    EXPECT_TRUE(EqualityExtensions::EqualsToAll(2));

    const std::string word = "bomb";
    EXPECT_TRUE(EqualityExtensions::EqualsToAny(word, "stone", "bomb"));
    EXPECT_FALSE(EqualityExtensions::EqualsToAll(word, "bomb", "stone"));
}
