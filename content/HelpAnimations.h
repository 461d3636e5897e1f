#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiSprite.h"

// The help screen's picture animations, drawn from the game's own piece templates on the board as the
// game's camera sees it: a swipe that slides the voxel and pushes a block, a hold that uses the power,
// a line of five that pops into shards, and a bomb whose wave sets off a second one.
class HelpAnimations {
public:
    static constexpr int FrameSize = 256;
    static constexpr int FramesPerAnimation = 10;

    struct Animation {
        std::string name;  // "swipe", "hold", "line pop", "bomb chain"
        std::vector<UiSprite> frames;
    };
    // Draws one more frame (about 4 ms of work); false once every frame is drawn. The help screen spreads
    // the drawing over the frames while the intro plays. An engine must be running.
    static bool DrawNextFrame();
    // Every animation, drawing what is left first; shared for the rest of the program.
    static const std::vector<Animation>& All();
};
