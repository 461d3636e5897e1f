#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An RGBA8 picture held in memory (made in code, baked from a font or loaded from a PNG). The GL
// renderer uploads it on first use and again whenever Version() changes; headless runs never do.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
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
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    std::string _name;
    std::uint64_t _id;
    std::uint64_t _version = 1;
    bool _smooth = true;
    bool _repeat = false;
};
