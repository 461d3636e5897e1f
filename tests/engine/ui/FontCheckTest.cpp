/*
 * Feeds FontCheck the shipped fonts, which must pass, and damaged copies of one of them, which
 * must be refused with a matching message. The helpers read and write big-endian numbers and find
 * tables and glyphs in the raw bytes, so a case can spoil one chosen field and leave the rest
 * intact. The damage works on a copy made for each case, so the cases do not affect each other.
 */
#include "engine/ui/FontCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// A file that can not be opened gives an empty vector and no error, so callers have to notice that
// by the size or by the check's result.
Bytes Read(const char* name)
{
    std::ifstream file(std::filesystem::path(QUARRION_TEST_ASSETS_DIR) / "fonts" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// TrueType numbers are stored with the high byte first, whatever the machine's own order. The
// caller has to make sure that the bytes at this offset exist.
std::uint32_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]); }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }
void Put16(Bytes& b, std::size_t at, std::uint32_t value)
{
    b[at] = static_cast<std::uint8_t>(value >> 8);
    b[at + 1] = static_cast<std::uint8_t>(value);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t value)
{
    Put16(b, at, value >> 16);
    Put16(b, at + 2, value);
}

// The table count is at byte 4, and the directory starts at byte 12 with 16 bytes per table: tag,
// checksum, offset, length. Zero means not found, which is unambiguous because the file's header
// lies there.
std::size_t TableOffset(const Bytes& font, const std::string& tag)
{
    for (std::size_t i = 0; i < U16(font, 4); ++i)
        if (std::string(font.begin() + 12 + 16 * i, font.begin() + 16 + 16 * i) == tag)
            return U32(font, 12 + 16 * i + 8);
    return 0;
}

// The offset in the file of the first glyph the test wants (a composite, or a simple one with a box).
std::size_t FindGlyph(const Bytes& font, const std::function<bool(std::size_t)>& wanted, int& index)
{
    const std::size_t loca = TableOffset(font, "loca");
    const std::size_t glyf = TableOffset(font, "glyf");
    // A format of 1 means 32-bit glyph offsets. The short format stores half the offset in 16
    // bits, so those values are doubled below.
    const bool longLoca = U16(font, TableOffset(font, "head") + 50) == 1;
    const int glyphs = static_cast<int>(U16(font, TableOffset(font, "maxp") + 4));
    // The index is handed back to the caller, who needs it to make a glyph refer to itself.
    for (index = 0; index < glyphs; ++index) {
        const std::size_t i = static_cast<std::size_t>(index);
        const std::size_t from = longLoca ? U32(font, loca + 4 * i) : 2 * U16(font, loca + 2 * i);
        const std::size_t to = longLoca ? U32(font, loca + 4 * i + 4) : 2 * U16(font, loca + 2 * i + 2);
        // Equal offsets mark a glyph without an outline, such as a space. It has no header to look
        // at, and reading there would show the next glyph's data.
        if (to > from && wanted(glyf + from))
            return glyf + from;
    }
    return 0;
}

TEST(FontCheck, TheShippedFontsPass)
{
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(name);
        const FontCheck::Result result = FontCheck::Check(Read(name));
        EXPECT_TRUE(result.Ok()) << result.problem;
        EXPECT_GT(result.glyphCount, 1000);
    }
}

TEST(FontCheck, DamagedFontsAreRefusedWithTheirProblem)
{
    const Bytes font = Read("DejaVuSans.ttf");
    // Stops the test if the font could not be read, since the edits below index into its bytes.
    ASSERT_GT(font.size(), 100000u);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short"},
        {"cut inside the table directory", [](Bytes& b) { b.resize(100); }, "runs past the end of the file"},
        {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, "runs past the end of the file"},
        {"not a font", [](Bytes& b) { Put32(b, 0, 0x3c68746d); }, "not a TrueType font"},
        {"a collection", [](Bytes& b) { Put32(b, 0, 0x74746366); }, "not a single TrueType font"},
        {"more glyphs than locations", [](Bytes& b) { Put16(b, TableOffset(b, "maxp") + 4, 0xffff); },
         "shorter than the glyph count"},
        {"no long metrics", [](Bytes& b) { Put16(b, TableOffset(b, "hhea") + 34, 0); }, "horizontal metrics count"},
        {"no em size", [](Bytes& b) { Put16(b, TableOffset(b, "head") + 18, 0); }, "the em size"},
        {"an unknown location format", [](Bytes& b) { Put16(b, TableOffset(b, "head") + 50, 2); },
         "unknown glyph location format"},
        {"character maps past the table",
         [](Bytes& b) {
             const std::size_t cmap = TableOffset(b, "cmap");
             // Every map's offset is moved far beyond the file, so the result does not depend on
             // which of them the check looks at.
             for (std::size_t i = 0; i < U16(b, cmap + 2); ++i)
                 Put32(b, cmap + 4 + 8 * i + 4, 0x7fffff00);
         },
         "the character map runs past"},
        {"a composite that contains itself",
         [](Bytes& b) {
             int index = 0;
             // A composite has a negative contour count, which reads as 0x8000 or more when taken
             // as unsigned.
             const std::size_t glyph = FindGlyph(
                 b, [&b](std::size_t at) { return U16(b, at) >= 0x8000; }, index);
             // A failed ASSERT leaves only this lambda, and the loop below goes on with the font
             // as it is.
             ASSERT_NE(glyph, 0u);
             // The glyph header takes 10 bytes and the component's flags 2 more, so the first
             // component's glyph index is at byte 12.
             Put16(b, glyph + 12, static_cast<std::uint32_t>(index));
         },
         "contains itself"},
        {"a point outside the glyph's box",
         [](Bytes& b) {
             int index = 0;
             const std::size_t glyph = FindGlyph(
                 b,
                 [&b](std::size_t at) {
                     // Wanted is a simple glyph with at least one contour and with different left
                     // and right edges, kept at bytes 2 and 6. With equal edges the edit below
                     // would change nothing.
                     return U16(b, at) > 0 && U16(b, at) < 0x8000 && U16(b, at + 6) != U16(b, at + 2);
                 },
                 index);
             ASSERT_NE(glyph, 0u);
             // Moving the right edge onto the left one gives the box no width, so the points to
             // the right of it fall outside.
             Put16(b, glyph + 6, U16(b, glyph + 2));
         },
         "outside its box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = font;
        c.damage(damaged);
        const FontCheck::Result result = FontCheck::Check(damaged);
        EXPECT_FALSE(result.Ok());
        // Looking for the message makes sure that the font is refused for the damage in question
        // and not for something else on the way.
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
    }
}
}
