/*
 * Turns raw bytes into a usable nickname or an error text. Clean decodes the text into code
 * points, checks each against the allowed set, trims spaces and cuts what is too long. Lengths are
 * counted in characters, while the result is sliced from the original bytes through the start
 * offsets that Decode records.
 */
#include "services/PlayerName.h"

#include <cstdint>
#include <vector>

namespace {
// Splits UTF-8 into code points; false for anything that is not well-formed UTF-8.
bool Decode(const std::string& text, std::vector<std::uint32_t>& points, std::vector<std::size_t>& starts)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length. For D0 AF it is 2: D0 keeps its low five
        // bits, 0x10, and AF adds six more, giving 0x42F.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        std::uint32_t point = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 2)
                return false;
            point = point << 6 | (next & 0x3f);
        }
        // The smallest point each length may carry, so C0 80, a two-byte zero, is refused.
        // Surrogates and points past 0x10ffff fail too.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
        points.push_back(point);
        starts.push_back(i);
        i += static_cast<std::size_t>(length);
    }
    // One extra offset marks the end, so starts[last] is valid even when no trailing space was
    // trimmed.
    starts.push_back(text.size());
    return true;
}

bool Allowed(std::uint32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.' || (c >= 0x0400 && c <= 0x045f);
}
}

PlayerName::Result PlayerName::Clean(const std::string& text)
{
    if (text.size() > 1000)
        return {{}, "the name is longer than 1000 bytes"};
    std::vector<std::uint32_t> points;
    std::vector<std::size_t> starts;
    if (!Decode(text, points, starts))
        return {{}, "the name is not UTF-8"};
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!Allowed(points[i]))
            return {{},
                    "the name may hold only letters, digits, spaces and _-. (character " + std::to_string(i + 1) +
                        " is not one)"};
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && points[first] == ' ')
        ++first;
    while (last > first && points[last - 1] == ' ')
        --last;
    if (first == last)
        return {{}, "the name is empty"};
    // Counted after trimming: 25 characters become the first 15 plus "...", 18 in all, while
    // exactly 20 stay whole.
    if (last - first > static_cast<std::size_t>(MaxCharacters))
        return {text.substr(starts[first], starts[first + KeptWhenCut] - starts[first]) + "...", {}};
    return {text.substr(starts[first], starts[last] - starts[first]), {}};
}
