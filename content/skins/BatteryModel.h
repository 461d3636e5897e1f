#pragma once
#include "content/skins/Dial.h"

class GameObject;

// The battery skin: a black cell with a lime charge band, a metal terminal on top, three charge bars on
// its left side and a gauge with two hands in front.
class BatteryModel {
public:
    static Dial::Parts Build(GameObject& root);
};
