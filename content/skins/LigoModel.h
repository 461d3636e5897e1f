#pragma once

class GameObject;

// The toy brick: a glossy red block whose top plate with its four studs is a part of its own (`_top`),
// which the idle animation lifts and wiggles.
class LigoModel {
public:
    struct Parts {
        GameObject* top = nullptr;
    };
    static Parts Build(GameObject& root);
};
