/*
 * Runs PlayerName::Clean over a table of inputs and compares both the cleaned name and the error
 * text. In the table one of the two is always empty: an accepted name has no error and a refused
 * one gives no name.
 */
#include "services/PlayerName.h"

#include <gtest/gtest.h>

TEST(PlayerNameTest, KeepsSafeNamesAndCutsLongOnes)
{
    struct Case {
        std::string text;
        std::string name;
        std::string error;
    };
    // Spaces at the ends are trimmed before the check for emptiness, so "   " counts as empty.
    // Twenty characters stay whole, while 21 become the first 15 plus "...", 18 in all. Positions
    // in the errors count from 1: "emoji " fills 1 to 6, so the symbol after it is character 7.
    const Case cases[] = {
        {"Ann", "Ann", ""},
        {"  Ann Lee  ", "Ann Lee", ""},
        {"x_y-z.0", "x_y-z.0", ""},
        {"Ёжик", "Ёжик", ""},
        {std::string(20, 'a'), std::string(20, 'a'), ""},
        {std::string(21, 'a'), std::string(15, 'a') + "...", ""},
        {std::string(40, 'b'), std::string(15, 'b') + "...", ""},
        {"", "", "the name is empty"},
        {"   ", "", "the name is empty"},
        {"a<b", "", "the name may hold only letters, digits, spaces and _-. (character 2 is not one)"},
        {"tab\there", "", "the name may hold only letters, digits, spaces and _-. (character 4 is not one)"},
        {"emoji \xF0\x9F\x98\x80", "",
         "the name may hold only letters, digits, spaces and _-. (character 7 is not one)"},
        {"\xC3\x28", "", "the name is not UTF-8"},
        {"\xE0\x80\xAF", "", "the name is not UTF-8"},  // an overlong "/"
        {"\xED\xA0\x80", "", "the name is not UTF-8"},  // a lone surrogate
        {std::string(1001, 'a'), "", "the name is longer than 1000 bytes"},
    };
    for (const Case& c : cases) {
        const PlayerName::Result result = PlayerName::Clean(c.text);
        EXPECT_EQ(result.name, c.name) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}
