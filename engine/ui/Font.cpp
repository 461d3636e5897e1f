/*
 * Loads a TrueType font, measures its characters and draws glyphs into atlas pages as they are
 * first asked for. The bytes are checked before stb_truetype sees them, and a face that can not be
 * loaded falls back from bold to regular to the built-in font. Metrics and kerning are cached in
 * font units and scaled for each call, while glyphs are cached per pixel size. GetGlyph only
 * changes a page's alpha in memory; FlushAtlases has to run before drawing for new glyphs to
 * appear in the textures.
 */
#include "engine/ui/Font.h"

#include "engine/core/Folders.h"

#include <SDL.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/ui/BuiltInFont.h"
#include "engine/ui/FontCheck.h"

// One atlas page, filled in shelves: glyphs go left to right, and a new shelf starts below the
// tallest glyph of the last. It holds one byte of coverage per pixel.
struct Font::Page {
    std::vector<std::uint8_t> alpha = std::vector<std::uint8_t>(static_cast<std::size_t>(PageSize) * PageSize, 0);
    // Starting at 1 keeps an empty pixel along the page's edge; PageWithRoom leaves another after
    // each glyph, so filtering does not pick up a neighbour.
    int shelfX = 1;
    int shelfY = 1;
    int shelfHeight = 0;
    bool dirty = false;
};

namespace {
constexpr const char* RegularFile = "DejaVuSans.ttf";
constexpr const char* BoldFile = "DejaVuSans-Bold.ttf";

std::vector<unsigned char> ReadFontFile(const std::filesystem::path& file)
{
    // One read of the whole file (a font is most of a megabyte), and only of a regular file: a folder or a
    // device in its place is said as such.
    const BoundedFile::Result read = BoundedFile::Read(file, BoundedFile::FontLimit);
    if (!read.bytes)
        throw std::runtime_error("Can not read the font: " +
                                 (read.missing ? file.string() + " is missing" : read.problem));
    return std::vector<unsigned char>(read.bytes->begin(), read.bytes->end());
}

// Turns a failed load into a logged error and null, which lets the callers try the next face.
std::unique_ptr<Font> TryFont(const std::filesystem::path& file)
{
    try {
        return std::make_unique<Font>(file);
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

std::unique_ptr<Font> BuiltIn()
{
    Log::Error("The game's texts use its built-in font");
    return std::make_unique<Font>(BuiltInFont::Bytes(), "the built-in font");
}
}

Font::Font(const std::filesystem::path& file) : Font(ReadFontFile(file), file.string()) {}

// The bytes are kept as a member because stbtt_fontinfo points into them instead of copying them;
// they must stay unchanged for as long as the font lives.
Font::Font(std::vector<unsigned char> data, const std::string& name)
    : _data(std::move(data)), _name(name), _info(std::make_unique<stbtt_fontinfo>())
{
    // stb_truetype follows the file's offsets unchecked: a damaged font must not reach it.
    const FontCheck::Result check = FontCheck::Check(_data);
    if (!check.Ok())
        throw std::runtime_error("Not a usable TrueType font: " + name + ": " + check.problem);
    // Kept for MetricsOf, which compares each index from the character map with it.
    _glyphCount = check.glyphCount;
    if (!stbtt_InitFont(_info.get(), _data.data(), 0))
        throw std::runtime_error("Not a usable TrueType font: " + name);
    stbtt_GetFontVMetrics(_info.get(), &_ascent, &_descent, &_lineGap);
    // Pixels per font unit at size 1, so the scale for any size is one multiplication.
    _emScale = stbtt_ScaleForMappingEmToPixels(_info.get(), 1.0f);
}

// Defined here because Page is a complete type only in this file, and deleting the pages needs
// that.
Font::~Font() = default;

std::unique_ptr<Font> Font::FromFolder(const std::filesystem::path& fonts, bool bold)
{
    if (bold)
        if (std::unique_ptr<Font> font = TryFont(fonts / BoldFile))
            return font;
    if (std::unique_ptr<Font> font = TryFont(fonts / RegularFile))
        return font;
    return BuiltIn();
}

// Returns a pointer owned by a static slot, so callers must not delete it. The bold and regular
// pointers can be equal when there is no bold face.
Font* Font::Default(bool bold)
{
    struct Slot {
        std::unique_ptr<Font> font;
        Font* used = nullptr;
        std::once_flag tried;
    };
    static Slot slots[2];
    Slot& slot = slots[bold ? 1 : 0];
    // Once, from whichever thread asks first: start-up loads the fonts beside the window's opening.
    std::call_once(slot.tried, [&slot, bold] {
        const std::filesystem::path fonts = Folders::AssetsFolder() / "fonts";
        if (!bold) {
            slot.font = FromFolder(fonts, false);
            slot.used = slot.font.get();
            return;
        }
        // Without its bold face the game writes in the regular one (the same font, not a second copy).
        slot.font = TryFont(fonts / BoldFile);
        // Calls Default again inside call_once. That does not deadlock, because the regular face
        // has its own slot and flag.
        slot.used = slot.font ? slot.font.get() : Default(false);
    });
    return slot.used;
}

float Font::Scale(float size) const { return size * _emScale; }

// Fills the cache although it is const, and takes no lock, so one font must be used from one
// thread at a time.
const Font::Metrics& Font::MetricsOf(char32_t codePoint) const
{
    auto found = _metrics.find(codePoint);
    if (found == _metrics.end()) {
        Metrics metrics;
        metrics.glyphIndex = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codePoint));
        // A character map may name glyphs the font does not have; they read as missing.
        if (metrics.glyphIndex < 0 || metrics.glyphIndex >= _glyphCount)
            metrics.glyphIndex = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(_info.get(), metrics.glyphIndex, &metrics.advance, &bearing);
        found = _metrics.emplace(codePoint, metrics).first;
    }
    return found->second;
}

