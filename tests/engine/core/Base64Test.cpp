/*
 * Checks that encoding and decoding undo each other for each padding length and each byte value,
 * and that decoding accepts only the one canonical spelling of a text.
 */
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

TEST(Base64Test, EncodesAndDecodesEveryLengthOfBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes) << text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, RefusesTextsThatAreNotCanonical)
{
    // "Zh==" and "Zm9=" have the right length and alphabet, but the unused low bits of their last
    // letter are not zero, so they would be second spellings of "Zg==" and "Zm8=".
    for (const char* text :
         {"Zg", "Zg=", "Z===", "Zh==", "Zm9=", "Zm 9v", "Zm9v\n", "Zg==Zg==", "=Zg=", "Zm-v", "Zm_v"})
        EXPECT_FALSE(Base64::Decode(text)) << text;
}
