#pragma once
#include "engine/ui/Text.h"

// A banner's bold letters with an outline in a contrasting shade (dark round light letters, light
// round dark ones) and a drop shadow, so every scheme reads over the board, the sky and the highlight:
// the outline is opaque, so what the letters stand on is the outline whatever lies behind.
// Dark letters also stand on a light rounded card, since the game's sky and board are dark.
// The letters grow a little as they fade in and shrink as they fade out; outline, shadow and card fade with them.
class BannerText : public Text {
public:
    static constexpr float OutlineWidth = 7.0f;  // canvas units
    static constexpr float ShadowOffset = 9.0f;  // canvas units, down
    static constexpr float OutlineAlpha = 1.0f;
    static constexpr float ShadowAlpha = 0.35f;
    static constexpr float HiddenScale = 0.9f;   // the letters' size at alpha 0, against 1 at alpha 1
    static constexpr float CardPadding = 34.0f;  // canvas units round the letters
    static constexpr float CardRadius = 40.0f;   // canvas units

    // The outline's colour at full opacity for letters of that colour.
    static glm::vec4 OutlineColorFor(const glm::vec4& textColor);
    // Whether letters of that colour stand on a card (the light outline's colour).
    static bool HasCard(const glm::vec4& textColor);
    // How large the letters are drawn at that alpha.
    static float ScaleAt(float alpha);

    void Draw(UiDrawList& list, const DrawArgs& args) const override;
};
