#pragma once
#include <array>

class GameObject;

// The puzzle cube: three horizontal layers of nine black cubies with coloured stickers (white on top,
// yellow below, red, orange, blue and green around), each layer an origin that turns about local y.
class RubickModel {
public:
    struct Parts {
        std::array<GameObject*, 3> origins{};
    };
    static Parts Build(GameObject& root);
};
