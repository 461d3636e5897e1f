#pragma once
#include "engine/ui/Image.h"

// The banners' screen highlight. Its colour is meant to multiply the picture below, so opaque white
// leaves the screen as it is. The UI draws with alpha blending only, so the colour is drawn as the tint
// that gives exactly the multiplied colour over a picture of the board's typical brightness, and close
// to it over lighter and darker parts: the screen takes the colour's hue and darkens as much as it would.
class HighlightImage : public Image {
public:
    HighlightImage() { SetRaycastTarget(false); }

    // The brightness of the picture the tint is matched to: the board and the sky behind it.
    static constexpr float ReferenceLevel = 0.3f;

    // The colour and alpha actually drawn for a highlight colour (its alpha fades it towards white).
    static glm::vec4 TintOf(const glm::vec4& color);

    void Draw(UiDrawList& list, const DrawArgs& args) const override;
};
