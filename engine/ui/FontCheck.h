#pragma once
#include <cstdint>
#include <span>
#include <string>

// Checks a TrueType file before stb_truetype reads it: stb trusts every offset and count in the file, so a
// truncated or damaged font would make it read past the end. Every table and record it follows (the table
// directory, head, hhea, maxp, hmtx, loca, the cmap subtable it picks, kern, the GPOS pair adjustments, and
// every glyph outline) must lie inside the file and agree with the glyph count; a glyph's points must lie
// inside its box and composites must not nest deeper than a few levels.
class FontCheck {
public:
    struct Result {
        std::string problem;  // empty when the font can be used
        int glyphCount = 0;   // glyph indices at or above it (a cmap may name them) are missing glyphs
        bool Ok() const { return problem.empty(); }
    };

    static constexpr int MaxCompositeDepth = 8;

    static Result Check(std::span<const std::uint8_t> file);
};
