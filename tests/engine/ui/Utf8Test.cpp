/*
 * Checks decoding of UTF-8 against a table of byte strings, well-formed and malformed, and
 * encoding with one mixed string.
 */
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, DecodesAndEncodes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string codes;
    };
    // Malformed input gives one U+FFFD for each rejected byte: the two-byte overlong gives two,
    // the three-byte surrogate three, and the letter after a stray byte survives.
    const Case cases[] = {
        {"ascii", "Score", U"Score"},
        {"cyrillic", "Счёт", U"Счёт"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFD"
         "b"},
        {"truncated at the end", "a\xD0", U"a\uFFFD"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.codes);
    }
    EXPECT_EQ(Utf8::Encode(U"Счёт \U0001F600"), "Счёт \xF0\x9F\x98\x80");
}
