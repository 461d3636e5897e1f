#pragma once
#include <string>
#include <unordered_map>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiSprite.h"

// A picture or a plain colour over its rectangle, optionally with rounded corners. The corner radius
// is in canvas units and scaled by the roundness multiplier. Material values are set by name; the
// UI material knows "_Saturation" (0 grey, 1 full colour). Each image holds its own values.
// A raycast target unless told otherwise.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const UiSprite& Sprite() const { return _sprite; }
    void SetSprite(UiSprite sprite) { _sprite = std::move(sprite); }
    void SetSprite(std::shared_ptr<Texture> texture) { _sprite = UiSprite{std::move(texture)}; }

    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    float CornerRoundness() const { return _cornerRoundness; }
    void SetCornerRoundness(float multiplier) { _cornerRoundness = multiplier; }

    // "_Saturation" is clamped to 0..1; other names are kept for the game to read back.
    void SetMaterialFloat(const std::string& name, float value);
    float MaterialFloat(const std::string& name, float fallback = 0.0f) const;
    float Saturation() const { return MaterialFloat("_Saturation", 1.0f); }

    void Draw(UiDrawList& list, const DrawArgs& args) const override;
    // The sprite's pixel size, as a canvas unit per pixel; none without a sprite.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    UiSprite _sprite;
    float _cornerRadius = 0.0f;
    float _cornerRoundness = 1.0f;
    std::unordered_map<std::string, float> _materialFloats;
};
