#pragma once

class Camera;
class GameController;
class GameObject;
class GestureRecognizer;
class MessageCanvas;
class Platform;
class SoundManager;
class StartMenu;
class Voxel;

// Lays out the game in the active scene: the camera over the board's corner, the board with its voxel,
// the managers, the banners, the menu with its start button and the canvas that blocks presses while
// the board animates, with the events wired between them. The game, the scenario runner, the built-in
// player and the tests all play in this scene.
class GameScene {
public:
    struct Objects {
        Camera* camera = nullptr;
        Platform* platform = nullptr;
        Voxel* voxel = nullptr;
        GameController* controller = nullptr;
        GestureRecognizer* gestures = nullptr;
        MessageCanvas* messages = nullptr;
        SoundManager* sound = nullptr;
        StartMenu* menu = nullptr;
        GameObject* blockCanvas = nullptr;
    };

    static Objects Build();
};
