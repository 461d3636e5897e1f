#include "screens/BannerText.h"

#include <algorithm>

glm::vec4 BannerText::PlateColorFor(const glm::vec4& textColor)
{
    const float luminance = 0.2126f * textColor.x + 0.7152f * textColor.y + 0.0722f * textColor.z;
    return luminance < 0.45f ? glm::vec4(0.96f, 0.96f, 0.98f, PlateAlpha) : glm::vec4(0.05f, 0.06f, 0.09f, PlateAlpha);
}

void BannerText::Draw(UiDrawList& list, const DrawArgs& args) const
{
    const glm::vec4 drawn = DrawnColor(args.alpha);
    if (drawn.w <= 0.0f)
        return;
    if (!String().empty()) {
        const float padding = PlatePadding * args.scale;
        const glm::vec2 size = glm::min(glm::vec2(PreferredWidth(), PreferredHeight()) * args.scale + 2.0f * padding,
                                        args.screenRect.size + 2.0f * padding);
        const glm::vec2 center = args.screenRect.Center();
        UiQuad plate;
        plate.min = center - size * 0.5f;
        plate.max = center + size * 0.5f;
        glm::vec4 color = PlateColorFor(drawn);
        color.w *= drawn.w;
        plate.color = color;
        plate.cornerRadius = std::min(size.x, size.y) * 0.5f;
        plate.clip = args.clip;
        list.quads.push_back(plate);
    }
    Text::Draw(list, args);
}