// Glyph 0 is TrueType's missing glyph, and MetricsOf also uses it for indices out of range.
bool Font::HasGlyph(char32_t codePoint) const { return MetricsOf(codePoint).glyphIndex != 0; }

float Font::Advance(char32_t codePoint, float size) const
{
    return static_cast<float>(MetricsOf(codePoint).advance) * Scale(size);
}

// The pair is packed into one key with the left character in the high half, so AV and VA stay
// separate entries. The stored value is in font units and serves every size.
float Font::Kerning(char32_t left, char32_t right, float size) const
{
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    auto found = _kerning.find(key);
    if (found == _kerning.end()) {
        const int kern =
            stbtt_GetGlyphKernAdvance(_info.get(), MetricsOf(left).glyphIndex, MetricsOf(right).glyphIndex);
        found = _kerning.emplace(key, kern).first;
    }
    return static_cast<float>(found->second) * Scale(size);
}

float Font::Ascent(float size) const { return static_cast<float>(_ascent) * Scale(size); }

float Font::Descent(float size) const { return static_cast<float>(_descent) * Scale(size); }

// Descent is normally negative, below the baseline, so subtracting it adds to the height: 800,
// -200 and a gap of 90 give 1090 font units.
float Font::LineHeight(float size) const { return static_cast<float>(_ascent - _descent + _lineGap) * Scale(size); }

