#pragma once

class GameObject;

// The wheel: a treaded tyre on a silver rim with spokes and a red hub, its axle along local x and its
// middle on the root, so a quarter roll about x or a spin about y leaves it looking the same.
class WheelModel {
public:
    static void Build(GameObject& root);
};
