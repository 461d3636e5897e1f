#pragma once
#include <functional>
#include <vector>

#include "engine/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSprite.h"
#include "screens/AnimationPlayer.h"
#include "screens/Layout.h"
#include "screens/Screen.h"

// The help screen. It opens by growing a panel out of the help button into the whole window, with four
// looping picture animations of the game (a swipe, a hold, a line pop, a bomb chain) and their captions;
// its close button (or the back key) shrinks it back into the button. Open and Close each take over from
// the other wherever the panel stands.
//
// How to wire: `Screen::Create<HelpCanvas>("HelpCanvas", HelpCanvas::SortOrder)`; give it the help
// button's rectangle (SetFromOrigin) and the pictures (SetPictures); open it from the button's Clicked
// and send CloseClicked to the game controller.
class HelpCanvas : public SceneSingleton<HelpCanvas> {
public:
    static constexpr int SortOrder = 45;
    static constexpr float Duration = 0.5f;
    static constexpr float WaitFirstTime = 1.0f;
    static constexpr float WaitBetweenTime = 0.1f;
    static constexpr float WaitLastTime = 1.0f;
    // Rounds the pictures play on opening, and again after each press or key while the help stays
    // open, before they rest on their first frames.
    static constexpr int PictureRounds = 3;
    static constexpr const char* TileNames[] = {"SwipeTile", "HoldTile", "LinePopTile", "BombChainTile"};

    static Layout Describe(const Screen::Frame& frame);
    void Wire(Screen& screen);

    WaitHandle Open();
    WaitHandle Close();
    void CloseButton_OnClick();
    // Raised by the close button after the screen starts closing (the controller gives the gestures back).
    Event<> CloseClicked;

    // From the start of an opening to the end of a closing.
    bool IsOpen() const { return _isOpen; }
    bool IsMoving() const { return _seq.IsActive(); }
    // Some picture plays now.
    bool PicturesPlay() const;
    const std::vector<Ref<AnimationPlayer>>& Gifs() const { return _gifs; }

    // Scene settings. The panel grows out of this rectangle (on its own canvas, of the same size).
    void SetFromOrigin(RectTransform* button) { _button = button ? &button->gameObject() : nullptr; }
    // The animations' frames: drawNext draws one more (false once all are drawn) and is called once a
    // frame until then; all gives every animation's frames, drawing what is left, at the first opening.
    void SetPictures(std::function<bool()> drawNext, std::function<std::vector<std::vector<UiSprite>>()> all);
    void SetDuration(float duration) { _duration = duration; }

protected:
    void Update() override;

private:
    void Relaid();
    void PlayPictures();
    void PlaceFromOrigin();
    RectTransform& Rect(const Ref<GameObject>& object) const { return object->TransformAs<RectTransform>(); }
    void TakePictures();
    Sequence MovePlane(RectTransform& target);

    Ref<Screen> _screen;
    Ref<UiGroup> _rootGroup;
    Ref<GameObject> _fromOrigin;
    Ref<Image> _toOrigin;
    Ref<GameObject> _plane;
    Ref<UiGroup> _planeGroup;
    Ref<UiGroup> _foregroundGroup;
    Ref<GameObject> _button;
    std::vector<Ref<AnimationPlayer>> _gifs;
    Sequence _seq;
    float _duration = Duration;
    bool _isOpen = false;
    std::function<bool()> _drawNext;
    std::function<std::vector<std::vector<UiSprite>>()> _allPictures;
    bool _picturesTaken = false;
};
