#pragma once

class Camera;
class DataManager;
class Experience;
class GameCanvas;
class GameController;
class GameObject;
class FocusRing;
class GestureRecognizer;
class HelpCanvas;
class IntroCanvas;
class MessageCanvas;
class OptionsCanvas;
class SkinStoreCanvas;
class Platform;
class Scores;
class SkinsData;
class SoundManager;
class Tutorial;
class Voxel;

// Lays out the game in the active scene: the camera over the board's corner, the board with its voxel,
// the managers, the banners, the HUD and the canvas that blocks presses while
// the board animates, and the score counter, with the events wired between them; the voxel wears the
// starting skin. The game, the scenario runner, the built-in
// player and the tests all play in this scene.
class GameScene {
public:
    struct Objects {
        Camera* camera = nullptr;
        Platform* platform = nullptr;
        Voxel* voxel = nullptr;
        GameController* controller = nullptr;
        GestureRecognizer* gestures = nullptr;
        FocusRing* focus = nullptr;
        MessageCanvas* messages = nullptr;
        SoundManager* sound = nullptr;
        GameCanvas* hud = nullptr;
        HelpCanvas* help = nullptr;
        IntroCanvas* intro = nullptr;
        GameObject* blockCanvas = nullptr;
        Scores* scores = nullptr;
        DataManager* data = nullptr;
        Experience* experience = nullptr;
        SkinStoreCanvas* store = nullptr;
        OptionsCanvas* options = nullptr;
        Tutorial* tutorial = nullptr;
        // The catalogue, loaded once and kept for the whole run: skin copies remember their templates.
        const SkinsData* skins = nullptr;
    };

    struct Options {
        // The start-up's logos. The game shows them; the tests leave them out unless they look at them,
        // so the menu is ready after a few frames.
        bool intro = false;
        // When the tutorial starts by itself: the game starts it on the run that made the player's
        // record (or on every run when asked); the tests and the soak runs leave it to themselves.
        enum class TutorialStart { Never, FirstRun, Always };
        TutorialStart tutorial = TutorialStart::Never;
    };

    static Objects Build();
    static Objects Build(const Options& options);
};
