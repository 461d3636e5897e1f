#pragma once
#include "engine/ui/Text.h"

// A banner's text on a soft plate of its own, light behind dark letters and dark behind light ones,
// so every scheme reads over the board. The plate fades with the text.
class BannerText : public Text {
public:
    static constexpr float PlatePadding = 36.0f;  // canvas units around the letters
    static constexpr float PlateAlpha = 0.55f;

    // The plate's colour at full opacity for letters of that colour.
    static glm::vec4 PlateColorFor(const glm::vec4& textColor);

    void Draw(UiDrawList& list, const DrawArgs& args) const override;
};
