#pragma once
#include <memory>

#include "engine/scene/Component.h"

class Material;
class Text;

// The first look, until the game's own scene replaces it: the 5 × 5 board lying in the world with
// its twelve grid lines, a few blocks (pale blocks with a coloured glow, a bomb, a stone, the voxel
// and shards), a gradient sky, and a panel with a title and a button that counts its clicks.
class FirstLookScene : public Component {
public:
    // Builds the whole scene under a new root object of the active scene.
    static FirstLookScene& Build();

    int Clicks() const { return _clicks; }

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildCamera();
    void BuildBoard();
    void BuildPieces();
    void BuildPanel();
    void PlayButton_OnClick();

    std::shared_ptr<Material> _lineMaterial;
    Text* _status = nullptr;
    int _clicks = 0;
    float _spin = 0.0f;
};