// Finds a place for a glyph and reserves it. Only the last page is tried, so the result is always
// the last page and gaps in earlier ones stay empty. The caller must make sure the glyph fits an
// empty page, as a new page is not checked.
Font::Page& Font::PageWithRoom(int width, int height, int& x, int& y)
{
    if (!_pages.empty()) {
        Page& page = *_pages.back();
        // The extra 1 is the gap after the glyph: at shelfX 1, a width of 10 moves the next glyph
        // to 12.
        if (page.shelfX + width + 1 > PageSize) {
            page.shelfX = 1;
            page.shelfY += page.shelfHeight + 1;
            page.shelfHeight = 0;
        }
        // Tested after the possible move to a new shelf, so it judges the row the glyph would
        // really use.
        if (page.shelfY + height + 1 <= PageSize) {
            x = page.shelfX;
            y = page.shelfY;
            page.shelfX += width + 1;
            page.shelfHeight = std::max(page.shelfHeight, height);
            return page;
        }
    }
    _pages.push_back(std::make_unique<Page>());
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(PageSize) * PageSize * 4, 0);
    // Pages and textures are added together and share an index, which GetGlyph and FlushAtlases
    // rely on.
    _pageTextures.push_back(std::make_shared<Texture>(PageSize, PageSize, std::move(rgba), "font atlas"));
    Page& page = *_pages.back();
    x = page.shelfX;
    y = page.shelfY;
    page.shelfX += width + 1;
    page.shelfHeight = height;
    return page;
}

const Font::Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize)
{
    // A request for 300 is drawn, measured and cached as 256; the caller has to scale the result
    // itself.
    pixelSize = std::clamp(pixelSize, 1, 256);
    const auto key = std::make_pair(pixelSize, codePoint);
    if (auto found = _glyphs.find(key); found != _glyphs.end())
        return found->second;

    const float scale = Scale(static_cast<float>(pixelSize));
    const int glyphIndex = MetricsOf(codePoint).glyphIndex;
    Glyph glyph;
    glyph.advance = Advance(codePoint, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(_info.get(), glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    // A blank glyph such as a space has an empty box and takes no atlas room, but keeps its
    // advance. The limit leaves space for the one-pixel border on both sides, which is what
    // PageWithRoom expects.
    if (width > 0 && height > 0 && width < PageSize - 2 && height < PageSize - 2) {
        int x = 0, y = 0;
        Page& page = PageWithRoom(width, height, x, y);
        // Draws straight into the page, with PageSize as the row stride so each row lands under
        // the one before.
        stbtt_MakeGlyphBitmap(_info.get(), page.alpha.data() + static_cast<std::size_t>(y) * PageSize + x, width,
                              height, PageSize, scale, scale, glyphIndex);
        page.dirty = true;
        // Bitmap rows run from the top; uv v = 0 is the bottom of the texture (its last row).
        const float size = static_cast<float>(PageSize);
        // stb_truetype's box has y down and the offset has y up, so the bottom edge is negated: a
        // glyph reaching 2 pixels below the baseline has y1 = 2 and offset -2.
        glyph.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(-y1));
        glyph.size = glm::vec2(static_cast<float>(width), static_cast<float>(height));
        glyph.uvMin = glm::vec2(static_cast<float>(x) / size, 1.0f - static_cast<float>(y + height) / size);
        glyph.uvMax = glm::vec2(static_cast<float>(x + width) / size, 1.0f - static_cast<float>(y) / size);
        glyph.texture = _pageTextures.back().get();
    }
    // Blank glyphs are stored too, so they are not measured again.
    return _glyphs.emplace(key, glyph).first->second;
}

// Uploads each changed page whole, once, however many glyphs were added since the last call.
void Font::FlushAtlases()
{
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        Page& page = *_pages[i];
        if (!page.dirty)
            continue;
        page.dirty = false;
        std::vector<std::uint8_t> rgba(page.alpha.size() * 4);
        for (std::size_t p = 0; p < page.alpha.size(); ++p) {
            // White with the coverage as alpha, so multiplying by a text colour gives exactly that
            // colour.
            rgba[p * 4 + 0] = 255;
            rgba[p * 4 + 1] = 255;
            rgba[p * 4 + 2] = 255;
            rgba[p * 4 + 3] = page.alpha[p];
        }
        _pageTextures[i]->SetPixels(std::move(rgba));
    }
}
