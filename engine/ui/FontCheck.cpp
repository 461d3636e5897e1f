/*
 * Walks a TrueType file's tables and glyph outlines along the paths stb_truetype takes, and turns
 * the first broken bound or rule into a message. Check runs a Checker over the bytes, in a fixed
 * order: the table directory, then the header that yields the glyph count, then the checks that
 * lean on both, and the glyphs last. Bytes are read through Reader, which throws Bad when a read
 * would pass the end of the file; the checks throw Bad themselves for tighter limits, such as the
 * end of a table or glyph. Bad unwinds the whole walk and is caught in Check.
 */
#include "engine/ui/FontCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {
// A problem found while reading: the first one ends the check.
struct Bad {
    // Becomes the text of the result that Check hands back, so it is worded for a person to read.
    std::string problem;
};

// Big-endian reads at absolute file offsets. Offsets are 64-bit, so sums of the file's own 16- and
// 32-bit numbers do not wrap before they are compared with the size.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> file) : _file(file) {}

    std::size_t Size() const { return _file.size(); }
    // Subtracts rather than adding offset and length, so a huge length can not wrap round and
    // pass. With a 100-byte file, offset 96 and length 4 pass, while length 5 throws. Length 0 at
    // the very end passes.
    void Need(std::uint64_t offset, std::uint64_t length, const char* what) const
    {
        if (offset > _file.size() || length > _file.size() - offset)
            throw Bad{std::string(what) + " runs past the end of the file"};
    }
    std::uint8_t U8(std::uint64_t at) const
    {
        Need(at, 1, "a value");
        return _file[at];
    }
    std::uint16_t U16(std::uint64_t at) const
    {
        Need(at, 2, "a value");
        // The bytes are promoted to int before the shift, and the cast brings the result back to
        // 16 bits: 0x01 and 0x02 give 0x0102.
        return static_cast<std::uint16_t>(_file[at] << 8 | _file[at + 1]);
    }
    std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const
    {
        Need(at, 4, "a value");
        // Each byte is widened to 32 unsigned bits first; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        return static_cast<std::uint32_t>(_file[at]) << 24 | static_cast<std::uint32_t>(_file[at + 1]) << 16 |
               static_cast<std::uint32_t>(_file[at + 2]) << 8 | _file[at + 3];
    }

private:
    // A view that does not own the bytes: the caller's buffer must outlive the Reader.
    std::span<const std::uint8_t> _file;
};

// A stretch of the file: offset counts from the file's start, not from a parent table. Also used
// for the bytes of one glyph.
struct Table {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// A glyph's bounds in font units. They are read from 16-bit values but held as int, so slack can
// be added without overflow.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Holds what the early steps learn (table places, glyph count, location format) for the later
// ones. Made for one file and one Run.
class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> file) : _r(file) {}

    // The order matters: ReadHeader needs the tables found by FindTables, and the metrics and
    // glyph checks need _glyphs and _longLoca from ReadHeader. Returns the glyph count, which is
    // at least 1 when nothing threw.
    int Run()
    {
        FindTables();
        ReadHeader();
        CheckMetrics();
        CheckCmap();
        CheckKern();
        CheckGpos();
        // -1 marks a glyph not yet looked at. The vector keeps this size from here on, so
        // GlyphDepth may hold a reference into it across its recursion.
        _depth.assign(static_cast<std::size_t>(_glyphs), -1);
        // Every glyph is started at level 0, even one already reached as a part of another; its
        // stored depth then makes the call return at once.
        for (int glyph = 0; glyph < _glyphs; ++glyph)
            GlyphDepth(glyph, 0);
        return _glyphs;
    }

