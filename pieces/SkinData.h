#pragma once
#include <string>

#include "engine/ui/UiSprite.h"

class Template;

// One skin of the catalogue: its store picture, its name, its store price in crystals, the price of one use
// of its power in score, and the template whose root carries its power. Read from the skins file by
// SkinsData, which owns the templates and fills in the picture and the template when they exist.
class SkinData {
public:
    SkinData(std::string name, std::string picture, int cost, int penalty, std::string powerClass);

    // Rendered from the skin's model at start-up; empty in runs without a window.
    const UiSprite& Sprite() const { return _sprite; }
    // The skin's identity: stored in the player record and used to build its text codes.
    const std::string& Name() const { return _name; }
    int Cost() const { return _cost; }
    int Penalty() const { return _penalty; }
    // Null until a builder for the skin's power class is given to SkinsData.
    const ::Template* Template() const { return _template; }

    // The picture's name, as the skins file gives it: the name of the rendered picture's texture.
    const std::string& Picture() const { return _picture; }
    // The power class whose builder makes the template ("VoxelPower", "DicePower", ...).
    const std::string& PowerClass() const { return _powerClass; }

private:
    friend class SkinsData;

    UiSprite _sprite;
    std::string _name;
    int _cost;
    int _penalty;
    const ::Template* _template = nullptr;
    std::string _picture;
    std::string _powerClass;
};
