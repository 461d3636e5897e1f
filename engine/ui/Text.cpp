#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

Font* Text::GetFont() const { return Font::Default(_bold); }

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

std::vector<Text::Line> Text::Layout(Font& font, const std::u32string& text, float size, float wrapWidth)
{
    std::vector<Line> lines;
    const auto addLine = [&](std::u32string_view part) {
        std::u32string line(part);
        while (!line.empty() && line.back() == U' ')
            line.pop_back();
        const float width = Width(font, line, size);
        lines.push_back({std::move(line), width});
    };

    std::size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos)
            paragraphEnd = text.size();
        const std::u32string_view paragraph(text.data() + paragraphStart, paragraphEnd - paragraphStart);

        std::size_t start = 0;
        do {
            float width = 0.0f;
            std::size_t lastSpace = std::u32string::npos;
            std::size_t i = start;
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

const std::vector<Text::Line>& Text::CurrentLines() const
{
    const float wrapWidth = _wrap ? std::max(rectTransform().GetRect().size.x, 1.0f) : 0.0f;
    return Cached(_cache, GetFont(), _text, _fontSize, wrapWidth, _bold);
}

float Text::PreferredWidth() const
{
    float widest = 0.0f;
    for (const Line& line : Cached(_unwrappedCache, GetFont(), _text, _fontSize, 0.0f, _bold))
        widest = std::max(widest, line.width);
    return widest;
}

float Text::PreferredHeight() const
{
    Font* font = GetFont();
    if (!font)
        return 0.0f;
    return static_cast<float>(CurrentLines().size()) * font->LineHeight(_fontSize) * _lineSpacing;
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
    const std::vector<Line>& lines = CurrentLines();
    const float scale = args.scale;
    const float size = _fontSize * scale;
    // Baked at the pixel size it is drawn at, so it stays crisp on every screen; past the largest
    // baked size the glyphs are stretched instead.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size)), 1, 256);
    const float stretch = size > 256.0f ? size / static_cast<float>(pixelSize) : 1.0f;
    const float lineHeight = font->LineHeight(_fontSize) * _lineSpacing * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const glm::vec2 align = AlignmentFraction(_alignment);
    const RectTransform::Rect& rect = args.screenRect;
    const float blockTop = rect.min.y + rect.size.y * align.y + blockHeight * (1.0f - align.y);
    const glm::vec4 color = DrawnColor(args.alpha);

    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        const float baseline = blockTop - lineHeight * static_cast<float>(row) - font->Ascent(_fontSize) * scale;
        float pen = rect.min.x + (rect.size.x - line.width * scale) * align.x;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const char32_t code = line.text[i];
            if (i > 0)
                pen += font->Kerning(line.text[i - 1], code, size);
            const Font::Glyph& glyph = font->GetGlyph(code, pixelSize);
            if (glyph.texture) {
                UiQuad quad;
                quad.min = glm::vec2(std::round(pen + glyph.offset.x * stretch), std::round(baseline + glyph.offset.y * stretch));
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
