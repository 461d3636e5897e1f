#pragma once

class GameObject;

// The burger: a bottom bun, then lettuce (`_salat`), a slice of cheese, the patty and the sesame top
// bun, each layer a part of its own resting just below the height its idle flight takes it to.
class BurgerModel {
public:
    struct Parts {
        GameObject* salat = nullptr;
        GameObject* cheese = nullptr;
        GameObject* meat = nullptr;
        GameObject* bun = nullptr;
    };
    static Parts Build(GameObject& root);
};
