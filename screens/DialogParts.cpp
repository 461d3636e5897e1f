/*
 * Builds the text lines, score rows and reward badges that the dialogs put in their cards, each
 * placed by its anchors.
 */
#include "screens/DialogParts.h"

#include "screens/HudStyle.h"

Layout DialogParts::CardLine(const char* name, float top, float height, float size, const glm::vec4& color, bool bold)
{
    // Anchored to both sides, the width is the card's less 80: on a 920 wide card, 840 with 40
    // free at each side.
    return Layout(name)
        .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
        .Size({-80.0f, height})
        .Offset({0.0f, -top})
        .Literal("", size, color, bold)
        .Wrapped();
}

Layout DialogParts::ScoreLine(const char* name, float top, const UiSprite* icon)
{
    Layout row = Layout(name)
                     .Anchors({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f})
                     .Size({-80.0f, 180.0f})
                     .Offset({0.0f, -top})
                     .Row(16.0f);
    // Without an icon the row holds the number alone.
    if (icon)
        row.Add(Layout("Icon").Sized({150.0f, 150.0f}).Picture(*icon));
    return row.Add(Layout("Value").Sized({-1.0f, 180.0f}).Literal("0", 150.0f, HudStyle::TextColor));
}

Layout DialogParts::RewardBadge(const char* name, const char* amount, const UiSprite& icon, const glm::vec4& color)
{
    // The amount stops 170 short of the right edge, which leaves room for the 104 wide icon set 50
    // in.
    return Layout(name)
        .Anchors({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f})
        .Size({400.0f, 130.0f})
        .Offset({0.0f, 50.0f})
        .Plate(color, 65.0f)
        .Add(Layout("Amount")
                 .Stretch(40.0f, 0.0f, 170.0f, 0.0f)
                 .Literal(amount, 84.0f, HudStyle::DarkTextColor, true, Alignment::MiddleRight))
        .Add(Layout("Icon").At({1.0f, 0.5f}, {104.0f, 104.0f}, {-50.0f, 0.0f}).Picture(icon));
}