private:
    // As stb finds a table: the first directory entry with the tag.
    std::optional<Table> Find(const char* tag) const
    {
        for (std::uint64_t i = 0; i < _tableCount; ++i) {
            // The directory follows the 12-byte file header, 16 bytes an entry: the tag first, the
            // offset at 8 and the length at 12. Entry 2 thus starts at byte 44.
            const std::uint64_t entry = 12 + 16 * i;
            if (_r.U32(entry) == TagValue(tag))
                return Table{_r.U32(entry + 8), _r.U32(entry + 12)};
        }
        return std::nullopt;
    }

    // Packs four characters the way U32 reads them from the file, so tags compare as numbers. The
    // tag must have at least four characters; going through unsigned char keeps a negative char
    // from spreading its sign bits.
    static std::uint32_t TagValue(const char* tag)
    {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 8 | static_cast<unsigned char>(tag[3]);
    }

    // For tables the font can not do without. `minimum` covers the fixed fields read later without
    // another length check, such as byte 50 of "head"; tables passed 0 are measured once the glyph
    // count is known.
    Table Required(const char* tag, std::uint64_t minimum)
    {
        const std::optional<Table> table = Find(tag);
        if (!table)
            throw Bad{std::string("no \"") + tag + "\" table"};
        _r.Need(table->offset, table->length, (std::string("the \"") + tag + "\" table").c_str());
        if (table->length < minimum)
            throw Bad{std::string("the \"") + tag + "\" table is too short"};
        return *table;
    }

    void FindTables()
    {
        if (_r.Size() < 12)
            throw Bad{"too short to be a font"};
        const std::uint32_t version = _r.U32(0);
        // Told apart from other unknown versions only to give a clearer message; both kinds would
        // fail the next test as well.
        if (version == TagValue("ttcf") || version == TagValue("OTTO"))
            throw Bad{"not a single TrueType font (a collection or CFF outlines)"};
        if (version != 0x00010000u && version != TagValue("true") && version != 0x31000000u)
            throw Bad{"not a TrueType font"};
        _tableCount = _r.U16(4);
        // Must come before the first Find, which walks every entry up to the count.
        _r.Need(12, 16 * _tableCount, "the table directory");
        _head = Required("head", 54);
        _hhea = Required("hhea", 36);
        _maxp = Required("maxp", 6);
        _hmtx = Required("hmtx", 0);
        _loca = Required("loca", 0);
        _glyf = Required("glyf", 0);
        _cmap = Required("cmap", 4);
    }

    void ReadHeader()
    {
        // Every size is scaled by one over the em: a zero em would make every metric infinite.
        const std::uint16_t unitsPerEm = _r.U16(_head.offset + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            throw Bad{"the em size is not from 16 to 16384 units"};
        _longLoca = _r.U16(_head.offset + 50);
        if (_longLoca > 1)
            throw Bad{"unknown glyph location format"};
        _glyphs = _r.U16(_maxp.offset + 4);
        if (_glyphs == 0)
            throw Bad{"no glyphs"};
        // Glyph locations are 4 bytes in the long format and 2 in the short one. There is one more
        // than there are glyphs, because a glyph ends where the next begins: 100 glyphs in the
        // short format need 202 bytes.
        const std::uint64_t entry = _longLoca ? 4 : 2;
        if (_loca.length < entry * (static_cast<std::uint64_t>(_glyphs) + 1))
            throw Bad{"the \"loca\" table is shorter than the glyph count"};
    }

    void CheckMetrics()
    {
        const std::uint64_t longMetrics = _r.U16(_hhea.offset + 34);
        // stb reads the last long metric for every glyph past them.
        if (longMetrics == 0 || longMetrics > static_cast<std::uint64_t>(_glyphs))
            throw Bad{"the horizontal metrics count does not fit the glyph count"};
        // Long metrics take 4 bytes (advance and bearing); glyphs past them have only a 2-byte
        // bearing. 100 glyphs with 60 long metrics need 240 + 80 = 320 bytes.
        if (_hmtx.length < 4 * longMetrics + 2 * (static_cast<std::uint64_t>(_glyphs) - longMetrics))
            throw Bad{"the \"hmtx\" table is shorter than the glyph count"};
    }

    void CheckCmap()
    {
        const std::uint64_t records = _r.U16(_cmap.offset + 2);
        if (_cmap.length < 4 + 8 * records)
            throw Bad{"the \"cmap\" records run past the table"};
        // stb keeps the last Unicode record it understands.
        std::optional<std::uint64_t> chosen;
        for (std::uint64_t i = 0; i < records; ++i) {
            const std::uint64_t record = _cmap.offset + 4 + 8 * i;
            const std::uint16_t platform = _r.U16(record);
            const std::uint16_t encoding = _r.U16(record + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                chosen = _r.U32(record + 4);
        }
        if (!chosen)
            throw Bad{"no Unicode character map"};
        // Leaves room for the format and the field after it. It also keeps the subtraction for
        // `room` below from going under zero.
        if (*chosen + 4 > _cmap.length)
            throw Bad{"the character map runs past the \"cmap\" table"};
        const std::uint64_t map = _cmap.offset + *chosen;
        const std::uint64_t room = _cmap.length - *chosen;
        // Measures from the start of the character map to the end of the whole "cmap" table. Each
        // format asks for its fixed header first, then for the size that header's count gives.
        auto need = [&](std::uint64_t length) {
            if (length > room)
                throw Bad{"the character map runs past the \"cmap\" table"};
        };
        switch (_r.U16(map)) {
        case 0:
            need(6 + 256);
            // stb reads bytes up to the length the subtable claims.
            need(std::max<std::uint64_t>(_r.U16(map + 2), 6));
            return;
        case 4: CheckSegmentMap(map, room); return;
        case 6:
            need(10);
            need(10 + 2 * static_cast<std::uint64_t>(_r.U16(map + 8)));
            return;
        case 12:
        case 13:
            need(16);
            // Groups are 12 bytes each after a 16-byte header, so 100 groups need 1216 bytes. The
            // 32-bit count is widened first, or the product could wrap and look small.
            need(16 + 12 * static_cast<std::uint64_t>(_r.U32(map + 12)));
            return;
        default: throw Bad{"an unsupported character map format"};
        }
    }

    void CheckSegmentMap(std::uint64_t map, std::uint64_t room)
    {
        if (room < 14)
            throw Bad{"the character map runs past the \"cmap\" table"};
        // The file stores twice the segment count.
        const std::uint64_t segments = _r.U16(map + 6) / 2;
        if (segments == 0)
            throw Bad{"a character map without segments"};
        // 14 header bytes, 2 of padding after the end codes, and four 2-byte arrays with one item
        // per segment: ends, starts, deltas and range offsets.
        const std::uint64_t arrays = 16 + 8 * segments;
        if (arrays > room)
            throw Bad{"the character map runs past the \"cmap\" table"};
        // stb's binary search steps by the header's own numbers: they must be the ones the count gives.
        std::uint64_t power = 1;
        std::uint64_t selector = 0;
        // Finds the largest power of two not above the count, and its exponent. For 5 segments
        // that is 4 and 2, so the three fields must read 8, 2 and 2.
        while (power * 2 <= segments) {
            power *= 2;
            ++selector;
        }
        if (_r.U16(map + 8) != 2 * power || _r.U16(map + 10) != selector || _r.U16(map + 12) != 2 * (segments - power))
            throw Bad{"the character map's search fields do not match its segments"};
        const std::uint64_t ends = map + 14;
        const std::uint64_t starts = ends + 2 * segments + 2;
        const std::uint64_t rangeOffsets = starts + 4 * segments;
        for (std::uint64_t i = 0; i < segments; ++i) {
            const std::uint16_t start = _r.U16(starts + 2 * i);
            const std::uint16_t end = _r.U16(ends + 2 * i);
            // A binary search over the end codes needs them strictly rising, so equal neighbours
            // are refused too.
            if (i > 0 && end <= _r.U16(ends + 2 * (i - 1)))
                throw Bad{"the character map's segments are not in order"};
            const std::uint16_t rangeOffset = _r.U16(rangeOffsets + 2 * i);
            // A zero offset means the glyph comes from the delta alone, with no array to read. A
            // segment whose start is past its end holds no characters, and skipping it keeps the
            // subtraction below from going negative.
            if (rangeOffset == 0 || start > end)
                continue;
            // A range offset counts from its own place in the file. This is where the glyph number
            // of the segment's last character lies: for characters 65 to 90 with offset 20, it is
            // 20 + 50 = 70 bytes past that place.
            const std::uint64_t last = rangeOffsets + 2 * i + rangeOffset + 2 * static_cast<std::uint64_t>(end - start);
            if (last + 2 > map + room)
                throw Bad{"a character map segment points past the \"cmap\" table"};
        }
    }

    // Kerning is optional: a missing table, one with no subtables, or a first subtable of another
    // kind passes without its pairs being looked at.
    void CheckKern()
    {
        const std::optional<Table> kern = Find("kern");
        if (!kern)
            return;
        _r.Need(kern->offset, kern->length, "the \"kern\" table");
        if (kern->length < 4 || _r.U16(kern->offset + 2) < 1)
            return;
        if (kern->length < 18)
            throw Bad{"the \"kern\" table is too short"};
        if (_r.U16(kern->offset + 8) != 1)
            return;
        // Pairs are 6 bytes each (two glyphs and a value) after 18 bytes of headers: 10 pairs need
        // 78 bytes.
        if (kern->length < 18 + 6 * static_cast<std::uint64_t>(_r.U16(kern->offset + 10)))
            throw Bad{"the \"kern\" pairs run past the table"};
    }

    // Follows the pair kerning tree: lookup list, lookups, subtables, then their coverage and
    // pairs or classes. Each offset counts from the structure that holds it, and each count is
    // read only after `need` has covered it. A missing table passes.
    void CheckGpos()
    {
        const std::optional<Table> gpos = Find("GPOS");
        if (!gpos)
            return;
        _r.Need(gpos->offset, gpos->length, "the \"GPOS\" table");
        const std::uint64_t end = gpos->offset + gpos->length;
        // Tighter than Reader's own check: it stops at the end of this table, not of the file.
        auto need = [&](std::uint64_t at, std::uint64_t length) {
            if (at > end || length > end - at)
                throw Bad{"the \"GPOS\" table points past itself"};
        };
        need(gpos->offset, 10);
        if (_r.U16(gpos->offset) != 1 || _r.U16(gpos->offset + 2) != 0)
            return;
        const std::uint64_t list = gpos->offset + _r.U16(gpos->offset + 8);
        need(list, 2);
        const std::uint64_t lookups = _r.U16(list);
        need(list, 2 + 2 * lookups);
        for (std::uint64_t i = 0; i < lookups; ++i) {
            const std::uint64_t lookup = list + _r.U16(list + 2 + 2 * i);
            need(lookup, 6);
            // Type 2 is pair adjustment, the one kind that holds kerning between two glyphs.
            if (_r.U16(lookup) != 2)
                continue;
            const std::uint64_t subtables = _r.U16(lookup + 4);
            need(lookup, 6 + 2 * subtables);
            for (std::uint64_t s = 0; s < subtables; ++s) {
                const std::uint64_t table = lookup + _r.U16(lookup + 6 + 2 * s);
                need(table, 8);
                const std::uint64_t coverage = table + _r.U16(table + 2);
                need(coverage, 4);
                const std::uint16_t coverageFormat = _r.U16(coverage);
                if (coverageFormat == 1)
                    need(coverage + 4, 2 * static_cast<std::uint64_t>(_r.U16(coverage + 2)));
                else if (coverageFormat == 2)
                    need(coverage + 4, 6 * static_cast<std::uint64_t>(_r.U16(coverage + 2)));
                else
                    continue;
                const std::uint16_t format = _r.U16(table);
                // Only subtables giving a single horizontal advance for the first glyph, and
                // nothing for the second, are followed further. The record sizes below (2 bytes a
                // value) hold only for these.
                if ((format != 1 && format != 2) || _r.U16(table + 4) != 4 || _r.U16(table + 6) != 0)
                    continue;
                if (format == 1) {
                    need(table, 10);
                    const std::uint64_t sets = _r.U16(table + 8);
                    need(table + 10, 2 * sets);
                    // A coverage index at or past the set count is refused by stb only after it read the offset.
                    need(table + 10, 2 * std::max<std::uint64_t>(sets, CoverageSize(coverage)));
                    for (std::uint64_t p = 0; p < sets; ++p) {
                        const std::uint64_t pairs = table + _r.U16(table + 10 + 2 * p);
                        need(pairs, 2);
                        // A pair record is the second glyph and one value, 2 bytes each.
                        need(pairs + 2, 4 * static_cast<std::uint64_t>(_r.U16(pairs)));
                    }
                } else {
                    need(table, 16);
                    // The class tables for the first and the second glyph. Format 1 lists a class
                    // for each glyph in a row, format 2 lists 6-byte ranges.
                    for (const std::uint64_t at : {table + _r.U16(table + 8), table + _r.U16(table + 10)}) {
                        need(at, 4);
                        if (_r.U16(at) == 1) {
                            need(at, 6);
                            need(at + 6, 2 * static_cast<std::uint64_t>(_r.U16(at + 4)));
                        } else if (_r.U16(at) == 2) {
                            need(at + 4, 6 * static_cast<std::uint64_t>(_r.U16(at + 2)));
                        }
                    }
                    // One 2-byte value for every first class crossed with every second class: 10
                    // by 20 classes need 400 bytes. Widening the first factor keeps the product
                    // from overflowing.
                    need(table + 16, 2 * static_cast<std::uint64_t>(_r.U16(table + 12)) * _r.U16(table + 14));
                }
            }
        }
    }

    // The largest coverage index the table can give, plus one.
    std::uint64_t CoverageSize(std::uint64_t coverage) const
    {
        // The caller skips formats other than 1 and 2 and has already checked the entries' bounds,
        // so anything not 1 is read as ranges.
        if (_r.U16(coverage) == 1)
            return _r.U16(coverage + 2);
        std::uint64_t size = 0;
        const std::uint64_t ranges = _r.U16(coverage + 2);
        for (std::uint64_t i = 0; i < ranges; ++i) {
            const std::uint64_t range = coverage + 4 + 6 * i;
            const std::uint16_t first = _r.U16(range);
            const std::uint16_t last = _r.U16(range + 2);
            // A range gives its first glyph the index stored at 4 and counts up from there: glyphs
            // 10 to 14 starting at index 3 reach index 7, so the size is 8. Reversed ranges cover
            // nothing.
            if (last >= first)
                size =
                    std::max<std::uint64_t>(size, static_cast<std::uint64_t>(_r.U16(range + 4)) + (last - first) + 1);
        }
        return size;
    }

    // The glyph's bytes inside "glyf"; an empty glyph has length 0.
    Table GlyphBytes(int glyph) const
    {
        const std::uint64_t index = static_cast<std::uint64_t>(glyph);
        // The short format stores half the real offset, hence the doubling. Reading one entry past
        // the glyph is covered by the "loca" length test in ReadHeader.
        const std::uint64_t from = _longLoca ? _r.U32(_loca.offset + 4 * index) : 2u * _r.U16(_loca.offset + 2 * index);
        const std::uint64_t to =
            _longLoca ? _r.U32(_loca.offset + 4 * index + 4) : 2u * _r.U16(_loca.offset + 2 * index + 2);
        if (to < from || to > _glyf.length)
            throw Bad{"glyph " + std::to_string(glyph) + " lies outside the \"glyf\" table"};
        return {_glyf.offset + from, to - from};
    }

    // `at` is the start of a glyph with at least its 10-byte header; the box follows the 2-byte
    // contour count.
    Box BoxOf(std::uint64_t at) const
    {
        const Box box{_r.S16(at + 2), _r.S16(at + 4), _r.S16(at + 6), _r.S16(at + 8)};
        return box;
    }

    // How deep the glyph's composites nest (0 for a simple or empty glyph); checks its outline once.
    int GlyphDepth(int glyph, int level)
    {
        // Bounds this check's own recursion as much as stb's.
        if (level > FontCheck::MaxCompositeDepth)
            throw Bad{"glyph " + std::to_string(glyph) + " nests its parts too deeply"};
        int& depth = _depth[static_cast<std::size_t>(glyph)];
        // Meeting a glyph whose own visit has not finished means its parts lead back to it.
        if (depth == Visiting)
            throw Bad{"glyph " + std::to_string(glyph) + " contains itself"};
        // A finished glyph returns here whatever the level, so a deep chain may join an already
        // measured one. CheckComposite catches that by testing the summed depth.
        if (depth >= 0)
            return depth;
        depth = Visiting;
        const Table bytes = GlyphBytes(glyph);
        int result = 0;
        if (bytes.length > 0) {
            if (bytes.length < 10)
                throw Bad{"glyph " + std::to_string(glyph) + " is shorter than its header"};
            // Positive is a simple outline, negative a composite. Zero has nothing to draw and
            // keeps depth 0.
            const int contours = _r.S16(bytes.offset);
            if (contours > 0)
                CheckSimple(glyph, bytes, contours);
            else if (contours < 0)
                result = CheckComposite(glyph, bytes, level);
        }
        _depth[static_cast<std::size_t>(glyph)] = result;
        return result;
    }

    // Decodes the outline as it is stored: contour ends, instructions, flags, all x values, then
    // all y values. `at` moves through them in that order, and each part's start is known only
    // once the one before it has been read.
    void CheckSimple(int glyph, const Table& bytes, int contours)
    {
        const std::string name = "glyph " + std::to_string(glyph);
        const std::uint64_t end = bytes.offset + bytes.length;
        auto need = [&](std::uint64_t at, std::uint64_t length) {
            if (at > end || length > end - at)
                throw Bad{name + " runs past its end"};
        };
        const std::uint64_t endPoints = bytes.offset + 10;
        // Two bytes for each contour's last point, and two for the instruction length.
        need(endPoints, 2 * static_cast<std::uint64_t>(contours) + 2);
        std::vector<int> lastOfContour(static_cast<std::size_t>(contours));
        for (int c = 0; c < contours; ++c) {
            lastOfContour[static_cast<std::size_t>(c)] = _r.U16(endPoints + 2 * static_cast<std::uint64_t>(c));
            // Ends must rise strictly, so each contour has at least one point and the last end
            // gives the point count.
            if (c > 0 && lastOfContour[static_cast<std::size_t>(c)] <= lastOfContour[static_cast<std::size_t>(c - 1)])
                throw Bad{name + " has contours out of order"};
        }
        const std::uint64_t points = static_cast<std::uint64_t>(lastOfContour.back()) + 1;
        const std::uint64_t instructions = _r.U16(endPoints + 2 * static_cast<std::uint64_t>(contours));
        std::uint64_t at = endPoints + 2 * static_cast<std::uint64_t>(contours) + 2 + instructions;
        std::vector<std::uint8_t> flags;
        flags.reserve(points);
        while (flags.size() < points) {
            need(at, 1);
            const std::uint8_t flag = _r.U8(at++);
            // Bit 8 says a repeat count follows. A count of 3 stands for 4 points in all; repeats
            // past the last point are dropped.
            std::uint64_t repeat = 0;
            if (flag & 8) {
                need(at, 1);
                repeat = _r.U8(at++);
            }
            for (std::uint64_t i = 0; i <= repeat && flags.size() < points; ++i)
                flags.push_back(flag);
        }
        const Box box = BoxOf(bytes.offset);
        // Values are stored as differences from the point before. With the short bit set, one byte
        // follows and the same bit is its sign; otherwise the same bit means no change and no
        // bytes, and without it a signed 16-bit difference follows.
        auto coordinates = [&](std::uint8_t shortBit, std::uint8_t sameBit, int low, int high) {
            int value = 0;
            for (const std::uint8_t flag : flags) {
                if (flag & shortBit) {
                    need(at, 1);
                    const int delta = _r.U8(at++);
                    value += (flag & sameBit) ? delta : -delta;
                } else if (!(flag & sameBit)) {
                    need(at, 2);
                    value += _r.S16(at);
                    at += 2;
                }
                // stb keeps coordinates in 16 bits and sizes the bitmap from the box: points stay inside it.
                if (value < low || value > high)
                    throw Bad{name + " has a point outside its box"};
            }
        };
        // x must be read before y: both calls move the same `at`.
        coordinates(2, 16, box.x0, box.x1);
        coordinates(4, 32, box.y0, box.y1);
        // A contour that starts off the curve takes its second point as its start.
        for (int c = 0; c < contours; ++c) {
            const int first = c == 0 ? 0 : lastOfContour[static_cast<std::size_t>(c - 1)] + 1;
            // A contour whose first and last point are the same one has no second point to take.
            if (!(flags[static_cast<std::size_t>(first)] & 1) && lastOfContour[static_cast<std::size_t>(c)] == first)
                throw Bad{name + " has a one-point contour off the curve"};
        }
    }

    // Checks each part record and visits the part itself through GlyphDepth. Returns one more than
    // the deepest part's depth.
    int CheckComposite(int glyph, const Table& bytes, int level)
    {
        const std::string name = "glyph " + std::to_string(glyph);
        const std::uint64_t end = bytes.offset + bytes.length;
        auto need = [&](std::uint64_t at, std::uint64_t length) {
            if (at > end || length > end - at)
                throw Bad{name + " runs past its end"};
        };
        const Box box = BoxOf(bytes.offset);
        int depth = 0;
        std::uint64_t at = bytes.offset + 10;
        // Each pass uses up at least 6 bytes, so a file that always announces another part ends at
        // the bounds check.
        for (bool more = true; more;) {
            need(at, 4);
            const std::uint16_t flags = _r.U16(at);
            const int part = _r.U16(at + 2);
            at += 4;
            if (!(flags & 2))
                throw Bad{name + " places a part by matching points"};
            // Must come before GlyphDepth, which uses the number as an index into _depth.
            if (part >= _glyphs)
                throw Bad{name + " names a glyph that does not exist"};
            // Starts as no scaling and no move: the first four are the 2 by 2 matrix, the last two
            // the shift in x and y.
            float matrix[6] = {1, 0, 0, 1, 0, 0};
            if (flags & 1) {
                need(at, 4);
                matrix[4] = _r.S16(at);
                matrix[5] = _r.S16(at + 2);
                at += 4;
            } else {
                need(at, 2);
                matrix[4] = static_cast<std::int8_t>(_r.U8(at));
                matrix[5] = static_cast<std::int8_t>(_r.U8(at + 1));
                at += 2;
            }
            // Scales are fixed point with 14 fraction bits: 16384 is 1 and 8192 is 0.5.
            const auto scale = [&](std::uint64_t offset) { return static_cast<float>(_r.S16(offset)) / 16384.0f; };
            // One scale for both axes, one for each, or a full matrix; with none of these bits the
            // part keeps its size.
            if (flags & (1 << 3)) {
                need(at, 2);
                matrix[0] = matrix[3] = scale(at);
                at += 2;
            } else if (flags & (1 << 6)) {
                need(at, 4);
                matrix[0] = scale(at);
                matrix[3] = scale(at + 2);
                at += 4;
            } else if (flags & (1 << 7)) {
                need(at, 8);
                for (int i = 0; i < 4; ++i)
                    matrix[i] = scale(at + 2 * static_cast<std::uint64_t>(i));
                at += 8;
            }
            // Set before the part is examined, because the `continue` for an empty part goes
            // straight to the loop's test.
            more = flags & (1 << 5);

            // Has to run before the part's box is read below: it has then proved that the part
            // lies inside "glyf" and, if not empty, holds a full header.
            depth = std::max(depth, GlyphDepth(part, level + 1) + 1);
            if (depth > FontCheck::MaxCompositeDepth)
                throw Bad{name + " nests its parts too deeply"};
            const Table partBytes = GlyphBytes(part);
            if (partBytes.length == 0)
                continue;
            // The part's outline lies in its box (checked above); moved as stb moves it, that box must stay in
            // this glyph's box, give or take rounding, so the 16-bit coordinates never overflow.
            const Box inner = BoxOf(partBytes.offset);
            // The lengths of the matrix's two rows, which multiply the shift as well as the
            // points. At half size with a shift of 100, x = 200 lands at 0.5 × (100 + 100) = 100.
            const float m = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1]);
            const float n = std::sqrt(matrix[2] * matrix[2] + matrix[3] * matrix[3]);
            // Four corners are enough: under a linear map and a shift, a box's extremes fall on
            // its corners.
            for (const int x : {inner.x0, inner.x1})
                for (const int y : {inner.y0, inner.y1}) {
                    const float px =
                        m * (matrix[0] * static_cast<float>(x) + matrix[2] * static_cast<float>(y) + matrix[4]);
                    const float py =
                        n * (matrix[1] * static_cast<float>(x) + matrix[3] * static_cast<float>(y) + matrix[5]);
                    // The slack never widens the limits past 16 bits: a right edge of 1000 allows
                    // 1002, one of 32767 stays 32767.
                    if (px < static_cast<float>(std::max(box.x0 - Slack, -32768)) ||
                        px > static_cast<float>(std::min(box.x1 + Slack, 32767)) ||
                        py < static_cast<float>(std::max(box.y0 - Slack, -32768)) ||
                        py > static_cast<float>(std::min(box.y1 + Slack, 32767)))
                        throw Bad{name + " places a part outside its box"};
                }
        }
        return depth;
    }

    // Marks a glyph in _depth while its parts are being followed; below zero, so it can not be
    // taken for a real depth.
    static constexpr int Visiting = -2;
    // Font units a moved part may stick out of the box by.
    static constexpr int Slack = 2;

    Reader _r;
    std::uint64_t _tableCount = 0;
    Table _head, _hhea, _maxp, _hmtx, _loca, _glyf, _cmap;
    int _longLoca = 0;
    int _glyphs = 0;
    std::vector<int> _depth;
};
}

// On a problem the result carries its text and a count of 0, otherwise the glyph count from Run.
// Only Bad is caught: other exceptions, such as running out of memory, pass through to the caller.
FontCheck::Result FontCheck::Check(std::span<const std::uint8_t> file)
{
    try {
        Checker checker(file);
        return {"", checker.Run()};
    } catch (const Bad& bad) {
        return {bad.problem, 0};
    }
}
