#pragma once

class Button;
class Experience;
class GameObject;
class Image;
class Levels;

// Lays out the experience panel inside the HUD: the floating level badge, the details card with the six
// perks (each opens its hint), the bar of collected blocks and the next-level disc, and the flash of a
// level-up. The HUD's full-screen block button closes the details; it is handed in, since the tutorial
// reaches it through the HUD.
class ExperienceBuilder {
public:
    // The badge's height over the bottom of the HUD's 1080 x 1920 reference, at rest and at the top of
    // its floating.
    static constexpr float SwimPosYStart = 70.0f;
    static constexpr float SwimPosY = 85.0f;

    static Experience& Build(GameObject& parent, Button& blockButton, Image& blockButtonImage, const Levels& levels);
};
