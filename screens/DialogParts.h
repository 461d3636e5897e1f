#pragma once
#include <glm/glm.hpp>

#include "engine/ui/UiSprite.h"
#include "screens/Layout.h"

// Lines of the dialogs' cards.
class DialogParts {
public:
    // A line of text across the card's width at a height from its top.
    static Layout CardLine(const char* name, float top, float height, float size, const glm::vec4& color, bool bold);
    // A big number, with an icon before it when one is given, centred in the card whatever the digits.
    static Layout ScoreLine(const char* name, float top, const UiSprite* icon);
    // The reward of an advertisement: a badge with an amount and an icon.
    static Layout RewardBadge(const char* name, const char* amount, const UiSprite& icon, const glm::vec4& color);
};
