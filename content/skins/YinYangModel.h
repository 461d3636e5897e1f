#pragma once

class GameObject;

// The yin-yang skin: a red lacquered cube with a black-and-white yin-yang coin lying on top.
class YinYangModel {
public:
    struct Parts {
        GameObject* icon = nullptr;  // the coin, which the idle turns
    };
    static Parts Build(GameObject& root);
};
