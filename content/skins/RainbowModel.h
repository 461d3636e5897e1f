#pragma once

class GameObject;

// The rainbow: a puffy white cloud with a six-band rainbow arching over it, turned to face the camera.
class RainbowModel {
public:
    static void Build(GameObject& root);
};
