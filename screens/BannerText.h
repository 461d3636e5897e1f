#pragma once
#include "engine/ui/Text.h"

// A banner's bold letters with an outline in a contrasting shade (dark round light letters, light
// round dark ones) and a drop shadow, so every scheme reads over the board, the sky and the highlight:
// the outline is opaque, so what the letters stand on is the outline whatever lies behind.
// The letters grow a little as they fade in and shrink as they fade out; outline and shadow fade with them.
class BannerText : public Text {
public:
    static constexpr float OutlineWidth = 7.0f;     // canvas units
    static constexpr float ShadowOffset = 9.0f;     // canvas units, down
    static constexpr float OutlineAlpha = 1.0f;
    static constexpr float ShadowAlpha = 0.35f;
    static constexpr float HiddenScale = 0.9f;      // the letters' size at alpha 0, against 1 at alpha 1

    // The outline's colour at full opacity for letters of that colour.
    static glm::vec4 OutlineColorFor(const glm::vec4& textColor);
    // How large the letters are drawn at that alpha.
    static float ScaleAt(float alpha);

    void Draw(UiDrawList& list, const DrawArgs& args) const override;
};
