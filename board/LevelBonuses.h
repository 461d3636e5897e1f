#pragma once

// The current experience level's perks that bias generation: block-kind bonuses and ring bonuses.
struct LevelBonuses {
    float simple = 0.0f;
    float bomb = 0.0f;
    float stone = 0.0f;
    float perimeter1 = 0.0f;
    float perimeter2 = 0.0f;
    float perimeter3 = 0.0f;
};
