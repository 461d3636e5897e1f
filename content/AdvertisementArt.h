#pragma once
#include <string>

class GameObject;

// The picture of the game's own rewarded advertisement, made in code: the title, a board of the three
// block kinds around the golden voxel with one full row lit, and a tagline.
class AdvertisementArt {
public:
    static void Build(GameObject& art, const std::string& title, const std::string& tagline);
};
