/*
 * Turns an image's sprite, colour, corner settings and material values into one quad per draw, and
 * reports the sprite's pixel size to layouts.
 */
#include "engine/ui/Image.h"

#include <algorithm>

void Image::SetMaterialFloat(const std::string& name, float value)
{
    if (name == "_Saturation")
        value = std::clamp(value, 0.0f, 1.0f);
    _materialFloats[name] = value;
}

float Image::MaterialFloat(const std::string& name, float fallback) const
{
    const auto found = _materialFloats.find(name);
    return found == _materialFloats.end() ? fallback : found->second;
}

void Image::Draw(UiDrawList& list, const DrawArgs& args) const
{
    UiQuad quad;
    quad.min = args.screenRect.min;
    quad.max = args.screenRect.Max();
    quad.color = DrawnColor(args.alpha);
    if (_sprite.texture) {
        quad.texture = _sprite.texture.get();
        quad.uvMin = _sprite.uvMin;
        quad.uvMax = _sprite.uvMax;
    }
    const float shortSide = std::min(args.screenRect.size.x, args.screenRect.size.y);
    // Canvas units become pixels through the scale, capped at half the short side: radius 20,
    // roundness 1 and scale 2 ask for 40 pixels, but a 100 by 60 rectangle allows 30.
    quad.cornerRadius = std::clamp(_cornerRadius * _cornerRoundness * args.scale, 0.0f, shortSide * 0.5f);
    quad.saturation = Saturation();
    quad.clip = args.clip;
    list.quads.push_back(quad);
}

float Image::PreferredWidth() const { return _sprite ? _sprite.PixelSize().x : -1.0f; }

float Image::PreferredHeight() const { return _sprite ? _sprite.PixelSize().y : -1.0f; }
