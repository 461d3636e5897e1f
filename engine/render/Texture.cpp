/*
 * Keeps a picture's pixels either packed as runs or plain. The constructor and SetPixels check the
 * byte count, then give the pixels to Hold, which picks the form that Pixels, WithPixels and
 * HeldBytes go by.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <stdexcept>

namespace {
std::atomic<std::uint64_t> lastTextureId{0};
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : _width(width), _height(height), _name(std::move(name)), _id(++lastTextureId)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("Texture pixels do not match its size");
    Hold(std::move(rgba));
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba)
{
    if (rgba.size() != static_cast<std::size_t>(_width) * _height * 4)
        throw std::invalid_argument("Texture pixels do not match its size");
    Hold(std::move(rgba));
    // Raised only after the size check and Hold succeed, so a rejected picture leaves the old
    // pixels and version in place.
    ++_version;
}

void Texture::Hold(std::vector<std::uint8_t> rgba)
{
    _runs = PixelRuns::Pack(rgba);
    if (_runs)
        _pixels = {};
    else
        _pixels = std::move(rgba);
}

std::vector<std::uint8_t> Texture::Pixels() const { return _runs ? _runs->Unpack() : _pixels; }

// The pointer is good only during the call: unpacked pixels live in a temporary.
void Texture::WithPixels(const std::function<void(const std::uint8_t*)>& use) const
{
    if (_runs)
        use(_runs->Unpack().data());
    else
        use(_pixels.data());
}

std::size_t Texture::HeldBytes() const { return _runs ? _runs->Bytes() : _pixels.capacity(); }

const std::shared_ptr<Texture>& Texture::White()
{
    static const std::shared_ptr<Texture> white =
        std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, "white");
    return white;
}
