/*
 * Draws a text, then slips a card, a shadow and two outline rings in behind its letters. Draw lets
 * the base class add the glyph quads, scales them about the centre, and builds the rest from
 * copies of them. The static helpers choose the shade, the card and the size from colour and alpha
 * alone.
 */
#include "screens/BannerText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/ColorContrast.h"

glm::vec4 BannerText::OutlineColorFor(const glm::vec4& textColor)
{
    // Whichever shade the letters stand out from more; both keep the readable contrast for every scheme.
    const glm::vec3 light(0.97f, 0.97f, 1.0f);
    const glm::vec3 dark(0.02f, 0.02f, 0.04f);
    const glm::vec3 letters(textColor);
    // White letters get the dark shade and black ones the light; a tie goes to dark.
    return glm::vec4(ColorContrast::Ratio(letters, light) > ColorContrast::Ratio(letters, dark) ? light : dark,
                     OutlineAlpha);
}

// The shades' red parts are 0.97 and 0.02, so 0.5 tells them apart; new shades must stay on either
// side of it.
bool BannerText::HasCard(const glm::vec4& textColor) { return OutlineColorFor(textColor).x > 0.5f; }

float BannerText::ScaleAt(float alpha)
{
    // Ease out: most of the growth happens while the letters are still faint.
    const float t = 1.0f - std::pow(1.0f - std::clamp(alpha, 0.0f, 1.0f), 3.0f);
    // At alpha 0.5, t is 1 - 0.125 = 0.875 and the scale 0.9875.
    return HiddenScale + (1.0f - HiddenScale) * t;
}

void BannerText::Draw(UiDrawList& list, const DrawArgs& args) const
{
    const glm::vec4 drawn = DrawnColor(args.alpha);
    if (drawn.w <= 0.0f || String().empty())
        return;
    // The list may already hold other quads; only those from this index on belong to this text.
    const std::size_t first = list.quads.size();
    Text::Draw(list, args);
    const std::size_t count = list.quads.size() - first;
    if (count == 0)
        return;

    const glm::vec2 center = args.screenRect.Center();
    const float scale = ScaleAt(drawn.w);
    for (std::size_t i = first; i < list.quads.size(); ++i) {
        UiQuad& glyph = list.quads[i];
        glyph.min = center + (glyph.min - center) * scale;
        glyph.max = center + (glyph.max - center) * scale;
    }

    // Behind the letters, back to front: the card of dark letters, the shadow, the outer soft ring, the inner ring.
    std::vector<UiQuad> behind;
    // Each glyph is copied once for the shadow and 12 + 8 times for the rings, plus one card: ten
    // glyphs need at most 211 quads.
    behind.reserve(count * 21 + 1);
    const std::vector<UiQuad> glyphs(list.quads.begin() + static_cast<std::ptrdiff_t>(first), list.quads.end());
    const float unit = args.scale * scale;
    if (HasCard(drawn)) {
        UiQuad card;
        // The bounds start inside out, so the first glyph sets both corners.
        card.min = glm::vec2(1e9f);
        card.max = glm::vec2(-1e9f);
        for (const UiQuad& glyph : glyphs) {
            card.min = glm::min(card.min, glyph.min);
            card.max = glm::max(card.max, glyph.max);
        }
        card.min -= glm::vec2(CardPadding * unit);
        card.max += glm::vec2(CardPadding * unit);
        card.color = glm::vec4(glm::vec3(OutlineColorFor(drawn)), drawn.w);
        card.cornerRadius = CardRadius * unit;
        card.clip = glyphs.front().clip;
        behind.push_back(card);
    }
    auto copies = [&](glm::vec2 offset, const glm::vec4& color) {
        for (UiQuad glyph : glyphs) {
            glyph.min += offset;
            glyph.max += offset;
            glyph.color = color;
            behind.push_back(glyph);
        }
    };
    copies({0.0f, -ShadowOffset * unit}, {0.0f, 0.0f, 0.0f, ShadowAlpha * drawn.w});
    glm::vec4 outline = OutlineColorFor(drawn);
    const float ringAlpha = outline.w * drawn.w;
    struct Ring {
        float radius;
        float alpha;
        int steps;
    };
    // The wide ring goes first, so the solid one covers it: 10.5 units out at 0.3 alpha, then 7
    // units at full.
    for (const Ring& ring : {Ring{1.5f, 0.3f, 12}, Ring{1.0f, 1.0f, 8}}) {
        outline.w = ringAlpha * ring.alpha;
        for (int step = 0; step < ring.steps; ++step) {
            const float angle =
                static_cast<float>(step) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(ring.steps);
            const float radius = ring.radius;
            copies(glm::vec2(std::cos(angle), std::sin(angle)) * OutlineWidth * radius * unit, outline);
        }
    }
    // Inserted where the glyphs began, so the letters move to the end and are drawn on top.
    list.quads.insert(list.quads.begin() + static_cast<std::ptrdiff_t>(first), behind.begin(), behind.end());
}
