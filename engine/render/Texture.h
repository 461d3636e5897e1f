#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PixelRuns.h"

// An RGBA8 picture held in memory (made in code, baked from a font or loaded from a PNG). The GL
// renderer uploads it on first use and again whenever Version() changes (or its GPU copy was freed);
// headless runs never do. Pictures with wide clear or flat areas are held as runs (PixelRuns), so the
// copy kept for those uploads costs a fraction of the picture.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    // The pixels, rows from the top: a copy, unpacked when held as runs.
    std::vector<std::uint8_t> Pixels() const;
    // Calls `use` with the plain pixels, unpacking them into a buffer for the call when held as runs.
    void WithPixels(const std::function<void(const std::uint8_t*)>& use) const;
    // Bytes of memory the pixels take.
    std::size_t HeldBytes() const;
    const std::string& Name() const { return _name; }
    // Unique for the life of the process; the renderer keys its GPU copies on it.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

    // Replaces the pixels (same size) and bumps the version.
    void SetPixels(std::vector<std::uint8_t> rgba);
    // Bilinear filtering (the default) or nearest, for pixel-exact UI pictures.
    bool Smooth() const { return _smooth; }
    void SetSmooth(bool smooth) { _smooth = smooth; }
    // Coordinates past the edges wrap round (a scrolling pattern) instead of repeating the edge pixels.
    bool Repeat() const { return _repeat; }
    void SetRepeat(bool repeat) { _repeat = repeat; }

    // A 1 × 1 opaque white picture: untextured quads and meshes sample it.
    static const std::shared_ptr<Texture>& White();

private:
    void Hold(std::vector<std::uint8_t> rgba);

    int _width;
    int _height;
    // One of the two holds the pixels.
    std::vector<std::uint8_t> _pixels;
    std::optional<PixelRuns> _runs;
    std::string _name;
    std::uint64_t _id;
    std::uint64_t _version = 1;
    bool _smooth = true;
    bool _repeat = false;
};
