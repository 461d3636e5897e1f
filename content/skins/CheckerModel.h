#pragma once
#include <memory>

class AudioClip;
class GameObject;

// The draughts skin: a small black-and-white board block with a red crowned piece on top. The whole
// model hops, so it is centred on the root.
class CheckerModel {
public:
    static void Build(GameObject& root);
    // A wooden piece landing on the board: a low knock with a short second bounce ("fall").
    static const std::shared_ptr<AudioClip>& FallClip();
};
