/*
 * Checks the limits that JsonText puts on the JSON it reads. Parse throws its own Error for text
 * that is broken or nested too deeply. Integer and Number take a parsed value and return an empty
 * optional when its type or range does not fit, so callers never get a wrapped or rounded number.
 * Brief shortens a value for use in messages.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {
// Nested(3) gives "[[[]]]".
std::string Nested(int levels)
{
    return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

// NestedObjects(2) gives {"a": {"a": 1}}, so depth is tested through objects as well as arrays.
std::string NestedObjects(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "{\"a\": ";
    return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(JsonText, ParseBoundsNestingAndNumbers)
{
    struct Case {
        const char* name;
        std::string text;
        const char* problem;  // nullptr: parses
    };
    // The limit itself passes and one more fails, which pins the boundary. A million levels must
    // be refused while reading, before recursion can use up the stack.
    const Case cases[] = {
        {"as deep as allowed", Nested(JsonText::MaxDepth), nullptr},
        {"one level deeper", Nested(JsonText::MaxDepth + 1), "nested deeper than 32 levels"},
        {"deep objects", NestedObjects(JsonText::MaxDepth + 1), "nested deeper"},
        {"deep enough to overflow a stack", Nested(1000000), "nested deeper"},
        {"a number past a double", "[1e309]", "not valid JSON"},
        {"truncated", "{\"a\": [1, 2", "not valid JSON"},
        {"broken UTF-8", "\"\xff\"", "not valid JSON"},
        {"empty", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.problem) {
            EXPECT_NO_THROW(JsonText::Parse(c.text));
            continue;
        }
        try {
            JsonText::Parse(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonText::Error& error) {
            // Only a part of the message is compared, so the parser's details may differ. An
            // exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST(JsonText, WholeNumbersInRange)
{
    struct Case {
        const char* text;
        long long min, max;
        std::optional<long long> read;
    };
    constexpr long long most = std::numeric_limits<long long>::max();
    const Case cases[] = {
        {"2", -2, 2, 2},
        {"-2", -2, 2, -2},
        {"3", -2, 2, std::nullopt},
        {"4294967296", -2, 2, std::nullopt},          // wraps to 0 as an int
        {"4294967295", 0, 2147483647, std::nullopt},  // reads as -1 as an int
        {"18446744073709551615", 0, most, std::nullopt},
        {"9223372036854775807", 0, most, most},
        {"-9223372036854775808", 0, most, std::nullopt},
        {"1.5", 0, 2, std::nullopt},
        {"2.0", 0, 2, std::nullopt},
        {"\"1\"", 0, 2, std::nullopt},
        {"true", 0, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both bounds are included, as 2 and -2 show. The check must use the full value before any
        // narrowing: 4294967296 would pass as 0 if cut to 32 bits. 2.0 is refused although it is
        // whole, because it is written as a floating-point number.
        EXPECT_EQ(JsonText::Integer(JsonText::Parse(c.text), c.min, c.max), c.read);
    }
}

TEST(JsonText, NumbersInRange)
{
    struct Case {
        const char* text;
        std::optional<double> read;  // from 0 to 600
    };
    const Case cases[] = {
        {"0", 0.0},
        {"600", 600.0},
        {"0.25", 0.25},
        {"1e30", std::nullopt},
        {"-0.5", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Unlike Integer, this takes whole numbers and fractions alike; 0 and 600, the bounds
        // themselves, are allowed.
        EXPECT_EQ(JsonText::Number(JsonText::Parse(c.text), 0.0, 600.0), c.read);
    }
}

TEST(JsonText, BriefCutsLongValues)
{
    EXPECT_EQ(JsonText::Brief(JsonText::Parse("\"Up\"")), "\"Up\"");
    const std::string brief = JsonText::Brief(JsonText::Parse(Nested(JsonText::MaxDepth)));
    // The value is 32 opening and 32 closing brackets. The first 40 characters stay, 32 + 8, and
    // the ellipsis marks the cut.
    EXPECT_EQ(brief, std::string(32, '[') + std::string(8, ']') + "…");
}
}
