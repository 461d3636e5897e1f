#pragma once

class Button;
class GameCanvas;
class GameObject;
class Image;
class Platform;
class Voxel;

// Lays out the HUD on its own canvas for a portrait screen (a 1080 × 1920 reference that scales with
// the width): the header with the skin-store, stop and settings buttons and the two counters, the
// next-block preview, the start button, the help button, the cost badge, the flying shards and the
// stop and advertisement dialogs, in their starting menu look. It wires the voxel's and the board's
// events to the HUD, the counters and the help button; the HUD's own events are the scene's to wire.
class HudBuilder {
public:
    // Drawn above the board, below the banners.
    static constexpr int SortOrder = 10;

    struct Hud {
        GameCanvas* canvas = nullptr;
        // The controller listens to these two besides the HUD itself.
        Button* stopButton = nullptr;
        Button* stopNoButton = nullptr;
        // The full-screen button that closes the experience panel's details, and the panel's place.
        Button* blockButton = nullptr;
        Image* blockButtonImage = nullptr;
        GameObject* panelParent = nullptr;
    };

    static Hud Build(Voxel& voxel, Platform& platform);
};
