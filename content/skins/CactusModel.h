#pragma once

class GameObject;

// The cactus skin: a square terracotta planter with a green cactus of two arms and a pink flower.
class CactusModel {
public:
    struct Parts {
        GameObject* origin = nullptr;  // the cactus above the soil, which the idle squashes and stretches
    };
    static constexpr float OriginRestScaleXZ = 0.92f;
    static Parts Build(GameObject& root);
};
