/*
 * Converts between bytes and text by packing three bytes into a 24-bit number and cutting it into
 * four 6-bit indexes, or the reverse. Decoding looks characters up in a table built at compile
 * time and gives up at the first violation, so no partial result is returned. Empty input gives
 * empty output both ways.
 */
#include "engine/core/Base64.h"

#include <array>
#include <cstdint>

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> DecodeTable()
{
    std::array<int, 256> table{};
    // -1 marks characters outside the alphabet. '=' is one of them, so padding in a wrong place
    // fails the lookup.
    for (int& value : table)
        value = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> Values = DecodeTable();
}

std::string Base64::Encode(std::string_view bytes)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16 |
                                static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        text += Alphabet[n >> 18 & 63];
        text += Alphabet[n >> 12 & 63];
        text += Alphabet[n >> 6 & 63];
        text += Alphabet[n & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        // The missing bytes count as zero bits: "M" (0x4D) gives indexes 19 and 16, hence "TQ==".
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2)
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += Alphabet[n >> 18 & 63];
        text += Alphabet[n >> 12 & 63];
        text += left == 2 ? Alphabet[n >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding is accepted only as the third or fourth character of the final group.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            // Refuses data after padding, as in "TQ=A".
            if (padding > 0)
                return std::nullopt;
            // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
            v[k] = Values[static_cast<unsigned char>(c)];
            if (v[k] < 0)
                return std::nullopt;
        }
        const std::uint32_t n = static_cast<std::uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        // Bits that padding drops must be zero, so every byte string has one text.
        if ((padding == 1 && (n & 0xff) != 0) || (padding == 2 && (n & 0xffff) != 0))
            return std::nullopt;
        // Each padding character drops one byte: "TQ==" yields one, while "TR==" was refused above
        // for its leftover bit.
        bytes += static_cast<char>(n >> 16 & 0xff);
        if (padding < 2)
            bytes += static_cast<char>(n >> 8 & 0xff);
        if (padding < 1)
            bytes += static_cast<char>(n & 0xff);
    }
    return bytes;
}
