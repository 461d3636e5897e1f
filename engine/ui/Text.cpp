/*
 * Turns a UTF-8 string into measured lines and then into one textured quad per visible glyph.
 * Drawing and height both go through CurrentLines, which first settles the drawn size (perhaps
 * shrunk by trial layouts) and then the line breaks. The setters clear nothing: results sit in
 * mutable caches that compare their stored inputs on the next query, so even const calls may write
 * to them. Layout and measuring work in canvas units, and only Draw applies the screen scale.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

Font* Text::GetFont() const { return Font::Default(_bold); }

// Kerning is added from the second character on, between neighbours, which is how Draw moves its
// pen, so the measured width matches the drawn run.
float Text::Width(Font& font, const std::u32string& text, float size)
{
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += font.Advance(text[i], size);
        if (i > 0)
            width += font.Kerning(text[i - 1], text[i], size);
    }
    return width;
}

// Splits at newlines first, then fills each paragraph greedily. With advances of 10, no kerning
// and a wrap width of 35, "ab cd" reaches 30 after the space, 'c' would make 40, so the lines are
// "ab" and "cd".
std::vector<Text::Line> Text::Layout(Font& font, const std::u32string& text, float size, float wrapWidth)
{
    std::vector<Line> lines;
    const auto addLine = [&](std::u32string_view part) {
        std::u32string line(part);
        // Trailing spaces go before measuring, so centred and right-aligned lines are placed by
        // their visible letters.
        while (!line.empty() && line.back() == U' ')
            line.pop_back();
        const float width = Width(font, line, size);
        lines.push_back({std::move(line), width});
    };

    std::size_t paragraphStart = 0;
    // The bound includes text.size(), so an empty string gives one empty line and "a\n" gives two,
    // "a" and an empty one.
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos)
            paragraphEnd = text.size();
        const std::u32string_view paragraph(text.data() + paragraphStart, paragraphEnd - paragraphStart);

        std::size_t start = 0;
        // The body must run once even for an empty paragraph, or blank lines between newlines
        // would vanish.
        do {
            float width = 0.0f;
            std::size_t lastSpace = std::u32string::npos;
            std::size_t i = start;
            // The i > start condition on the break puts at least one character on every line;
            // without it a width narrower than a letter would loop forever.
            for (; i < paragraph.size(); ++i) {
                const char32_t code = paragraph[i];
                float advance = font.Advance(code, size);
                if (i > start)
                    advance += font.Kerning(paragraph[i - 1], code, size);
                // Spaces may hang past the edge: they are trimmed from the line's end.
                if (code == U' ')
                    lastSpace = i;
                else if (wrapWidth > 0.0f && width + advance > wrapWidth && i > start)
                    break;
                width += advance;
            }
            if (i >= paragraph.size()) {
                addLine(paragraph.substr(start));
                break;
            }
            // Goes back to the last space when there is one past the line's start; otherwise a
            // single word overflows and is cut at the character that did not fit.
            const std::size_t end = lastSpace != std::u32string::npos && lastSpace > start ? lastSpace : i;
            addLine(paragraph.substr(start, end - start));
            start = end;
            while (start < paragraph.size() && paragraph[start] == U' ')
                ++start;
        } while (start < paragraph.size());

        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

namespace {
// Hands out a reference into the cache, which the next miss on that same cache overwrites. The
// face is keyed by the bold flag, as that alone picks the font. Empty text gives no lines here,
// while Layout would give one.
const std::vector<Text::Line>& Cached(auto& cache, Font* font, const std::string& text, float size, float wrapWidth,
                                      bool bold)
{
    if (cache.text != text || cache.size != size || cache.wrapWidth != wrapWidth || cache.bold != bold) {
        cache.text = text;
        cache.size = size;
        cache.wrapWidth = wrapWidth;
        cache.bold = bold;
        cache.lines.clear();
        if (font && !text.empty())
            cache.lines = Text::Layout(*font, Utf8::Decode(text), size, wrapWidth);
    }
    return cache.lines;
}
}

namespace {
// Whether the text at this size keeps every word whole and stays inside the box.
bool Fits(Font& font, const std::u32string& text, float size, glm::vec2 box, bool wrap, float lineSpacing)
{
    // Height is tested first, for both modes. The 1e-3 slack keeps float rounding from rejecting
    // text that fits exactly.
    const std::vector<Text::Line> lines = Text::Layout(font, text, size, wrap ? box.x : 0.0f);
    if (static_cast<float>(lines.size()) * font.LineHeight(size) * lineSpacing > box.y + 1e-3f)
        return false;
    if (!wrap) {
        for (const Text::Line& line : lines)
            if (line.width > box.x + 1e-3f)
                return false;
        return true;
    }
    // A word broken inside shows as a line that does not end at a space of the source.
    std::size_t from = 0;
    // Layout has already kept wrapped lines within the width by cutting long words, so each word
    // is measured whole here to find out whether one had to be cut.
    for (;;) {
        while (from < text.size() && (text[from] == U' ' || text[from] == U'\n'))
            ++from;
        if (from >= text.size())
            break;
        const std::size_t end = text.find_first_of(U" \n", from);
        const std::size_t stop = end == std::u32string::npos ? text.size() : end;
        if (Text::Width(font, text.substr(from, stop - from), size) > box.x + 1e-3f)
            return false;
        from = stop;
    }
    return true;
}
}

// Tries the full size, then 0.96 of the last one, until the text fits or the floor is reached. A
// size of 48 goes 48, 46.08, 44.24 and so on, with a floor of 19.2, which takes at most 23
// layouts. A rectangle without area returns the plain font size and leaves the cache alone.
float Text::DrawnFontSize() const
{
    if (!_shrinkToFit || _text.empty())
        return _fontSize;
    Font* font = GetFont();
    const glm::vec2 box = rectTransform().GetRect().size;
    if (!font || box.x <= 0.0f || box.y <= 0.0f)
        return _fontSize;
    if (_fit.text != _text || _fit.size != _fontSize || _fit.box != box || _fit.bold != _bold || _fit.wrap != _wrap) {
        _fit = {_text, _fontSize, box, _bold, _wrap, _fontSize};
        const std::u32string decoded = Utf8::Decode(_text);
        // Steps of 4 % keep the search short and the sizes few (each drawn size bakes its glyphs).
        float size = _fontSize;
        while (size > _fontSize * MinShrink && !Fits(*font, decoded, size, box, _wrap, _lineSpacing))
            size *= 0.96f;
        // The last step can land below the floor (48 would end near 18.8), so it is raised back to
        // 19.2. That size is used even if the text still does not fit.
        _fit.fitted = std::max(size, _fontSize * MinShrink);
    }
    return _fit.fitted;
}

const std::vector<Text::Line>& Text::CurrentLines() const
{
    // Layout takes 0 as "no wrapping", so a collapsed rectangle is held at 1 to keep wrapping on.
    const float wrapWidth = _wrap ? std::max(rectTransform().GetRect().size.x, 1.0f) : 0.0f;
    return Cached(_cache, GetFont(), _text, DrawnFontSize(), wrapWidth, _bold);
}

float Text::PreferredWidth() const
{
    float widest = 0.0f;
    // Has its own cache because the wrap width here is 0; sharing one with CurrentLines would make
    // the two queries evict each other whenever wrapping is on.
    for (const Line& line : Cached(_unwrappedCache, GetFont(), _text, DrawnFontSize(), 0.0f, _bold))
        widest = std::max(widest, line.width);
    return widest;
}

float Text::PreferredHeight() const
{
    Font* font = GetFont();
    if (!font)
        return 0.0f;
    return static_cast<float>(CurrentLines().size()) * font->LineHeight(DrawnFontSize()) * _lineSpacing;
}

std::vector<std::string> Text::Lines() const
{
    std::vector<std::string> result;
    for (const Line& line : CurrentLines())
        result.push_back(Utf8::Encode(line.text));
    return result;
}

void Text::Draw(UiDrawList& list, const DrawArgs& args) const
{
    Font* font = GetFont();
    if (!font || _text.empty())
        return;
    // This reference stays valid through the loop: DrawnFontSize below touches only the fit cache,
    // not the one holding the lines.
    const std::vector<Line>& lines = CurrentLines();
    const float scale = args.scale;
    const float fontSize = DrawnFontSize();
    const float size = fontSize * scale;
    // Baked at the pixel size it is drawn at, so it stays crisp on every screen; past the largest
    // baked size the glyphs are stretched instead.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size)), 1, 256);
    // A drawn size of 320 bakes at 256 and stretches by 1.25. Up to 256 the stretch is 1, and only
    // the baked size is rounded to whole pixels while the pen keeps the exact size.
    const float stretch = size > 256.0f ? size / static_cast<float>(pixelSize) : 1.0f;
    const float lineHeight = font->LineHeight(fontSize) * _lineSpacing * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const glm::vec2 align = AlignmentFraction(_alignment);
    const RectTransform::Rect& rect = args.screenRect;
    // Screen y grows upwards and rows go down from here. With the rectangle at y 100, 60 high, and
    // a block of 40, align.y 1 gives a top of 160, 0.5 gives 150 and 0 gives 140.
    const float blockTop = rect.min.y + rect.size.y * align.y + blockHeight * (1.0f - align.y);
    const glm::vec4 color = DrawnColor(args.alpha);

    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        const float baseline = blockTop - lineHeight * static_cast<float>(row) - font->Ascent(fontSize) * scale;
        // Line widths are in canvas units, so they are scaled before the spare room is shared out.
        float pen = rect.min.x + (rect.size.x - line.width * scale) * align.x;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const char32_t code = line.text[i];
            if (i > 0)
                pen += font->Kerning(line.text[i - 1], code, size);
            const Font::Glyph& glyph = font->GetGlyph(code, pixelSize);
            // A glyph without a texture adds no quad, but the pen still moves past it below.
            if (glyph.texture) {
                UiQuad quad;
                // Only the quad's corner snaps to whole pixels; the pen stays fractional, so
                // rounding errors do not add up along the line.
                quad.min = glm::vec2(std::round(pen + glyph.offset.x * stretch),
                                     std::round(baseline + glyph.offset.y * stretch));
                quad.max = quad.min + glyph.size * stretch;
                quad.uvMin = glyph.uvMin;
                quad.uvMax = glyph.uvMax;
                quad.color = color;
                quad.texture = glyph.texture;
                quad.alphaMask = true;
                quad.clip = args.clip;
                list.quads.push_back(quad);
            }
            pen += font->Advance(code, size);
        }
    }
}
