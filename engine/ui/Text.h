#pragma once
#include <string>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

class Font;

// A UTF-8 string drawn in its rectangle. Font size and measurements are in canvas units. With
// wrapping on, lines break at spaces (a word longer than the width breaks where it must) to fit the
// rectangle's width; explicit "\n" always breaks. With shrink-to-fit on, the letters get smaller
// instead, until no word is broken and the lines fit the rectangle (down to MinShrink of the size). Not a raycast target unless told otherwise, so a
// label never swallows a press meant for what lies below it.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& String() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }
    static constexpr float MinShrink = 0.4f;
    // The size the letters are drawn at: the font size, or less when shrinking to fit.
    float DrawnFontSize() const;
    // Line height as a multiple of the font's own.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

    // Width of the widest line with no wrapping.
    float PreferredWidth() const override;
    // Height of all lines, wrapped at the current width when wrapping is on.
    float PreferredHeight() const override;
    // The lines as drawn at the current width (UTF-8).
    std::vector<std::string> Lines() const;

    // Measures any string the way a text draws it (width 0 or less: no wrapping).
    struct Line {
        std::u32string text;
        float width = 0.0f;
    };
    static std::vector<Line> Layout(Font& font, const std::u32string& text, float size, float wrapWidth);
    static float Width(Font& font, const std::u32string& text, float size);

    void Draw(UiDrawList& list, const DrawArgs& args) const override;

private:
    Font* GetFont() const;
    const std::vector<Line>& CurrentLines() const;

    std::string _text;
    float _fontSize = 48.0f;
    Alignment _alignment = Alignment::MiddleCenter;
    bool _wrap = false;
    bool _bold = false;
    bool _shrinkToFit = false;
    float _lineSpacing = 1.0f;

    // The last layout, reused while the string, size, face and wrapping width stay the same.
    struct LayoutCache {
        std::string text;
        float size = -1.0f;
        float wrapWidth = -1.0f;
        bool bold = false;
        std::vector<Line> lines;
    };
    mutable LayoutCache _cache;
    struct FitCache {
        std::string text;
        float size = -1.0f;
        glm::vec2 box{-1.0f};
        bool bold = false;
        bool wrap = false;
        float fitted = 0.0f;
    };
    mutable FitCache _fit;
    mutable LayoutCache _unwrappedCache;
};
