#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// RGBA8 pixels kept as runs of equal pixels and stretches of differing ones. The game's pictures are
// mostly clear or flat (icons, glyph atlases, the help's boards), so their copy in memory takes a
// fraction of the plain size; unpacking runs at about the speed of a copy.
class PixelRuns {
public:
    // Null when the runs would not save at least a quarter of the plain size.
    static std::optional<PixelRuns> Pack(std::span<const std::uint8_t> rgba);

    std::vector<std::uint8_t> Unpack() const;
    std::size_t PixelCount() const { return _pixelCount; }
    std::size_t Bytes() const { return _data.size(); }

private:
    PixelRuns(std::vector<std::uint8_t> data, std::size_t pixelCount);

    // Each stretch starts with a count byte: below 128, that many plus one differing pixels follow;
    // from 128 up, one pixel follows that repeats (count - 126) times.
    std::vector<std::uint8_t> _data;
    std::size_t _pixelCount;
};
