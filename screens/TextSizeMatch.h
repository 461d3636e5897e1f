#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

// Texts that stand side by side as equals (the counters' captions, the menu's start and continue) are
// drawn at one size: the size the tightest of them shrinks to, so a longer word in one language does
// not make its neighbour look louder.
class TextSizeMatch {
public:
    void Add(Text& text) { _texts.emplace_back(text); }
    // After every layout, which gives each text its own size again: all at the smallest drawn scale.
    // Calling it twice changes nothing, since every text then fits at its size. False, changing
    // nothing, while a text can not be measured yet (no words, or its font not made yet).
    bool Match();

private:
    std::vector<Ref<Text>> _texts;
};
