/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of whatever is invalid, so
 * neither direction fails. Decode reads a lead byte, then the continuation bytes it announces;
 * Encode picks the length from the value.
 */
#include "engine/ui/Utf8.h"

namespace {
constexpr char32_t Replacement = 0xFFFD;
}

std::u32string Utf8::Decode(std::string_view text)
{
    std::u32string result;
    // A code point takes at least one byte, so this is always enough.
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            result.push_back(Replacement);
            ++i;
            continue;
        }
        // The sequence would run past the end: a three-byte lead with one byte after it stops
        // here, before the loop below reads beyond the text.
        if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0) {
            result.push_back(Replacement);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Six bits a byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are as broken as a stray byte.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            result.push_back(Replacement);
            // Skips the lead byte only, so a good character after it survives: C3 41 gives U+FFFD
            // and then A. The overlong C0 80 gives U+FFFD twice.
            ++i;
            continue;
        }
        result.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

std::string Utf8::Encode(std::u32string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char32_t code : text) {
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = Replacement;
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            // The high bits go in the lead byte, the low six in the next: 0xE9 becomes C3 A9.
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}
