#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

struct stbtt_fontinfo;

// A TrueType font read once from the assets folder. Metrics come straight from the font, at any size,
// so measuring works headless; glyphs are baked on first use at the pixel size they are drawn at
// (font size × canvas scale, whole pixels) into alpha-mask atlas textures shared by every text.
class Font {
public:
    // A baked glyph at one pixel size: its quad relative to the pen (pixels, y up) and atlas uvs.
    struct Glyph {
        glm::vec2 offset{0.0f};  // from the pen on the baseline to the quad's bottom-left
        glm::vec2 size{0.0f};    // zero for blanks
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;  // pixels
        const Texture* texture = nullptr;
    };

    // Throws std::runtime_error naming the file and the problem when it can not be read or is not a
    // TrueType font stb_truetype can safely read (checked by FontCheck first).
    explicit Font(const std::filesystem::path& file);
    // The same from the file's bytes; `name` names it in the messages.
    Font(std::vector<unsigned char> data, const std::string& name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVuSans / DejaVuSans-Bold from the assets folder's fonts/, loaded on first use (from any thread,
    // once). A face that can not be used gives way, with its reason in the log: the bold one to the
    // regular one, the regular one to the font built into the game, so texts are always drawn.
    static Font* Default(bool bold = false);
    // The same choice made afresh from a fonts folder: the face asked for, else the next one down.
    static std::unique_ptr<Font> FromFolder(const std::filesystem::path& fonts, bool bold);

    // The file or source it was made from, as the messages name it.
    const std::string& Name() const { return _name; }

    bool HasGlyph(char32_t codePoint) const;
    // Metrics at a font size (the em height, in the caller's units).
    float Advance(char32_t codePoint, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;

    // Bakes when needed. Pixel sizes are whole pixels, clamped to 1..256.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    // Uploads the pixels of atlas pages that received glyphs since the last call.
    void FlushAtlases();
    const std::vector<std::shared_ptr<Texture>>& AtlasPages() const { return _pageTextures; }

private:
    struct Page;
    float Scale(float size) const;
    Page& PageWithRoom(int width, int height, int& x, int& y);

    static constexpr int PageSize = 512;

    std::vector<unsigned char> _data;
    std::string _name;
    int _glyphCount = 0;
    std::unique_ptr<stbtt_fontinfo> _info;
    int _ascent = 0;
    int _descent = 0;
    int _lineGap = 0;
    float _emScale = 0.0f;  // font units to a size of 1 (the em square)
    struct Metrics {
        int glyphIndex = 0;
        int advance = 0;  // font units
    };
    const Metrics& MetricsOf(char32_t codePoint) const;

    std::map<std::pair<int, char32_t>, Glyph> _glyphs;
    // Texts are measured every frame: the font's own tables are slow to search.
    mutable std::unordered_map<char32_t, Metrics> _metrics;
    mutable std::unordered_map<std::uint64_t, int> _kerning;
    std::vector<std::unique_ptr<Page>> _pages;
    std::vector<std::shared_ptr<Texture>> _pageTextures;
};
