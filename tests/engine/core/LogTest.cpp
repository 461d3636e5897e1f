/*
 * Checks that a long message is cut to the byte limit without splitting a UTF-8 letter, and that
 * one within the limit passes unchanged.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, LongLinesAreCutAtACharacter)
{
    std::string letters;  // two bytes each
    for (std::size_t i = 0; i < Log::MaxLineLength; ++i)
        letters += "ж";
    struct Case {
        const char* name;
        std::string message;
        std::string logged;
    };
    // The limit counts the kept bytes, and the ellipsis comes on top. The text before the x's is
    // 15 bytes long, which leaves MaxLineLength - 15 of them. After the leading "a" a full-length
    // cut would fall inside a two-byte letter, so one byte less is kept.
    const Case cases[] = {
        // A skin's name of a megabyte, as a damaged record may carry.
        {"a megabyte name", "The worn skin \"" + std::string(1 << 20, 'x') + "\" is not in the catalogue",
         "The worn skin \"" + std::string(Log::MaxLineLength - 15, 'x') + "…"},
        {"two-byte letters", letters, letters.substr(0, Log::MaxLineLength) + "…"},
        {"one byte shy of a second letter", "a" + letters, "a" + letters.substr(0, Log::MaxLineLength - 2) + "…"},
        {"as long as allowed", std::string(Log::MaxLineLength, 'y'), std::string(Log::MaxLineLength, 'y')},
        {"short", "short", "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        Log::Sink previous = Log::SetSink([&lines](Log::Level, std::string_view line) { lines.emplace_back(line); });
        Log::Error(c.message);
        // Restored before the assertion, which leaves the test on failure and would otherwise
        // leave a sink pointing at the dead vector.
        Log::SetSink(std::move(previous));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.logged);
    }
}
