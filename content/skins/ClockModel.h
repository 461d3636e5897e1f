#pragma once
#include "content/skins/Dial.h"

class GameObject;

// The clock skin: an alarm clock, a blue case with a white face, two golden bells, a hammer and feet.
class ClockModel {
public:
    static Dial::Parts Build(GameObject& root);
};
