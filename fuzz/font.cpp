#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        Font font(std::vector<unsigned char>(data, data + size), "font.ttf");
        // Everything the game asks of a font: metrics, kerning and baked glyphs, Latin and Cyrillic.
        const char32_t text[] = {U'A', U'V', U'g', U'0', U'Ж', U'щ', U'€', 0x1F600};
        char32_t previous = 0;
        for (const char32_t letter : text) {
            font.Advance(letter, 24.0f);
            font.Kerning(previous, letter, 24.0f);
            font.GetGlyph(letter, 32);
            previous = letter;
        }
        font.LineHeight(24.0f);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
