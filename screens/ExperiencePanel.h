#pragma once
#include "engine/ui/Button.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

class Experience;

// The experience panel's place in the HUD: the badge in the lower right corner, across from the help
// button, the details card that grows from there with the six perks (each opens its hint), the bar of
// collected blocks, the next-level disc and the level-up's flash.
class ExperiencePanel {
public:
    static Layout Describe(const Screen::Frame& frame);
    // Puts the Experience component on the described part and wires it; the HUD's full-screen block
    // button closes the details.
    static Experience& Wire(Screen& screen, Button& blockButton);
};
