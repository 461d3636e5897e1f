#include "screens/Help.h"

#include "engine/Waits.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

void Help::SetGroups(UiGroup* helpGroup, UiGroup* tapGroup, UiGroup* swipeGroup)
{
    _helpGroup = helpGroup;
    _tapGroup = tapGroup;
    _swipeGroup = swipeGroup;
}

WaitHandle Help::ChangeIconToSwipe()
{
    _fadeRoutine.Stop();
    _fadeRoutine = StartRoutine(HideWhileMovingRoutine());
    _fadeRoutineStarted = true;
    return ChangeIcon(*_tapGroup, *_swipeGroup);
}

WaitHandle Help::ChangeIconToTap()
{
    if (!_fadeRoutineStarted)
        return {};
    _fadeRoutine.Stop();
    return WaitAll(*this, {ChangeIcon(*_swipeGroup, *_tapGroup), Show()});
}

void Help::Voxel_Moved()
{
    _lastMoveTime = Time::time();
    if (_moved.IsRunning())
        _moved.Complete();
}

WaitHandle Help::ChangeIcon(UiGroup& from, UiGroup& to)
{
    _sequence.Kill();
    _sequence = Tweens::Sequence();
    _sequence.Insert(0.0f, Tweens::Fade(from, 0.0f, _duration)).Insert(0.0f, Tweens::Fade(to, 1.0f, _duration));
    return _sequence;
}

WaitHandle Help::Show()
{
    UiGroup& group = *_helpGroup;
    // A hide still fading would fight the show over the alpha and then turn the taps off.
    Tweens::Kill(group);
    const Ref<UiGroup> shown(group);
    return Tweens::Fade(group, 1.0f, _duration).From(0.0f).OnComplete([shown] {
        if (shown)
            shown->SetBlocksRaycasts(true);
    });
}

WaitHandle Help::Hide()
{
    UiGroup& group = *_helpGroup;
    Tweens::Kill(group);
    const Ref<UiGroup> hidden(group);
    return Tweens::Fade(group, 0.0f, _duration).From(1.0f).OnComplete([hidden] {
        if (hidden)
            hidden->SetBlocksRaycasts(false);
    });
}

Routine Help::HideWhileMovingRoutine()
{
    for (;;) {
        _moved = WaitHandle::Pending();
        co_await _moved;
        co_await Hide();
        _lastMoveTime = Time::time();
        // Each further move pushes the return later. A timed wait, not a test each frame: an idle window
        // sleeps until it is due.
        while (Time::time() < _lastMoveTime + StillTimeToShow)
            co_await Wait::Seconds(_lastMoveTime + StillTimeToShow - Time::time());
        co_await Show();
    }
}
