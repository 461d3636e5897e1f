#pragma once
#include <memory>

class AudioClip;
class GameObject;

// The jewellery box skin: a purple velvet box with golden bands, a golden lid, a keyhole and a ruby on
// top. Its rattle is made here too.
class JewerlyBoxModel {
public:
    struct Parts {
        GameObject* origin = nullptr;  // the box, which the idle lifts, squashes and shakes
    };
    static Parts Build(GameObject& root);
    // Shared by every copy: beads rattling in a box, named "shake".
    static const std::shared_ptr<AudioClip>& ShakeClip();
};
