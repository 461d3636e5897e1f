#pragma once
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/UiGroup.h"

// The HUD's help button. In the menu it shows a tap icon; during play it shows a swipe icon and gets
// out of the way: it fades out when the voxel moves and comes back after three still seconds.
//
// How to wire: give it the button's group and the two icon groups (tap at alpha 1, swipe at 0); add
// HelpButton_OnClick to the button and Voxel_Moved to the voxel's Moved event.
class Help : public Component {
public:
    static constexpr float StillTimeToShow = 3.0f;

    // Raised by a tap on the button; listeners are wired in the scene.
    Event<> Clicked;

    WaitHandle ChangeIconToSwipe();
    // None (an empty handle) when play never started.
    WaitHandle ChangeIconToTap();
    void HelpButton_OnClick() { Clicked.Invoke(); }
    void Voxel_Moved();

    bool IsHidingWhileMoving() const { return _fadeRoutine.IsRunning(); }
    UiGroup* HelpGroup() const { return _helpGroup.Get(); }

    // Scene settings.
    void SetGroups(UiGroup* helpGroup, UiGroup* tapGroup, UiGroup* swipeGroup);
    void SetDuration(float duration) { _duration = duration; }

private:
    WaitHandle ChangeIcon(UiGroup& from, UiGroup& to);
    WaitHandle Show();
    WaitHandle Hide();
    Routine HideWhileMovingRoutine();

    Ref<UiGroup> _helpGroup;
    Ref<UiGroup> _tapGroup;
    Ref<UiGroup> _swipeGroup;
    Sequence _sequence;
    float _duration = 0.3f;
    WaitHandle _fadeRoutine;
    bool _fadeRoutineStarted = false;
    // Completed by the voxel's next move: the wait for it costs the window nothing.
    WaitHandle _moved;
    float _lastMoveTime = 0.0f;
};
