/*
 * Packs RGBA pixels into counted runs and stretches, and expands them again. Pack walks the pixels
 * once and gives up as soon as the result is too big; Unpack reads the same marks back in order.
 */
#include "engine/render/PixelRuns.h"

#include <cstring>

namespace {
// A stretch of 1 to 128 pixels is marked 0 to 127 and a run of 2 to 129 is marked 128 to 255, so
// each count fits one byte.
constexpr std::size_t LongestStretch = 128;
constexpr std::size_t LongestRun = 129;
constexpr std::uint8_t RunMark = 128;

bool Same(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 4) == 0; }

// Equal pixels from `at` on, at most LongestRun.
std::size_t RunAt(std::span<const std::uint8_t> rgba, std::size_t at, std::size_t count)
{
    std::size_t run = 1;
    while (at + run < count && run < LongestRun && Same(&rgba[at * 4], &rgba[(at + run) * 4]))
        ++run;
    return run;
}
}

PixelRuns::PixelRuns(std::vector<std::uint8_t> data, std::size_t pixelCount)
    : _data(std::move(data)), _pixelCount(pixelCount)
{
}

// Five pixels A A A B C become 129 A, then 1 B C: 14 bytes, within the budget of 15 out of 20.
std::optional<PixelRuns> PixelRuns::Pack(std::span<const std::uint8_t> rgba)
{
    const std::size_t count = rgba.size() / 4;
    if (count == 0)
        return std::nullopt;
    const std::size_t budget = rgba.size() - rgba.size() / 4;
    std::vector<std::uint8_t> data;
    std::size_t at = 0;
    while (at < count) {
        // Stops early on pictures that do not pack well; the check after the loop covers what the
        // last step added.
        if (data.size() > budget)
            return std::nullopt;
        const std::size_t run = RunAt(rgba, at, count);
        if (run >= 2) {
            data.push_back(static_cast<std::uint8_t>(RunMark + run - 2));
            data.insert(data.end(), &rgba[at * 4], &rgba[at * 4] + 4);
            at += run;
            continue;
        }
        // Differing pixels up to the next pair of equal ones.
        std::size_t stretch = 1;
        while (at + stretch < count && stretch < LongestStretch && RunAt(rgba, at + stretch, count) < 2)
            ++stretch;
        data.push_back(static_cast<std::uint8_t>(stretch - 1));
        data.insert(data.end(), &rgba[at * 4], &rgba[(at + stretch) * 4]);
        at += stretch;
    }
    if (data.size() > budget)
        return std::nullopt;
    data.shrink_to_fit();
    return PixelRuns(std::move(data), count);
}

std::vector<std::uint8_t> PixelRuns::Unpack() const
{
    std::vector<std::uint8_t> rgba(_pixelCount * 4);
    std::uint8_t* out = rgba.data();
    const std::uint8_t* in = _data.data();
    const std::uint8_t* end = in + _data.size();
    while (in < end) {
        const std::uint8_t mark = *in++;
        if (mark >= RunMark) {
            // Mark 129 gives 129 - 128 + 2 = 3 pixels.
            const std::size_t run = static_cast<std::size_t>(mark - RunMark) + 2;
            for (std::size_t i = 0; i < run; ++i, out += 4)
                std::memcpy(out, in, 4);
            in += 4;
        } else {
            const std::size_t bytes = (static_cast<std::size_t>(mark) + 1) * 4;
            std::memcpy(out, in, bytes);
            out += bytes;
            in += bytes;
        }
    }
    return rgba;
}
