#!/usr/bin/env python3
"""Writes fuzz/corpus/font/seed.ttf: a small TrueType font with every table the font reader follows (a
segment character map, simple and composite glyphs, kerning), so the fuzzer starts from a valid file of a
few hundred bytes rather than a large shipped font."""
import struct
import sys


def simple_glyph(points, box):
    # One contour of on-curve points, coordinates as 16-bit deltas.
    flags = bytes([1] * len(points))
    xs, ys, last = b"", b"", (0, 0)
    for x, y in points:
        xs += struct.pack(">h", x - last[0])
        ys += struct.pack(">h", y - last[1])
        last = (x, y)
    return struct.pack(">h4h", 1, *box) + struct.pack(">HH", len(points) - 1, 0) + flags + xs + ys


def composite_glyph(part, dx, dy, box):
    # ARGS_ARE_WORDS | ARGS_ARE_XY_VALUES, one part.
    return struct.pack(">h4h", -1, *box) + struct.pack(">HHhh", 0x0003, part, dx, dy)


def pad(data):
    return data + b"\0" * (-len(data) % 4)


glyphs = [
    b"",
    simple_glyph([(0, 0), (600, 0), (300, 700)], (0, 0, 600, 700)),
    simple_glyph([(0, 700), (300, 0), (600, 700)], (0, 0, 600, 700)),
    composite_glyph(1, 50, 0, (50, 0, 650, 700)),
]
glyf, loca = b"", []
for glyph in glyphs:
    loca.append(len(glyf))
    glyf += pad(glyph)
loca.append(len(glyf))

# Segments: A -> 1, V -> 2, Zhe (U+0416) -> 3, and the closing 0xFFFF segment.
segments = [(0x41, 0x41, 1 - 0x41), (0x56, 0x56, 2 - 0x56), (0x416, 0x416, 3 - 0x416), (0xFFFF, 0xFFFF, 1)]
count = len(segments)
search = 2 * (1 << (count.bit_length() - 1))
cmap4 = struct.pack(">HHHHHHH", 4, 0, 0, 2 * count, search, search.bit_length() - 2, 2 * count - search)
cmap4 += b"".join(struct.pack(">H", end) for _, end, _ in segments) + b"\0\0"
cmap4 += b"".join(struct.pack(">H", start) for start, _, _ in segments)
cmap4 += b"".join(struct.pack(">h", (delta + 0x8000) % 0x10000 - 0x8000) for _, _, delta in segments)
cmap4 += b"\0\0" * count
cmap4 = cmap4[:2] + struct.pack(">H", len(cmap4)) + cmap4[4:]
cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + cmap4

tables = {
    b"cmap": cmap,
    b"glyf": glyf,
    b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, 0, 650, 700, 0, 8,
                         2, 1, 0),
    b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 700, 0, 0, 650, 0, 0, 0, 0, 0, 0, 0, 0,
                         len(glyphs)),
    b"hmtx": b"".join(struct.pack(">Hh", 700, 0) for _ in glyphs),
    b"kern": struct.pack(">HHHHHHHHHHh", 0, 1, 0, 20, 1, 1, 6, 0, 0, 1, -80),
    b"loca": b"".join(struct.pack(">I", offset) for offset in loca),
    b"maxp": struct.pack(">IH", 0x5000, len(glyphs)),
}
# The kern pair (A, V) sits in the subtable after its six-byte header and eight-byte search fields.
tables[b"kern"] = struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 20, 1) + struct.pack(">HHHH", 1, 6, 0, 0) + \
    struct.pack(">HHh", 1, 2, -80)

offset = 12 + 16 * len(tables)
directory, body = b"", b""
for tag in sorted(tables):
    data = tables[tag]
    directory += struct.pack(">4sIII", tag, 0, offset + len(body), len(data))
    body += pad(data)
header = struct.pack(">IHHHH", 0x10000, len(tables), 0, 0, 0)
out = sys.argv[1] if len(sys.argv) > 1 else "fuzz/corpus/font/seed.ttf"
with open(out, "wb") as file:
    file.write(header + directory + body)
