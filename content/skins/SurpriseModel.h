#pragma once

class GameObject;

// The surprise skin: a pink gift box wrapped in a golden ribbon, with a bow on top.
class SurpriseModel {
public:
    struct Parts {
        GameObject* origin = nullptr;  // the box, resting half a cell down; the idle lifts and shakes it
        GameObject* bow = nullptr;     // the bow on its lid, which trembles while the box shakes
    };
    static constexpr float OriginRestY = -0.5f;
    static Parts Build(GameObject& root);
};
