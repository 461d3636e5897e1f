/*
 * Holds RGBA8 pixels whose length must match the size, at four bytes a pixel, and numbers each
 * texture from a process-wide atomic counter.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <stdexcept>

namespace {
std::atomic<std::uint64_t> lastTextureId{0};
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : _width(width), _height(height), _pixels(std::move(rgba)), _name(std::move(name)), _id(++lastTextureId)
{
    // Widening before multiplying keeps large sizes from overflowing int; a 2 × 3 picture needs 24
    // bytes.
    if (width <= 0 || height <= 0 || _pixels.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("Texture pixels do not match its size");
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba)
{
    if (rgba.size() != _pixels.size())
        throw std::invalid_argument("Texture pixels do not match its size");
    _pixels = std::move(rgba);
    // Bumped only after the swap, so rejected pixels leave the version alone.
    ++_version;
}

const std::shared_ptr<Texture>& Texture::White()
{
    static const std::shared_ptr<Texture> white =
        std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, "white");
    return white;
}
