#pragma once
#include "engine/ui/UiSprite.h"

// The HUD's pictures, painted in code from pixel buffers once and shared: a shard crystal, the
// preview icons of the three blocks (in the 3D blocks' colours) and of "none", and the button icons.
// All are white-on-clear or full-colour pictures with soft edges, sized for the 1080 × 1920 layout.
class HudSprites {
public:
    static const UiSprite& Crystal();
    static const UiSprite& SimpleBlock();
    static const UiSprite& BombBlock();
    static const UiSprite& StoneBlock();
    static const UiSprite& NoBlock();
    // The golden voxel cube of the skin-store button.
    static const UiSprite& SkinCube();
    static const UiSprite& Gear();
    // The studio's mark on the intro: three stacked cubes.
    static const UiSprite& StudioMark();
    static const UiSprite& StopSquare();
    static const UiSprite& Tap();
    static const UiSprite& Swipe();
    static const UiSprite& Play();
    static const UiSprite& Pointer();
    // A block counter's small icon: the simple block seen from the side, cracked.
    static const UiSprite& DestroyedBlock();
    // The experience perks of the rings around the voxel: ring 1 to 3 lit on a small board.
    static const UiSprite& Ring(int ring);
    // A soft white glow to tint, for flashes.
    static const UiSprite& Glow();
    // The options' sound modes, in their order: music, sound, music and sound, mute.
    static const UiSprite& SoundType(int type);
    // The store's previous and next skin, and the mark of an owned skin.
    static const UiSprite& ArrowLeft();
    static const UiSprite& ArrowRight();
    static const UiSprite& Check();

    // Paints every picture now. They need no window and no engine, so the game paints them on another
    // thread while its window opens (each is painted once, whichever thread asks first).
    static void PaintAll();
};
