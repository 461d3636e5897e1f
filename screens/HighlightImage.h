#pragma once
#include "engine/ui/Image.h"

// The banners' screen highlight. Its colour is meant to multiply the picture below, so opaque white
// leaves the screen as it is; the UI draws with alpha blending only, so the colour is drawn as a tint
// whose strength grows with how far the colour is from white.
class HighlightImage : public Image {
public:
    HighlightImage() { SetRaycastTarget(false); }

    static constexpr float DarkShade = 0.35f;

    // The colour and alpha actually drawn for a highlight colour.
    static glm::vec4 TintOf(const glm::vec4& color);

    void Draw(UiDrawList& list, const DrawArgs& args) const override;
};
